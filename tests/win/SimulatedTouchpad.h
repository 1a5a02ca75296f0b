#pragma once
// The simulated touchpad (Touchpad.dll of the install folder) as a test drives it through its
// control channel: present, with its threshold, for as long as the object lives, and fingers
// put on it packet by packet.
#include "extensions/touchpad/device/TouchpadControl.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace touchpadtest {

using touchpad::ControlArea;
using touchpad::DevicePacket;

constexpr std::uint16_t kThreshold = 40;            // the device's; a touch is above 80
constexpr std::uint16_t kTouching = 2 * kThreshold; // still touching, not yet a touch
constexpr std::uint16_t kFirm = 150;
constexpr std::uint16_t kLifted = 5;

class SimulatedTouchpad {
public:
    SimulatedTouchpad() {
        mapping_ = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(ControlArea), touchpad::kControlAreaName);
        control_ = static_cast<ControlArea*>(
            ::MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(ControlArea)));
        packets_ = ::CreateEventW(nullptr, FALSE, FALSE, touchpad::kPacketsEventName);
        if (!control_)
            return;
        ::ZeroMemory(control_, sizeof(ControlArea));
        control_->threshold = kThreshold;
        control_->present = 1;
    }
    ~SimulatedTouchpad() {
        if (control_)
            ::UnmapViewOfFile(control_);
        ::CloseHandle(packets_);
        ::CloseHandle(mapping_);
    }
    SimulatedTouchpad(const SimulatedTouchpad&) = delete;
    SimulatedTouchpad& operator=(const SimulatedTouchpad&) = delete;

    bool Ready() const { return control_ != nullptr; }
    const ControlArea& Control() const { return *control_; }

    // One packet of finger data, handed over once the device took the one before; a device
    // reports about every 12 ms.
    void Finger(int x, int y, std::uint16_t z) {
        DevicePacket packet;
        packet.flags = gw::kPacketFingerFlag;
        packet.x = static_cast<std::uint16_t>(x);
        packet.y = static_cast<std::uint16_t>(y);
        packet.z = z;
        const LONG n = control_->written;
        control_->packets[static_cast<std::uint32_t>(n) % touchpad::kPacketRingSize] = packet;
        ::InterlockedExchange(&control_->written, n + 1);
        ::SetEvent(packets_);
        for (int waited = 0; control_->taken <= n && waited < 3000; waited += 2)
            ::Sleep(2);
        ::Sleep(12);
    }
    // A finger pressed at the first point, moved through the others and lifted at the last.
    void Stroke(const std::vector<POINT>& points, std::uint16_t z = kFirm) {
        for (const POINT& p : points)
            Finger(p.x, p.y, z);
        Finger(points.back().x, points.back().y, kLifted);
    }
    void Tap(POINT at) { Stroke({at}); }

private:
    HANDLE mapping_ = nullptr;
    ControlArea* control_ = nullptr;
    HANDLE packets_ = nullptr;
};

} // namespace touchpadtest
