// The keyboard killed again and again while three programs go on getting typed keys and focus
// changes: none of them ends or stalls, every keyboard started after a kill takes the shared
// area over and types into the program with the focus, and no typed key is lost.
//
// It runs GW_SOAK_SECONDS seconds (20 by default, the short form that scripts/test.sh runs);
// scripts/soak.sh runs it for minutes.
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"

#include "hook/SharedArea.h"
#include "tests/win/Screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using e2e::kFrameClass;
using e2e::kViewClass;

int SoakSeconds() {
    const char* value = std::getenv("GW_SOAK_SECONDS");
    const int seconds = value ? std::atoi(value) : 0;
    return seconds > 0 ? seconds : 20;
}

double Milliseconds(LONGLONG ticks) {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency);
}

LONGLONG Now() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Sends each window a message every 20 ms and keeps the longest round trip, from a thread of
// its own; a window that does not answer within 5 s or whose program ended counts as stalled.
class RoundTrips {
public:
    explicit RoundTrips(std::vector<HWND> windows)
        : windows_(std::move(windows)), longest_(windows_.size(), 0.0) {
        thread_ = std::thread([this] { Run(); });
    }
    ~RoundTrips() {
        stop_ = true;
        thread_.join();
    }
    RoundTrips(const RoundTrips&) = delete;
    RoundTrips& operator=(const RoundTrips&) = delete;

    // The longest round trip of each window so far, and how many were over the limit.
    std::vector<double> Longest() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return longest_;
    }
    int Over(double limitMs) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(
            std::count_if(all_.begin(), all_.end(), [&](double ms) { return ms > limitMs; }));
    }
    std::size_t Count() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return all_.size();
    }

private:
    void Run() {
        while (!stop_) {
            for (std::size_t i = 0; i < windows_.size(); ++i) {
                DWORD_PTR result = 0;
                const LONGLONG start = Now();
                const bool answered = ::SendMessageTimeoutW(windows_[i], WM_NULL, 0, 0, SMTO_NORMAL,
                                                            5000, &result) != 0;
                const double ms = answered ? Milliseconds(Now() - start) : 5000.0;
                const std::lock_guard<std::mutex> lock(mutex_);
                longest_[i] = std::max(longest_[i], ms);
                all_.push_back(ms);
            }
            ::Sleep(20);
        }
    }

    std::vector<HWND> windows_;
    std::mutex mutex_;
    std::vector<double> longest_;
    std::vector<double> all_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The shared area's header as the running keyboard left it; false when there is no area.
bool ReadSharedHeader(gw::SharedAreaHeader& header) {
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE,
                                        reinterpret_cast<const wchar_t*>(gw::kSharedAreaName));
    if (!mapping)
        return false;
    const void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(header));
    if (view)
        header = *static_cast<const gw::SharedAreaHeader*>(view);
    if (view)
        ::UnmapViewOfFile(view);
    ::CloseHandle(mapping);
    return view != nullptr;
}

class SoakE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        targets.push_back(std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT"));
        targets.push_back(
            std::make_unique<e2e::TypingTarget>(L"rich", L"GWRichTypingTarget", L"RichEdit20W"));
        // A second plain one, below the others; found as the plain class's front window.
        targets.push_back(std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT"));
        for (const auto& target : targets)
            ASSERT_NE(target->edit, nullptr);
        ASSERT_NE(targets[2]->window, targets[0]->window);
        ::SetWindowPos(targets[2]->window, nullptr, 40, 480, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        expected.assign(targets.size(), L"");
    }

    // Starts a keyboard and waits until it shows and has taken the shared area over.
    void StartKeyboard() {
        keyboard = std::make_unique<e2e::Process>(e2e::FullPath(L"Glyphwell\\Glyphwell.exe"),
                                                  e2e::FullPath(L"Glyphwell"));
        frame = keyboard->WaitForWindow(kFrameClass, 15000);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view = ::FindWindowExW(frame, nullptr, kViewClass, nullptr)); }, 5000));
        gw::SharedAreaHeader header;
        const bool takenOver = e2e::WaitUntil(
            [&] {
                return ReadSharedHeader(header) && header.active == 1 &&
                       header.mainWindow == gw::HandleToShared(frame) && header.messageHook &&
                       header.callHook;
            },
            5000);
        EXPECT_TRUE(takenOver) << "active " << header.active << ", hooks " << header.messageHook
                               << " " << header.callHook;
        ::Sleep(300); // the picture is drawn
    }

    // A focus change by a real click, with the caret put back at the end of the text (the
    // click placed it where it landed).
    void FocusOn(std::size_t index) {
        ASSERT_TRUE(targets[index]->ClickInto(frame)) << "target " << index;
        const std::pair<WORD, DWORD> keys[] = {
            {VK_CONTROL, 0}, {VK_END, 0}, {VK_END, KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}};
        for (const auto& [key, flags] : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = flags;
            ::SendInput(1, &input, sizeof(INPUT));
        }
    }
    // A focus change, then a stream of typed keys into that program.
    void TypeInto(std::size_t index, int keys) {
        FocusOn(index);
        for (int i = 0; i < keys; ++i) {
            const char key = static_cast<char>('A' + next++ % 26);
            const char text[2] = {key, 0};
            wintest::TypeKeys(text);
            expected[index] += static_cast<wchar_t>(key - 'A' + 'a');
        }
    }
    void ExpectTexts() {
        for (std::size_t i = 0; i < targets.size(); ++i)
            EXPECT_TRUE(targets[i]->WaitForText(expected[i], 10000)) << "target " << i;
    }

    // What may have kept a tap from typing: the windows in front and at the tap's point.
    std::string Situation(std::size_t into) const {
        const POINT p = e2e::KeyboardOnScreen(view, e2e::NormalGeometry(true))
                            .At(gw::kLetterGrid, e2e::KeyboardOnScreen::KeyCentre(5));
        const auto describe = [](HWND window) {
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            std::string text = " (";
            for (const wchar_t* c = name; *c; ++c)
                text += static_cast<char>(*c < 0x80 ? *c : '?');
            return text + ", process " + std::to_string(process) + ")";
        };
        gw::SharedAreaHeader header;
        ReadSharedHeader(header);
        return "target " + std::to_string(into) + ", keyboard process " +
               std::to_string(keyboard->Id()) + "; foreground" + describe(::GetForegroundWindow()) +
               ", at the tap" + describe(::WindowFromPoint(p)) +
               (targets[into]->ClickDone() ? "" : "; the target's click is not done") +
               "; the ring read at " + std::to_string(header.readIndex) + ", written at " +
               std::to_string(header.writeIndex) + ", overflow " + std::to_string(header.overflow);
    }

    std::vector<std::unique_ptr<e2e::TypingTarget>> targets;
    std::vector<std::wstring> expected;
    std::unique_ptr<e2e::Process> keyboard;
    HWND frame = nullptr;
    HWND view = nullptr;
    int next = 0;
};

TEST_F(SoakE2E, KillingTheKeyboardAgainAndAgainLeavesTheProgramsWorking) {
    std::vector<HWND> windows;
    for (const auto& target : targets)
        windows.push_back(target->window);
    RoundTrips roundTrips(windows);

    const DWORD end = ::GetTickCount() + static_cast<DWORD>(SoakSeconds()) * 1000;
    int restarts = 0;
    for (std::size_t cycle = 0; cycle == 0 || ::GetTickCount() < end; ++cycle) {
        SCOPED_TRACE(testing::Message() << "keyboard " << cycle + 1);
        StartKeyboard();
        if (HasFatalFailure())
            break;
        const std::size_t into = cycle % targets.size();
        // The new keyboard types into the program that has the focus.
        FocusOn(into);
        e2e::KeyboardOnScreen(view, e2e::NormalGeometry(true)).Tap(gw::kLetterGrid, 5);
        expected[into] += L'o';
        if (const auto typed = targets[into]->WaitForText(expected[into]); !typed) {
            // The keyboard's picture shows its modifier highlights: one it takes as held would
            // turn the tap into a shortcut.
            wintest::WriteBmp(wintest::FromScreen(frame), "soak-missed-tap.bmp");
            ADD_FAILURE() << "the tap typed nothing: " << typed.message() << "; "
                          << Situation(into);
        }
        // Keys and focus changes go on while it runs, it is killed in the middle of them, and
        // they go on after it.
        TypeInto((cycle + 1) % targets.size(), 10);
        TypeInto((cycle + 2) % targets.size(), 5);
        ::TerminateProcess(keyboard->Handle(), 1);
        frame = nullptr;
        TypeInto((cycle + 2) % targets.size(), 5);
        TypeInto(cycle % targets.size(), 10);
        ASSERT_TRUE(keyboard->WaitForExit(5000));
        ++restarts;
        ExpectTexts();
        for (const auto& target : targets)
            ASSERT_EQ(::WaitForSingleObject(target->process.Handle(), 0),
                      static_cast<DWORD>(WAIT_TIMEOUT))
                << "a typing target ended";
        if (HasFailure())
            break;
    }
    const std::vector<double> longest = roundTrips.Longest();
    std::printf("%d keyboards killed; %zu round trips, the longest %.1f, %.1f and %.1f ms\n",
                restarts, roundTrips.Count(), longest[0], longest[1], longest[2]);
    EXPECT_EQ(roundTrips.Over(100.0), 0) << "round trips over 100 ms";
    StartKeyboard();
    FocusOn(0);
    e2e::KeyboardOnScreen(view, e2e::NormalGeometry(true)).Tap(gw::kLetterGrid, 5);
    expected[0] += L'o';
    ExpectTexts();
    ::PostMessageW(frame, WM_COMMAND, e2e::kTrayExit, 0);
    EXPECT_TRUE(keyboard->WaitForExit(10000));
}

} // namespace
