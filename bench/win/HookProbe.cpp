// What the focus hook library costs the programs it is loaded into, and what draining its ring
// costs the keyboard. In one run, with the library of the install folder and a real shared area:
//   - a hook procedure that only passes the message on (CallNextHookEx): the baseline;
//   - each of the library's two procedures for a message it does not record, and for one it
//     records (written into the ring; the keyboard woken when the ring was empty);
//   - taking a full ring out and handing each event to a listener, as the keyboard's idle
//     processing does.
// Prints the median of several rounds for each, and the ratios to the baseline.
//
//   GWHookProbe [calls per round] [rounds]      (default 2000 and 9)
#include "bench/win/ProbeClock.h"
#include "framework/win/ProcAddress.h"
#include "hook/HookRing.h"
#include "hook/win/HookClientApp.h"
#include "tests/e2e/E2ESupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

LRESULT CALLBACK PassOnlyHook(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class ProbeApp : public CHookClientApp {
public:
    ProbeApp() { drainRestMs_ = 0; } // the drain itself, without the keyboard's rest
    using CHookClientApp::CreateSharedArea;
    void Drain() { OnIdle(0); }
};

class CountingListener : public CHookEventListener {
public:
    void OnHookEvent(const gw::HookEvent&) override { ++count; }
    long count = 0;
};

// Drops the wake-ups the recorded calls posted, so the next round starts with an empty queue.
void DropPostedMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// One call of a hook procedure as the system makes it: a message taken out of the queue, or one
// sent by the calling thread.
struct HookCall {
    HOOKPROC proc;
    WPARAM wParam;
    LPARAM lParam;
};

HookCall Taken(HOOKPROC proc, MSG& msg) {
    return {proc, PM_REMOVE, reinterpret_cast<LPARAM>(&msg)};
}

HookCall Sent(HOOKPROC proc, CWPSTRUCT& sent) {
    return {proc, 0, reinterpret_cast<LPARAM>(&sent)};
}

// Nanoseconds per call of the hook procedure, median of the rounds.
double NsPerCall(HookCall call, int calls, int rounds, ProbeApp& app) {
    std::vector<double> perCall;
    for (int round = 0; round < rounds; ++round) {
        const LONGLONG start = probe::Now();
        for (int i = 0; i < calls; ++i)
            call.proc(HC_ACTION, call.wParam, call.lParam);
        perCall.push_back(probe::TicksToNs(probe::Now() - start) / calls);
        app.Drain(); // the ring never overflows between rounds
        DropPostedMessages();
    }
    return Median(perCall);
}

} // namespace

int main(int argc, char** argv) {
    const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;

    ::SetDllDirectoryW(e2e::FullPath(L"Glyphwell").c_str());
    ProbeApp app;
    if (!app.CreateSharedArea()) {
        std::fprintf(stderr, "the shared area could not be created\n");
        return 1;
    }
    HMODULE library = ::LoadLibraryW(L"GWOKHOOK.DLL");
    const auto hookProc = ProcAddress<HOOKPROC>(library, "GetMessageHookProc");
    const auto callProc = ProcAddress<HOOKPROC>(library, "CallWndHookProc");
    if (!hookProc || !callProc) {
        std::fprintf(stderr, "GWOKHOOK.DLL could not be loaded from the install folder\n");
        return 1;
    }
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    app.mainWindow = window;
    app.SharedArea().SetMainWindow(window);
    CountingListener listener;
    app.AddHookEventListener(&listener);

    MSG unrecorded{window, WM_MOUSEMOVE, 0, 0, 1, {}};
    MSG recorded{window, WM_KEYUP, 'A', 0, 1, {}};
    CWPSTRUCT sentUnrecorded{0, 0, WM_NCHITTEST, window};
    CWPSTRUCT sentRecorded{0, 0, WM_SETFOCUS, window};
    struct Row {
        const char* name;
        HookCall call;
        std::vector<double> ns;
    };
    Row rows[] = {
        {"pass-only hook (baseline)", Taken(PassOnlyHook, unrecorded), {}},
        {"GetMessageHookProc, not recorded", Taken(hookProc, unrecorded), {}},
        {"GetMessageHookProc, recorded", Taken(hookProc, recorded), {}},
        {"CallWndHookProc, not recorded", Sent(callProc, sentUnrecorded), {}},
        {"CallWndHookProc, recorded", Sent(callProc, sentRecorded), {}},
    };
    // Interleaved, so that a change of the machine's load falls on all of them alike.
    for (int i = 0; i < 3; ++i)
        for (Row& row : rows)
            row.ns.push_back(NsPerCall(row.call, calls, rounds, app));
    const double bareNs = Median(rows[0].ns);

    // A full ring: one record less than its capacity, as the writer leaves it before overflow.
    std::vector<double> drainMs;
    for (int round = 0; round < 5; ++round) {
        for (std::uint32_t i = 0; i + 1 < gw::kHookRingCapacity; ++i)
            hookProc(HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&recorded));
        DropPostedMessages();
        listener.count = 0;
        const LONGLONG start = probe::Now();
        app.Drain();
        drainMs.push_back(probe::TicksToMs(probe::Now() - start));
        if (listener.count != static_cast<long>(gw::kHookRingCapacity - 1)) {
            std::fprintf(stderr, "the drain handed out %ld events\n", listener.count);
            return 1;
        }
    }

    std::printf("hook procedure, median ns per call (%d calls x %d rounds x 3):\n", calls, rounds);
    for (const Row& row : rows)
        std::printf("  %-34s %9.1f ns  %6.2fx baseline\n", row.name, Median(row.ns),
                    Median(row.ns) / bareNs);
    std::printf("full ring of %u events drained and dispatched: median %.2f ms (goal <= 10 ms)\n",
                gw::kHookRingCapacity - 1, Median(drainMs));
    ::DestroyWindow(window);
    return 0;
}
