#pragma once
// Taking the shared ring's lock from a Windows thread, for the hook library's writers and the
// keyboard's reader alike.
#include "hook/SharedArea.h"

#include <windows.h>

// Takes the ring's lock for the calling thread, trying for at most maxWaitMs (0: once). A
// holder found ended is taken over, so a program killed inside its hook procedure blocks no
// one. True when the thread holds the lock; it gives it back with gw::UnlockRing.
bool LockRingWaiting(gw::SharedArea& area, DWORD maxWaitMs);
