#pragma once
// The header of a 32-bit top-down device-independent bitmap: the form the program draws its
// pictures in and the tests read pixels from (row 0 at the top, one DWORD a pixel).
#include "framework/win/Handles.h"

#include <windows.h>

inline BITMAPINFO TopDown32BitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A copy of a bitmap stretched to another size, smoothed, as a 32-bit section; empty when it
// cannot be made. Pictures made for 96 DPI are shown this way on a scaled screen.
UniqueGdiObject StretchedBitmap(HBITMAP bitmap, SIZE from, SIZE to);
