#include "keyboard/KeystrokeOutput.h"

#include "hook/HookRing.h"
#include "keyboard/CombineList.h"

#include <iterator>

namespace gw {

namespace {

// Keys whose shifted character is a different symbol: a pending Shift would change it.
bool IsDigitOrPunctuationKey(std::uint8_t virtualKey) {
    return (virtualKey >= 0x30 && virtualKey <= 0x39) ||
           (virtualKey >= 0xBA && virtualKey <= 0xC0) || (virtualKey >= 0xDB && virtualKey <= 0xDE);
}

// The key of a control character that programs expect as a key press: rich-text controls, for
// one, ignore Backspace, Tab and Enter when they come as Unicode characters. 0 for the others.
std::uint8_t ControlCharacterKey(char16_t ch) {
    switch (ch) {
    case 0x08: // Backspace
    case 0x09: // Tab
    case 0x0D: // Enter
    case 0x1B: // Escape
        return static_cast<std::uint8_t>(ch);
    default:
        return 0;
    }
}

// The character a key of a control character types (the reverse of ControlCharacterKey).
char16_t ControlKeyCharacter(std::uint8_t virtualKey) {
    return ControlCharacterKey(virtualKey) != 0 ? virtualKey : 0;
}

// What a character's key types with Ctrl down: a letter its control character, Backspace the
// delete character and Enter a line feed; the others nothing.
char16_t WithCtrl(char16_t ch) {
    if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'))
        return static_cast<char16_t>(ch & 0x1F);
    if (ch == 0x08)
        return 0x7F;
    return ch == 0x0D ? 0x0A : 0;
}

} // namespace

char16_t TypedCase(char16_t ch, const OutputState& state) {
    return state.shiftMode != kShiftOff && IsLowerLetter(ch) ? static_cast<char16_t>(ch - 32) : ch;
}

bool IsExtendedKey(std::uint8_t virtualKey) {
    return (virtualKey >= vk::kPrior && virtualKey <= vk::kDown) || virtualKey == vk::kInsert ||
           virtualKey == vk::kDelete || virtualKey == vk::kLWin || virtualKey == vk::kApps;
}

void KeystrokeOutput::SendKeyEvent(std::uint8_t virtualKey, bool up, char16_t unicode) {
    SendEvent(virtualKey, up, unicode);
    // Sent on its own: the modifiers, or what a recall types after releasing them.
    NoteSent(virtualKey, up, unicode, false, false, false);
}

void KeystrokeOutput::SendEvent(std::uint8_t virtualKey, bool up, char16_t unicode) {
    KeyInput input;
    if (unicode != 0) {
        input.scan = unicode;
        input.flags = kKeyEventUnicode;
    } else {
        input.vk = virtualKey;
        // The scan code comes from our own layout, which SendCharacterSlot makes the target's.
        input.scan = keys_.ScanCode(virtualKey, keys_.ThreadLayout(0));
        input.flags = kKeyEventScanCode;
        if (IsExtendedKey(virtualKey))
            input.flags |= kKeyEventExtendedKey;
    }
    if (up)
        input.flags |= kKeyEventKeyUp;
    events_.Send(input);
}

void KeystrokeOutput::NoteSent(std::uint8_t virtualKey, bool up, char16_t unicode, bool ctrl,
                               bool alt, bool windows) {
    if (!sent_)
        return;
    if (unicode == 0 && IsNavigationKey(virtualKey)) {
        sent_->OnSentInput(up ? hookmsg::kKeyUp : hookmsg::kKeyDown, virtualKey);
        return;
    }
    if (up)
        return;
    // A Unicode event types its character whatever modifiers are down.
    if (unicode != 0) {
        sent_->OnSentInput(hookmsg::kChar, unicode);
        return;
    }
    // With Alt a key makes a system character, with the Windows key a shortcut.
    if (alt || windows)
        return;
    char16_t ch = virtualKey == layoutKey_ ? layoutCharacter_ : ControlKeyCharacter(virtualKey);
    if (ctrl)
        ch = WithCtrl(ch);
    if (ch != 0)
        sent_->OnSentInput(hookmsg::kChar, ch);
}

void KeystrokeOutput::PressModifiersAndKey(std::uint8_t virtualKey, char16_t unicode, bool shift,
                                           bool ctrl, bool alt) {
    const bool ctrlDown = keys_.IsKeyDown(vk::kControl);
    const bool ctrlLatched = state_.ctrlState == kLatchOneShot;
    if (!ctrlDown && (ctrlLatched || ctrl))
        SendKeyEvent(vk::kControl, false, 0);
    const bool altDown = keys_.IsKeyDown(vk::kMenu);
    const bool altLatched = state_.altState == kLatchOneShot;
    if (!altDown && (altLatched || alt))
        SendKeyEvent(vk::kMenu, false, 0);
    // A case-forced character is typed as it is; Shift or Caps Lock would change it again.
    if (!state_.caseForced) {
        if (!keys_.IsKeyDown(vk::kShift) && (state_.shiftMode == kShiftOneShot || shift))
            SendKeyEvent(vk::kShift, false, 0);
        if (!keys_.IsKeyToggled(vk::kCapital) && state_.shiftMode == kShiftCaps) {
            SendKeyEvent(vk::kCapital, false, 0);
            SendKeyEvent(vk::kCapital, true, 0);
        }
    }
    if (state_.windowsOneShot && !keys_.IsKeyDown(vk::kLWin))
        SendKeyEvent(vk::kLWin, false, 0);
    SendEvent(virtualKey, false, unicode);
    // Ctrl and Alt that a layout's key needs together (AltGr) type its character.
    const bool altGr = ctrl && alt;
    NoteSent(virtualKey, false, unicode, ctrlDown || ctrlLatched || (ctrl && !altGr),
             altDown || altLatched || (alt && !altGr), state_.windowsOneShot != 0);
}

void KeystrokeOutput::ReleaseKeyAndModifiers(std::uint8_t virtualKey, char16_t unicode, bool shift,
                                             bool ctrl, bool alt) {
    SendKeyEvent(virtualKey, true, unicode);
    if (state_.altState != kLatchOff || alt) {
        SendKeyEvent(vk::kMenu, true, 0);
        state_.altState = kLatchOff;
        if (view_)
            view_->InvalidateEditingArea();
    }
    if (state_.ctrlState != kLatchOff || ctrl) {
        SendKeyEvent(vk::kControl, true, 0);
        state_.ctrlState = kLatchOff;
        if (view_)
            view_->InvalidateEditingArea();
    }
    if (state_.shiftMode == kShiftOneShot || state_.shiftMode == kShiftHeld) {
        state_.shiftMode = kShiftOff;
        SendKeyEvent(vk::kShift, true, 0);
        if (view_)
            view_->InvalidateView();
    } else if (state_.shiftMode == kShiftCaps && !state_.caseForced) {
        // Caps Lock is on only while the character is typed.
        SendKeyEvent(vk::kCapital, false, 0);
        SendKeyEvent(vk::kCapital, true, 0);
    }
    if (shift)
        SendKeyEvent(vk::kShift, true, 0);
    if (state_.windowsOneShot) {
        state_.windowsOneShot = 0;
        SendKeyEvent(vk::kLWin, true, 0);
    }
}

void KeystrokeOutput::KeyPress(std::uint8_t virtualKey, char16_t unicode, bool shift, bool ctrl,
                               bool alt) {
    if (!state_.releaseMode)
        PressModifiersAndKey(virtualKey, unicode, shift, ctrl, alt);
    if (!state_.holdMode)
        ReleaseKeyAndModifiers(virtualKey, unicode, shift, ctrl, alt);
}

void KeystrokeOutput::DropPendingShift(std::uint8_t virtualKey) {
    if (!IsDigitOrPunctuationKey(virtualKey))
        return;
    if (state_.shiftMode == kShiftHeld) {
        state_.shiftMode = kShiftOff;
        SendKeyEvent(vk::kShift, true, 0);
    } else if (state_.shiftMode == kShiftOneShot) {
        state_.shiftMode = kShiftOff;
    }
}

std::int16_t KeystrokeOutput::FindLayoutKey(char16_t ch) {
    std::int16_t key = -1;
    const std::uint32_t thread = view_ ? view_->FocusedWindowThread() : 0;
    // A thread that is gone has no layout (0); activating 0 would switch to the previous one.
    if (const KeyboardLayoutId layout = thread != 0 ? keys_.ThreadLayout(thread) : 0) {
        // Our scan codes must be the target's, so its layout becomes ours.
        if (layout != keys_.ThreadLayout(0))
            keys_.ActivateLayout(layout);
        key = keys_.ScanCharacter(ch, layout);
    }
    if (state_.usLayoutFallback) {
        // Ctrl letter shortcuts need the letter key even where the target layout has none.
        if (key < 0) {
            if (const KeyboardLayoutId us = keys_.LoadUsEnglishLayout()) {
                keys_.ActivateLayout(us);
                key = keys_.ScanCharacter(ch, us);
            }
        }
        state_.usLayoutFallback = 0;
    }
    return key;
}

void KeystrokeOutput::SendCharacterSlot(const CharacterSlot& record) {
    DropPendingShift(record.vk);
    if (record.ch > 0 && record.ch < 256) {
        const std::int16_t key = FindLayoutKey(record.ch);
        if (!state_.caseForced && key >= 0) {
            const unsigned modifiers = static_cast<unsigned>(key) >> 8;
            layoutKey_ = static_cast<std::uint8_t>(key & 0xFF);
            layoutCharacter_ = TypedCase(record.ch, state_);
            KeyPress(layoutKey_, 0, (modifiers & 1) != 0, (modifiers & 2) != 0,
                     (modifiers & 4) != 0);
            layoutKey_ = 0;
            layoutCharacter_ = 0;
        } else if (const std::uint8_t controlKey = ControlCharacterKey(record.ch)) {
            KeyPress(controlKey, 0, record.shift != 0, false, false);
        } else {
            KeyPress(record.vk, record.ch, record.shift != 0, false, false);
        }
    } else {
        KeyPress(record.vk, record.ch, record.shift != 0, record.ctrl != 0, false);
    }
}

void KeystrokeOutput::TypeByKey(char16_t ch) {
    const std::int16_t key = FindLayoutKey(ch);
    if (key < 0) {
        SendKeyEvent(0, false, ch);
        SendKeyEvent(0, true, ch);
        return;
    }
    const unsigned modifiers = static_cast<unsigned>(key) >> 8;
    bool shift = (modifiers & 1) != 0;
    // Caps Lock turns a letter's case; Shift turns it back.
    const bool letter = IsLowerLetter(ch) || (ch < 0xFFE0 && IsLowerLetter(ch + 32));
    if (letter && keys_.IsKeyToggled(vk::kCapital))
        shift = !shift;
    const std::uint8_t around[] = {static_cast<std::uint8_t>((modifiers & 2) ? vk::kControl : 0),
                                   static_cast<std::uint8_t>((modifiers & 4) ? vk::kMenu : 0),
                                   static_cast<std::uint8_t>(shift ? vk::kShift : 0)};
    for (std::uint8_t modifier : around) {
        if (modifier)
            SendKeyEvent(modifier, false, 0);
    }
    layoutKey_ = static_cast<std::uint8_t>(key & 0xFF);
    layoutCharacter_ = ch;
    SendKeyEvent(layoutKey_, false, 0);
    SendKeyEvent(layoutKey_, true, 0);
    layoutKey_ = 0;
    layoutCharacter_ = 0;
    for (auto it = std::rbegin(around); it != std::rend(around); ++it) {
        if (*it)
            SendKeyEvent(*it, true, 0);
    }
}

void KeystrokeOutput::SendCharacter(char16_t ch) {
    CharacterSlot record;
    record.vk = 1;
    record.ch = ch;
    SendCharacterSlot(record);
}

} // namespace gw
