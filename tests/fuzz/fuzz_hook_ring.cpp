// The shared ring with any header (indices, overflow flag) and a script of writes, reads and
// corruptions from the fuzz input. A model of the ring predicts every result: which write is
// dropped or needs a wake-up (the first waking record since the ring was empty), what a read
// returns and in which order, when the ring counts as overflowed and is emptied. After every step
// the header holds exactly the model's indices, which are in range once the reader has run, and no
// field but the ring's own changes.
#include "hook/HookRing.h"
#include "tests/fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace {

using fuzzcheck::Require;
using gw::kHookRingCapacity;

// What the ring holds as the reader will find it.
struct RingModel {
    enum class State { kConsistent, kOverflowed, kCorrupt } state = State::kConsistent;
    std::uint32_t read = 0;
    std::uint32_t write = 0;
    std::uint32_t unknown = 0;     // pending records written before the model knew the ring
    std::deque<std::uint32_t> ids; // then the records written since, by id

    // Takes the header as it is found: the pending records are of unknown content.
    void Adopt(const gw::SharedAreaHeader& header) {
        read = header.readIndex;
        write = header.writeIndex;
        ids.clear();
        unknown = 0;
        if (header.overflow != 0) {
            state = State::kOverflowed;
        } else if (read >= kHookRingCapacity || write >= kHookRingCapacity) {
            state = State::kCorrupt;
        } else {
            state = State::kConsistent;
            unknown = (write + kHookRingCapacity - read) % kHookRingCapacity;
        }
    }
    std::size_t Pending() const { return unknown + ids.size(); }
    static std::uint32_t Next(std::uint32_t index) { return (index + 1) % kHookRingCapacity; }
};

struct Ring {
    std::unique_ptr<gw::SharedArea> area = std::make_unique<gw::SharedArea>();
    RingModel model;
    gw::SharedAreaHeader others; // the fields the ring must leave alone
    std::uint32_t nextId = 1;
    // A record that wakes no one went into the empty ring: the next waking record owes a wake-up.
    bool wakeUpOwed = false;

    // Key-downs and characters never wake the reader; clicks and scrolling only while asked to.
    bool Wakes(std::uint32_t message) const {
        using namespace gw::hookmsg;
        if (message == kKeyDown || message == kChar)
            return false;
        const bool click = message == kSetCursor || message == kLButtonUp ||
                           message == kRButtonUp || message == kMButtonUp || message == kHScroll ||
                           message == kVScroll || message == kMouseWheel;
        return !click || area->tail.clicksWake != 0;
    }

    void CheckHeader() const {
        const gw::SharedAreaHeader& h = area->header;
        Require(h.readIndex == model.read && h.writeIndex == model.write, "indices unlike model");
        Require((h.overflow != 0) == (model.state == RingModel::State::kOverflowed),
                "overflow flag unlike model");
        Require(h.mainWindow == others.mainWindow && h.active == others.active &&
                    h.messageHook == others.messageHook && h.callHook == others.callHook,
                "the ring changed a field not its own");
        if (model.state == RingModel::State::kConsistent && model.Pending() == 0)
            Require(gw::RingLooksEmpty(h), "an empty ring does not look empty");
        if (model.state == RingModel::State::kOverflowed)
            Require(!gw::RingLooksEmpty(h), "an overflowed ring looks empty");
    }

    void Write(std::uint32_t message) {
        const gw::HookEvent event{nextId, message, nextId * 3, 0, nextId, -1, 1};
        const gw::RingWrite result = gw::WriteHookEvent(*area, event);
        using State = RingModel::State;
        if (model.state != State::kConsistent) {
            Require(result == gw::RingWrite::kDropped, "written into a ring in disorder");
            model.state = State::kOverflowed;
            return;
        }
        const bool wasEmpty = model.Pending() == 0;
        bool wake = false;
        if (!Wakes(message)) {
            wakeUpOwed = wakeUpOwed || wasEmpty;
        } else {
            wake = wasEmpty || wakeUpOwed;
            wakeUpOwed = false;
        }
        Require(result == (wake ? gw::RingWrite::kWrittenWakeReader : gw::RingWrite::kWritten),
                "the write's result");
        model.ids.push_back(nextId++);
        model.write = RingModel::Next(model.write);
        if (model.write == model.read)
            model.state = State::kOverflowed;
    }

    void Read(std::size_t max, bool single) {
        std::vector<gw::HookEvent> events(std::max<std::size_t>(max, 1));
        std::size_t count = 0;
        gw::RingRead result;
        if (single) {
            result = gw::ReadHookEvent(*area, events[0]);
            count = result == gw::RingRead::kEvent ? 1 : 0;
        } else {
            result = gw::ReadHookEvents(*area, events.data(), max, count);
        }
        if (model.state != RingModel::State::kConsistent) {
            Require(result == gw::RingRead::kDiscarded && count == 0, "a ring in disorder read");
            model = RingModel{};
            return;
        }
        const std::size_t expected = std::min(single ? 1 : max, model.Pending());
        Require(count == expected, "the read's count");
        Require(result == (expected ? gw::RingRead::kEvent : gw::RingRead::kEmpty),
                "the read's result");
        for (std::size_t i = 0; i < count; ++i) {
            if (model.unknown > 0) {
                --model.unknown;
            } else {
                Require(events[i].window == model.ids.front(), "events out of order");
                Require(events[i].time == model.ids.front(), "an event changed in the ring");
                model.ids.pop_front();
            }
            model.read = RingModel::Next(model.read);
        }
    }
};

void SetHeader(gw::SharedAreaHeader& header, FuzzedDataProvider& input) {
    header.mainWindow = input.ConsumeIntegral<std::uint32_t>();
    header.active = input.ConsumeIntegral<std::uint32_t>();
    header.overflow = input.ConsumeIntegral<std::uint32_t>() % 3 == 0;
    header.messageHook = input.ConsumeIntegral<std::uint32_t>();
    header.callHook = input.ConsumeIntegral<std::uint32_t>();
    // Mostly in range, sometimes anything.
    const bool wild = input.ConsumeBool();
    header.readIndex = input.ConsumeIntegral<std::uint32_t>();
    header.writeIndex = input.ConsumeIntegral<std::uint32_t>();
    if (!wild) {
        header.readIndex %= kHookRingCapacity;
        header.writeIndex %= kHookRingCapacity;
    }
}

// One field of the header set to any value, as another program might.
void Corrupt(Ring& ring, FuzzedDataProvider& input) {
    gw::SharedAreaHeader& h = ring.area->header;
    const std::uint32_t value = input.ConsumeIntegral<std::uint32_t>();
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        h.overflow = value;
        break;
    case 1:
        h.readIndex = value;
        break;
    default:
        h.writeIndex = value;
        break;
    }
    ring.model.Adopt(h);
}

constexpr std::uint32_t kRecorded[] = {
    gw::hookmsg::kSetFocus,  gw::hookmsg::kSetCursor, gw::hookmsg::kKeyDown,
    gw::hookmsg::kKeyUp,     gw::hookmsg::kChar,      gw::hookmsg::kHScroll,
    gw::hookmsg::kVScroll,   gw::hookmsg::kLButtonUp, gw::hookmsg::kRButtonUp,
    gw::hookmsg::kMButtonUp, gw::hookmsg::kMouseWheel};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Ring ring; // the records keep what earlier inputs left there, as a shared area does
    FuzzedDataProvider input(data, size);
    SetHeader(ring.area->header, input);
    ring.others = ring.area->header;
    ring.model.Adopt(ring.area->header);
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 5)) {
        case 0:
            ring.Write(input.ConsumeBool() ? input.ConsumeIntegral<std::uint16_t>()
                                           : input.PickValueInArray(kRecorded));
            break;
        case 1: // a burst: the hook library in many programs at once (the header given can
                // leave any room, so a short one can fill the ring)
            for (int n = input.ConsumeIntegral<std::uint8_t>(); n > 0; --n)
                ring.Write(gw::hookmsg::kKeyDown);
            break;
        case 2:
            ring.Read(input.ConsumeIntegralInRange<std::size_t>(0, 300), false);
            break;
        case 3:
            ring.Read(1, true);
            break;
        case 4:
            gw::SetClicksWake(*ring.area, input.ConsumeBool());
            break;
        default:
            Corrupt(ring, input);
            break;
        }
        ring.CheckHeader();
    }
    return 0;
}
