#pragma once
// The ring of hook events in the shared area: which messages the hook library records, how a
// writer adds a record and how the reader takes the oldest one out, and the lock both sides
// hold while they do. The area is writable by every program of the session, so each side
// checks the indices it finds before using them: a value out of range never leads outside the
// ring.
#include "hook/SharedArea.h"

#include <cstddef>
#include <cstdint>

namespace gw {

// Message numbers the library records (Win32 values).
namespace hookmsg {
inline constexpr std::uint32_t kSetFocus = 0x0007;
inline constexpr std::uint32_t kSetCursor = 0x0020;
inline constexpr std::uint32_t kKeyDown = 0x0100;
inline constexpr std::uint32_t kKeyUp = 0x0101;
inline constexpr std::uint32_t kChar = 0x0102;
inline constexpr std::uint32_t kSysCommand = 0x0112;
inline constexpr std::uint32_t kHScroll = 0x0114;
inline constexpr std::uint32_t kVScroll = 0x0115;
inline constexpr std::uint32_t kLButtonUp = 0x0202;
inline constexpr std::uint32_t kRButtonUp = 0x0205;
inline constexpr std::uint32_t kMButtonUp = 0x0208;
inline constexpr std::uint32_t kMouseWheel = 0x020A;
inline constexpr std::uintptr_t kScreenSave = 0xF140; // SC_SCREENSAVE
} // namespace hookmsg

// The wake-up the library posts to the keyboard's main window (the framework's kick-idle
// message: it only makes the message loop run its idle processing). The keyboard drains
// everything it finds, so one wake-up serves every record written before it drains.
inline constexpr std::uint32_t kHookWakeUpMessage = 0x036A;
// What the keyboard's main window is sent when the ring overflowed and was emptied.
inline constexpr std::uint32_t kHookOverflowMessage = 0x0406;

// A WM_SYSCOMMAND that starts the screen saver (the low four bits are the system's own).
inline bool IsScreenSaverCommand(std::uintptr_t wParam) {
    return (wParam & 0xFFF0) == hookmsg::kScreenSave;
}

// True for the messages the library writes into the ring. Button-down and double-click
// messages are not among them; a system command only when it starts the screen saver.
bool IsRecordedMessage(std::uint32_t message, std::uintptr_t wParam);

// True for the key messages that carry what the user types: they are never recorded for a
// password field.
inline bool IsTypingMessage(std::uint32_t message) {
    return message == hookmsg::kKeyDown || message == hookmsg::kKeyUp || message == hookmsg::kChar;
}

// True for the key messages recorded from a password field all the same: a modifier key
// (Shift, Ctrl, Alt, Caps Lock) going down or up, which the keyboard mirrors. They tell nothing
// of what is typed there.
bool IsRecordedFromPasswordField(std::uint32_t message, std::uintptr_t wParam);

// True for a window class whose ES_PASSWORD style (0x20) marks a password field: the system's
// edit control and the rich edit controls. In other classes that bit means something else.
// The name is compared without regard to case, up to its terminating zero.
bool IsEditClassName(const char16_t* className);

// True for the recorded messages whose handling uses the caret position (the caret step of
// the keyboard's window). For the others the library does not ask for it: the request costs a
// round trip to the system in every program, for every key.
bool RecordsCaret(std::uint32_t message);

// True for the records that wake the keyboard. A key going down and its character do not: the
// key's key-up follows and wakes it for all three, once the program that typed has taken its
// character rather than while it is taking it. Clicks and scrolling wake it only while
// clicksWake (the area's flag): the keyboard's handling of a click that nothing on its screen
// follows can wait, and every click in every program (another on-screen keyboard's key too)
// would otherwise pay the keyboard's turn while it goes on.
bool WakesReader(std::uint32_t message, bool clicksWake);

enum class RingWrite {
    kDropped, // nothing was written
    kWritten, // written; the reader has a wake-up on its way, or the next waking record brings it
    kWrittenWakeReader // written: the reader needs a wake-up now
};

// Writes the event at the write index and moves the index on, wrapping at the capacity; when it
// catches up with the reader the ring is marked overflowed. Nothing is written while the ring
// is overflowed, nor when either index is out of range (the ring is then marked overflowed, so
// the reader empties it). A waking record asks for a wake-up when it went into an empty ring,
// or when a record that woke no one went into the empty ring before it.
RingWrite WriteHookEvent(SharedArea& area, const HookEvent& event);

enum class RingRead {
    kEvent,    // the oldest event was taken out
    kEmpty,    // nothing to read
    kDiscarded // the ring had overflowed or held indices out of range: it was emptied
};

// Takes the oldest event out of the ring into event.
RingRead ReadHookEvent(SharedArea& area, HookEvent& event);
// Takes up to max of the oldest events out, in order, into events; count says how many. The
// reader does this under one hold of the lock and hands them out one by one, so that the
// writers of a full ring are not kept waiting 64,000 times.
RingRead ReadHookEvents(SharedArea& area, HookEvent* events, std::size_t max, std::size_t& count);

// The reader's quick test before it takes the lock: true when the ring looks empty. Only a
// hint, read without the lock.
bool RingLooksEmpty(const SharedAreaHeader& header);

// The ring's lock: the holder's thread id in the area's tail, 0 when free. Thread ids are
// never 0 and unique among running threads of the system, so the word also tells who holds
// it; a holder that ended holding it (killed inside a hook procedure) is taken over by the
// next thread that finds it dead, as an abandoned mutex would be.
//
// Takes the lock for the thread when it is free; false when another thread holds it.
bool TryLockRing(SharedArea& area, std::uint32_t threadId);
// Gives the lock back; does nothing unless the thread holds it.
void UnlockRing(SharedArea& area, std::uint32_t threadId);
// The thread holding the lock now, 0 for none.
std::uint32_t RingHolder(const SharedArea& area);
// Takes the lock from a holder found ended; false when it changed hands meanwhile.
bool TakeOverRing(SharedArea& area, std::uint32_t endedHolder, std::uint32_t threadId);

// Whether the keyboard wants the caret in the records (the writers read it without the lock).
bool WantsCaret(const SharedArea& area);
void SetWantsCaret(SharedArea& area, bool wanted);
// Whether clicks and scrolling wake the keyboard (see WakesReader).
void SetClicksWake(SharedArea& area, bool wake);

} // namespace gw
