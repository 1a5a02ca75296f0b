// What the keyboard tells the user when the focus hook library cannot be loaded or its hooks
// cannot be set. Each case finds a stand-in library of its own (test-hooks/<set>/GWOKHOOK.DLL)
// or none, so these run in a process of their own, where the real library is never loaded.
#include "hook/win/HookClientApp.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class TestHookApp : public CHookClientApp {
public:
    using CHookClientApp::CreateSharedArea;
};

TEST(HookInstall, EachFailureIsToldAndLeavesNoHookSet) {
    struct Case {
        const wchar_t* folder; // where the library is looked for
        int answer;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"test-hooks\\missing", IDNO,
         L"Unable to load GWOKHOOK.DLL\nWould you like to browse for it?"},
        {L"test-hooks\\none", IDOK, L"Unable to set hook GetMessageHookProc"},
        {L"test-hooks\\message-only", IDOK, L"Unable to set hook CallWndHookProc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + 20));
        ASSERT_EQ(::GetModuleHandleW(L"GWOKHOOK.DLL"), nullptr) << "an earlier case's library";
        ::SetDllDirectoryW(e2e::FullPath(c.folder).c_str());
        TestHookApp app;
        ASSERT_TRUE(app.CreateSharedArea());
        wintest::MessageBoxSeen seen;
        bool shown = false;
        std::thread taker([&] {
            shown = wintest::TakeMessageBox(::GetCurrentProcessId(), seen, 10000, c.answer);
        });
        EXPECT_FALSE(app.InstallHooks(true));
        taker.join();
        ASSERT_TRUE(shown) << "no message";
        EXPECT_EQ(seen.caption, L"Glyphwell");
        EXPECT_EQ(seen.text, c.text);
        // A hook that was set before the failure is removed again.
        EXPECT_EQ(app.SharedArea().Area()->header.messageHook, 0u);
        EXPECT_EQ(app.SharedArea().Area()->header.callHook, 0u);
    }
}

} // namespace
