// The touchpad tracker over any placement and any stream of device packets, driving a keyboard
// that records and checks what it is asked. Beyond surviving: strokes nest (a start only when
// none is open, moves and the end only in one), a stroke starts only in an enabled key area,
// the touch and idle cursors alternate, packets of another device, without finger data or
// with the reserved field set drive nothing, and the tracker's state agrees with the calls.
#include "extensions/TouchpadTracker.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <span>

namespace {

using fuzzcheck::Require;

class CheckingKeyboard : public gw::TouchpadKeyboardPort {
public:
    explicit CheckingKeyboard(const gw::TouchpadTracker& tracker) : tracker_(tracker) {}

    void StrokeStart(int area, gw::Point) override {
        Require(!strokeOpen, "a stroke started inside another");
        Require(area >= 0 && area < gw::kKeyAreaCount, "a stroke in an area out of range");
        Require(tracker_.Areas().Area(area).enabled, "a stroke in a disabled area");
        Require(touchCursor, "a stroke without the touch cursor");
        strokeOpen = true;
        strokeArea = area;
        ++strokeCalls;
    }
    void StrokeMove(gw::Point) override {
        Require(strokeOpen, "a move outside a stroke");
        ++strokeCalls;
    }
    void StrokeEnd(gw::Point) override {
        Require(strokeOpen, "an end outside a stroke");
        strokeOpen = false;
        ++strokeCalls;
        if (strokeArea == gw::kSystemArea) // the engine's side switch
            letterSide = !letterSide;
    }
    bool GetLetterSide() override { return letterSide; }
    bool GetExternalPointer() override { return externalPointer; }
    void SetExternalPointer(bool external) override { externalPointer = external; }
    void SetStateAllowed(int state, bool) override {
        Require(state >= 0 && state < gw::kStateCount, "a state out of range");
    }
    void SetKeyboardStateNormal() override {
        Require(!externalPointer, "the state reset while the touchpad already drives it");
    }
    void ShowTouchCursor() override {
        Require(!touchCursor, "the touch cursor shown twice");
        touchCursor = true;
    }
    void ShowIdleCursor() override {
        Require(touchCursor, "the idle cursor shown twice");
        touchCursor = false;
    }

    bool letterSide = true;
    bool externalPointer = false;
    bool strokeOpen = false;
    bool touchCursor = false;
    int strokeArea = gw::kNoArea;
    long strokeCalls = 0;

private:
    const gw::TouchpadTracker& tracker_;
};

std::int32_t Read32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

} // namespace

// The input: the placement's four 32-bit values, then steps of 15 bytes: a device packet, a
// control byte (bit 0 the packet is the extension's own device, bit 1 the user switches the
// side on the screen first, bit 2 the keyboard took the pointer back) and the threshold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    if (input.size() < 16)
        return 0;
    gw::TouchpadTracker tracker;
    CheckingKeyboard keyboard(tracker);
    tracker.SetPlacement({Read32(input.subspan(0, 4)), Read32(input.subspan(4, 4)),
                          Read32(input.subspan(8, 4)), Read32(input.subspan(12, 4))});
    tracker.SetKeyboard(&keyboard);
    constexpr std::size_t kStep = gw::kPacketSize + 3;
    for (std::size_t at = 16; input.size() - at >= kStep; at += kStep) {
        const auto step = input.subspan(at, kStep);
        const gw::TouchpadPacket packet =
            gw::ReadTouchpadPacket(step.subspan<0, gw::kPacketSize>());
        const std::uint8_t control = step[gw::kPacketSize];
        const auto threshold =
            static_cast<std::uint16_t>(step[gw::kPacketSize + 1] | step[gw::kPacketSize + 2] << 8);
        const bool own = control & 1;
        if (control & 2)
            keyboard.letterSide = !keyboard.letterSide;
        if (control & 4)
            keyboard.externalPointer = false;

        const long callsBefore = keyboard.strokeCalls;
        tracker.OnPacket(packet, own, threshold);
        if (!own || !(packet.flags & gw::kPacketFingerFlag) || packet.reserved != 0)
            Require(keyboard.strokeCalls == callsBefore,
                    "a packet that is no touch drove a stroke");
        Require(keyboard.externalPointer, "the touchpad did not take the pointer");
        Require(tracker.StrokeInProgress() == keyboard.touchCursor,
                "the cursor disagrees with the tracker");
        Require(keyboard.strokeOpen ==
                    (tracker.CurrentArea() != gw::kNoArea && tracker.StrokeInProgress()),
                "the open stroke disagrees with the tracker");
        if (keyboard.strokeOpen)
            Require(tracker.CurrentArea() == keyboard.strokeArea, "the stroke's area changed");
    }
    return 0;
}
