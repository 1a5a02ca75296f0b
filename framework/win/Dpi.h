#pragma once
// The DPI of a window's monitor and the system metrics at a DPI. The functions that tell them
// per monitor came with Windows 10; on older systems every monitor has the system's DPI, which
// the screen's device context tells.
#include <windows.h>

// The DPI the system draws at (the primary monitor's when the program started).
int SystemDpi();
// The DPI of the monitor a window is on; the system's without a per-monitor answer.
int WindowDpi(HWND window);
// GetSystemMetrics for a DPI: the metric scaled for a monitor of that DPI.
int SystemMetricForDpi(int index, int dpi);
// The work area (the monitor less the task bar) of the monitor nearest to a rectangle.
RECT WorkAreaAt(const RECT& screenRect);
