#include "framework/win/Bitmaps.h"

UniqueGdiObject StretchedBitmap(HBITMAP bitmap, SIZE from, SIZE to) {
    const BITMAPINFO info = TopDown32BitmapInfo(to.cx, to.cy);
    void* bits = nullptr;
    UniqueGdiObject stretched(
        ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    UniqueMemoryDc target(::CreateCompatibleDC(nullptr));
    UniqueMemoryDc source(::CreateCompatibleDC(nullptr));
    if (!stretched || !target || !source)
        return {};
    HGDIOBJ oldTarget = ::SelectObject(target.Get(), stretched.Get());
    HGDIOBJ oldSource = ::SelectObject(source.Get(), bitmap);
    BOOL done = FALSE;
    if (oldTarget && oldSource) {
        ::SetStretchBltMode(target.Get(), HALFTONE);
        ::SetBrushOrgEx(target.Get(), 0, 0, nullptr);
        done = ::StretchBlt(target.Get(), 0, 0, to.cx, to.cy, source.Get(), 0, 0, from.cx, from.cy,
                            SRCCOPY);
    }
    if (oldSource)
        ::SelectObject(source.Get(), oldSource);
    if (oldTarget)
        ::SelectObject(target.Get(), oldTarget);
    return done ? std::move(stretched) : UniqueGdiObject{};
}
