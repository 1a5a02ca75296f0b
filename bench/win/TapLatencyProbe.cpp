// How long a tap on an on-screen keyboard takes to become a character in the program being typed
// into: from the pen-up of a tap to the WM_CHAR in a focused edit control. The yardstick is the
// least possible keyboard (GWLeastKeyboard.exe), measured in four phases of one run:
//   1. alone: nothing else runs;
//   2. with a do-nothing global hook (GWNullHook.dll): the floor any keyboard with global hooks
//      pays, since the system calls the hook procedures for every message of every program;
//   3. while Glyphwell runs, its tap on the letter key 'a' interleaved with the least keyboard's:
//      what Glyphwell costs every other program, and its own tap;
//   4. alone again, after Glyphwell ended.
// While Glyphwell runs, the least keyboard is also timed with all of Glyphwell's threads
// suspended: its hook procedures still record in the other programs, but the keyboard itself
// does nothing. Each phase also sends the key with a bare SendInput. The phases run in turn,
// several cycles over. Prints the medians and 90th percentiles, the ratios to "alone" and to the
// do-nothing hook, then Glyphwell's start-up and memory.
//
//   GWTapLatencyProbe [samples] [warm-up] [cycles]     (per phase; default 150, 10 and 3)
#include "bench/win/ProbeSupport.h"
#include "framework/win/ProcAddress.h"
#include "keyboard/KeyboardModel.h"

#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using probe::Percentile;
using probe::ProgramFolder;
using probe::RunningKeyboard;
using probe::StampingTarget;
constexpr int kLetterKeyA = 1; // the tap character of letter grid key 1

// One key press and release of 'a' by its scan code, one record a call, as both keyboards type
// a character whose key the target's layout has.
void SendBareA() {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = 'A';
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW('A', MAPVK_VK_TO_VSC));
    input.ki.dwFlags = KEYEVENTF_SCANCODE;
    ::SendInput(1, &input, sizeof(input));
    input.ki.dwFlags |= KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

// Milliseconds from the pen-up of a tap on the 'a' key to the WM_CHAR, or a negative value
// when no 'a' arrived.
double TapSample(StampingTarget& target, POINT key) {
    e2e::Mouse::Down(key);
    ::Sleep(20); // the keyboard has taken the pen-down before the pen-up goes
    target.Expect(L'a');
    const LONGLONG sent = probe::Now();
    e2e::Mouse::Up(key);
    const LONGLONG arrived = target.WaitForExpected();
    return arrived ? probe::TicksToMs(arrived - sent) : -1.0;
}

double BareSample(StampingTarget& target) {
    target.Expect(L'a');
    const LONGLONG sent = probe::Now();
    SendBareA();
    const LONGLONG arrived = target.WaitForExpected();
    return arrived ? probe::TicksToMs(arrived - sent) : -1.0;
}

// The samples of one kind of input in one phase.
struct Series {
    std::string name;
    std::function<double()> sample; // milliseconds, negative when nothing arrived
    std::vector<double> ms;
};

// Takes warm-up and then kept samples of each series, interleaved: in each round the series
// take turns at going first, so none always follows another. False when a character did not
// arrive (named on the error output).
bool RunRounds(std::vector<Series*> series, int samples, int warmUp) {
    for (int i = 0; i < warmUp + samples; ++i) {
        for (std::size_t turn = 0; turn < series.size(); ++turn) {
            Series& s = *series[(i + turn) % series.size()];
            const double ms = s.sample();
            if (ms < 0) {
                std::fprintf(stderr, "GWTapLatencyProbe: %s typed no 'a' (round %d)\n",
                             s.name.c_str(), i);
                return false;
            }
            if (i >= warmUp)
                s.ms.push_back(ms);
        }
        ::Sleep(20); // all programs idle before the next round
    }
    return true;
}

double Median(const std::vector<double>& ms) {
    return Percentile(ms, 0.5);
}

std::vector<double> Joined(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// The do-nothing hook procedures installed on every thread of the desktop for as long as this
// object lives.
class NullHooks {
public:
    NullHooks() : library_(::LoadLibraryW((ProgramFolder() + L"\\GWNullHook.dll").c_str())) {
        const auto getMessage = ProcAddress<HOOKPROC>(library_, "NullGetMessageProc");
        const auto callWnd = ProcAddress<HOOKPROC>(library_, "NullCallWndProc");
        if (getMessage && callWnd) {
            getMessageHook_ = ::SetWindowsHookExW(WH_GETMESSAGE, getMessage, library_, 0);
            callWndHook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, callWnd, library_, 0);
        }
    }
    ~NullHooks() {
        if (getMessageHook_)
            ::UnhookWindowsHookEx(getMessageHook_);
        if (callWndHook_)
            ::UnhookWindowsHookEx(callWndHook_);
        if (library_)
            ::FreeLibrary(library_);
    }
    NullHooks(const NullHooks&) = delete;
    NullHooks& operator=(const NullHooks&) = delete;
    bool Installed() const { return getMessageHook_ && callWndHook_; }

private:
    HMODULE library_;
    HHOOK getMessageHook_ = nullptr;
    HHOOK callWndHook_ = nullptr;
};

// Start to visible window, and memory after the taps, of both keyboards.
void PrintStartAndMemory(const probe::ShownProgram& keyboard, const probe::ShownProgram& least) {
    SIZE_T keyboardPrivate = 0, keyboardSet = 0, leastPrivate = 0, leastSet = 0;
    keyboard.Memory(keyboardPrivate, keyboardSet);
    least.Memory(leastPrivate, leastSet);
    const double mb = 1024.0 * 1024.0;
    std::printf("\n| %-31s | %9s | %9s |\n", "program", "Glyphwell", "least kb");
    std::printf("|---------------------------------|-----------|-----------|\n");
    std::printf("| %-31s | %9.1f | %9.1f |\n", "start to visible window, ms", keyboard.StartMs(),
                least.StartMs());
    std::printf("| %-31s | %9.1f | %9.1f |\n", "private bytes, MB", keyboardPrivate / mb,
                leastPrivate / mb);
    std::printf("| %-31s | %9.1f | %9.1f |\n", "working set, MB", keyboardSet / mb, leastSet / mb);
}

void PrintRow(const Series& series, double alone, double nullHook) {
    const double median = Median(series.ms);
    std::printf("| %-40s | %9.3f | %9.3f | %8.2f | %8.2f |\n", series.name.c_str(), median,
                Percentile(series.ms, 0.9), median / alone, median / nullHook);
}

int Fail(const char* why) {
    std::fprintf(stderr, "GWTapLatencyProbe: %s\n", why);
    return 1;
}

// The four phases, and one more for the analysis: while Glyphwell runs with all its threads
// suspended, its hook procedures still record in the other programs but the keyboard does
// nothing with the records.
struct Phases {
    explicit Phases(const std::function<Series(const char*)>& least,
                    const std::function<Series(const char*)>& bare)
        : leastAlone(least("least keyboard alone")), bareAlone(bare("bare SendInput alone")),
          leastHooked(least("least keyboard, do-nothing hook")),
          bareHooked(bare("bare SendInput, do-nothing hook")),
          glyphwellTap(least("Glyphwell's tap")),
          leastWithGlyphwell(least("least keyboard while Glyphwell runs")),
          bareWithGlyphwell(bare("bare SendInput while Glyphwell runs")),
          leastSuspended(least("least kb, Glyphwell's threads suspended")),
          leastAgain(least("least keyboard alone again")),
          bareAgain(bare("bare SendInput alone again")) {}
    Series leastAlone, bareAlone, leastHooked, bareHooked, glyphwellTap, leastWithGlyphwell,
        bareWithGlyphwell, leastSuspended, leastAgain, bareAgain;
};

// Suspends every thread of a process for as long as this object lives.
class SuspendedProcess {
public:
    explicit SuspendedProcess(DWORD process) {
        HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        THREADENTRY32 entry{};
        entry.dwSize = sizeof(entry);
        for (BOOL more = ::Thread32First(snapshot, &entry); more;
             more = ::Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != process)
                continue;
            if (HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID)) {
                ::SuspendThread(thread);
                threads_.push_back(thread);
            }
        }
        ::CloseHandle(snapshot);
    }
    ~SuspendedProcess() {
        for (HANDLE thread : threads_) {
            ::ResumeThread(thread);
            ::CloseHandle(thread);
        }
    }
    SuspendedProcess(const SuspendedProcess&) = delete;
    SuspendedProcess& operator=(const SuspendedProcess&) = delete;

private:
    std::vector<HANDLE> threads_;
};

} // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 150;
    const int warmUp = argc > 2 ? std::atoi(argv[2]) : 10;
    const int cycles = argc > 3 ? std::atoi(argv[3]) : 3;
    if (samples < 1 || warmUp < 0 || cycles < 1 || samples < cycles)
        return Fail("usage: GWTapLatencyProbe [samples >= cycles] [warm-up >= 0] [cycles >= 1]");

    e2e::ResetSettings(); // a first start: the default picture, Normal at size 3
    StampingTarget target;
    if (!target.Frame())
        return Fail("the target window did not come up");
    // Away from Glyphwell's window and from its splash picture in the middle of the screen, which
    // covers the middle for a moment after Glyphwell starts.
    const POINT leastAt{1100, 120};
    const probe::ShownProgram least(ProgramFolder() + L"\\GWLeastKeyboard.exe", ProgramFolder(),
                                    L"GWLeastKeyboard",
                                    std::to_wstring(leastAt.x) + L" " + std::to_wstring(leastAt.y));
    if (!least.Window())
        return Fail("GWLeastKeyboard.exe did not show its window");
    const POINT leastKey{leastAt.x + 50, leastAt.y + 50};
    Phases p(
        [&](const char* name) {
            return Series{name, [&] { return TapSample(target, leastKey); }, {}};
        },
        [&](const char* name) {
            return Series{name, [&] { return BareSample(target); }, {}};
        });

    // The phases run in turn, several times over, so that a change of the machine's load
    // during the run falls on all of them alike.
    bool unicode = false;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const int perCycle = samples / cycles + (cycle < samples % cycles ? 1 : 0);
        if (!RunRounds({&p.leastAlone, &p.bareAlone}, perCycle, warmUp))
            return 1;
        {
            const NullHooks hooks;
            if (!hooks.Installed())
                return Fail("the do-nothing hooks of GWNullHook.dll could not be installed");
            if (!RunRounds({&p.leastHooked, &p.bareHooked}, perCycle, warmUp))
                return 1;
        }
        {
            const RunningKeyboard keyboard(ProgramFolder() + L"\\Glyphwell");
            if (!keyboard.View())
                return Fail("Glyphwell.exe did not show its keyboard");
            if (!e2e::WaitUntil([&] { return ::GetForegroundWindow() == target.Frame(); }, 5000))
                return Fail("the target window did not stay in the foreground");
            ::Sleep(300);             // let the keyboard paint once
            gw::KeyGeometry geometry; // of the default picture
            geometry.Compute(180, 180, gw::kNormal, true);
            const e2e::KeyboardOnScreen keys(keyboard.View(), geometry);
            const POINT keyA =
                keys.At(gw::kLetterGrid, e2e::KeyboardOnScreen::KeyCentre(kLetterKeyA));
            p.glyphwellTap.sample = [&] {
                const double ms = TapSample(target, keyA);
                unicode = unicode || target.LastKeyDown() == VK_PACKET;
                return ms;
            };
            if (!RunRounds({&p.glyphwellTap, &p.leastWithGlyphwell, &p.bareWithGlyphwell}, perCycle,
                           warmUp))
                return 1;
            {
                const SuspendedProcess suspended(keyboard.Process().Id());
                if (!RunRounds({&p.leastSuspended}, perCycle, warmUp))
                    return 1;
            }
            if (cycle + 1 == cycles)
                PrintStartAndMemory(keyboard, least);
        }
        if (!RunRounds({&p.leastAgain, &p.bareAgain}, perCycle, warmUp))
            return 1;
    }
    if (target.OtherCharacters() != 0)
        return Fail("characters other than 'a' arrived");
    const double alone = Median(Joined(p.leastAlone.ms, p.leastAgain.ms));
    const double nullHook = Median(p.leastHooked.ms);
    std::printf("\nTap latency: pen-up (or SendInput) to WM_CHAR, %d samples of each per phase, "
                "%d warm-up dropped in each of %d cycles; ratios of medians to the least keyboard "
                "alone (phases 1 "
                "and 4 together: %.3f ms) and with the do-nothing hook\n\n",
                samples, warmUp, cycles, alone);
    std::printf("| %-40s | %9s | %9s | %8s | %8s |\n", "phase", "median ms", "p90 ms", "/ alone",
                "/ hook");
    std::printf("|------------------------------------------|-----------|-----------|----------"
                "|----------|\n");
    for (const Series* s : {&p.leastAlone, &p.bareAlone, &p.leastHooked, &p.bareHooked,
                            &p.glyphwellTap, &p.leastWithGlyphwell, &p.bareWithGlyphwell,
                            &p.leastSuspended, &p.leastAgain, &p.bareAgain})
        PrintRow(*s, alone, nullHook);
    if (unicode)
        std::printf("\nGlyphwell sent the character as a Unicode event (VK_PACKET).\n");
    std::printf("\nleast keyboard while Glyphwell runs / with the do-nothing hook: %.2f "
                "(goal <= 1.1)\n",
                Median(p.leastWithGlyphwell.ms) / nullHook);
    std::printf("Glyphwell's tap / least keyboard with the do-nothing hook:       %.2f "
                "(goal <= 1.2)\n",
                Median(p.glyphwellTap.ms) / nullHook);
    return 0;
}
