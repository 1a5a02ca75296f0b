// The main frame's target tracking while no window has the foreground: a burst of hook events
// must not hold up the user-interface thread, and the window that takes the foreground a moment
// later still becomes the target.
#include "shell/win/MainFrame.h"

#include "hook/SharedArea.h"
#include "keyboard/CombineList.h"
#include "keyboard/win/GWMainEngine.h"
#include "macros/MacroStore.h"
#include "resources/resource.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using wintest::PumpFor;
using wintest::PumpUntil;

// What the frame asks of the application, answered with nothing.
class QuietOwner : public CMainFrameOwner, private gw::MacroStorePort {
public:
    gw::AppSettings& Settings() override { return settings; }
    void SaveSettings() override {}
    std::wstring LanguagesFolder() const override { return L""; }
    void RunAboutBox(HWND) override {}
    bool OnLanguageCommand(unsigned) override { return false; }
    void UpdateLanguageMenu(HMENU) override {}
    void RunSettingsDialog() override {}
    gw::MacroStore& Macros() override { return macros; }
    void RegisterMacroHotKey(HWND) override {}
    void OnMacroHotKey(int, HWND) override {}
    void OpenMacroScribe(std::uint8_t, const std::u16string&) override {}
    void ExtensionKeyboardOn() override {}
    void ExtensionKeyboardOff() override {}

    gw::AppSettings settings;
    gw::MacroStore macros{*this};

private:
    void OnMacroMatchChanged() override {}
};

// A top-level window of another thread, as another program's window would be; hidden until a
// test shows it, so that nothing gives it the foreground before.
class OtherThreadWindow {
public:
    OtherThreadWindow() {
        thread_ = std::thread([this] {
            window_ = ::CreateWindowExW(0, L"STATIC", L"Other program", WS_POPUP, 500, 400, 200,
                                        100, nullptr, nullptr, nullptr, nullptr);
            ready_ = true;
            MSG msg;
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&msg);
            ::DestroyWindow(window_);
        });
        while (!ready_)
            ::Sleep(5);
        threadId_ = ::GetWindowThreadProcessId(window_, nullptr);
    }
    ~OtherThreadWindow() {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    OtherThreadWindow(const OtherThreadWindow&) = delete;
    OtherThreadWindow& operator=(const OtherThreadWindow&) = delete;

    HWND Window() const { return window_; }

private:
    std::thread thread_;
    std::atomic<bool> ready_{false};
    HWND window_ = nullptr;
    DWORD threadId_ = 0;
};

class MainFrameTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.Create(nullptr, IDW_ENGINE_WINDOW));
        ASSERT_TRUE(TakeForegroundAway());
        ASSERT_TRUE(frame.Create());
        PumpFor(200); // the frame's own looks at its start find nothing
    }
    void TearDown() override {
        frame.DestroyWindow();
        // The frame ends the message loop as it goes; this test's loop is not the program's.
        MSG quit;
        ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    // Leaves no window in the foreground: a window of this thread takes it and goes.
    static bool TakeForegroundAway() {
        HWND passing = ::CreateWindowExW(0, L"STATIC", L"Passing", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                         50, nullptr, nullptr, nullptr, nullptr);
        PumpUntil(
            [&] {
                ::SetForegroundWindow(passing);
                return ::GetForegroundWindow() == passing;
            },
            3000);
        ::DestroyWindow(passing);
        return PumpUntil([] { return ::GetForegroundWindow() == nullptr; }, 3000);
    }

    static gw::HookEvent FocusEvent(HWND window) {
        gw::HookEvent event{};
        event.window = gw::HandleToShared(window);
        event.message = WM_SETFOCUS;
        return event;
    }

    QuietOwner owner;
    gw::KeyboardLayout layout;
    gw::KeyGeometry geometry;
    gw::CombineList combines{gw::BuiltInCombineList().begin(), gw::BuiltInCombineList().end()};
    CGWMainEngine engine{layout, geometry, combines};
    CMainFrame frame{owner, layout, geometry, engine};
    OtherThreadWindow other;
};

// Tracking used to wait ten times 5 ms for each event: 200 events, 10 s of a keyboard that
// neither draws nor takes input. The looks for the foreground now go by the frame's timer.
TEST_F(MainFrameTrackingTest, ABurstOfEventsWithoutAForegroundWindowDoesNotHoldUpTheKeyboard) {
    constexpr int kBurst = 200;
    const DWORD start = ::GetTickCount();
    for (int i = 0; i < kBurst; ++i)
        frame.OnHookEvent(FocusEvent(other.Window()));
    const DWORD elapsed = ::GetTickCount() - start;
    EXPECT_LT(elapsed, 1000u) << kBurst << " events held the thread for " << elapsed << " ms";
    EXPECT_EQ(frame.TargetWindow(), nullptr);
}

// The system hands the foreground over a moment after the event that told of it: the frame's
// looks find the window then, however many events asked for them meanwhile.
TEST_F(MainFrameTrackingTest, TheWindowThatTakesTheForegroundAMomentLaterBecomesTheTarget) {
    for (int i = 0; i < 5; ++i)
        frame.OnHookEvent(FocusEvent(other.Window()));
    ASSERT_EQ(frame.TargetWindow(), nullptr);
    ::ShowWindow(other.Window(), SW_SHOW);
    ::SetForegroundWindow(other.Window());
    EXPECT_TRUE(PumpUntil([&] { return frame.TargetWindow() == other.Window(); }, 2000));
}

} // namespace
