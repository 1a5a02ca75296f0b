// The keyboard on the screens of pen tablets, at 100 %, 150 % and 200 % scaling (96, 144 and 192
// DPI, set in the Wine prefix before the keyboard starts): every size and shape shows its whole
// picture at the scaled size with the menu bar on one line, and a sentence drawn with strokes of
// the same physical length types the same characters.
#include "keyboard/KeyboardModel.h"
#include "shell/MainFrameGeometry.h"
#include "shell/win/MainFrameSupport.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/win/Screenshots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr WPARAM kSizeCommands[gw::kSizeCount] = {32816, 32815, 32814, 32813, 32812, 32811};
constexpr WPARAM kModeCommands[gw::kStateCount] = {32803, 32807, 32809}; // Normal, Horiz., Vert.
// The drawn pictures' border colour: the picture's own edge pixels.
constexpr std::uint32_t kPictureBorder = 0x545C6E; // RGB(84, 92, 110) as read back

gw::Size SizeOf(const RECT& r) {
    return {r.right - r.left, r.bottom - r.top};
}

gw::Size WindowSize(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return SizeOf(r);
}

gw::Size ClientSize(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return SizeOf(r);
}

// How many pixels of an image's last row and last column have the pictures' border colour.
int BorderPixels(const wintest::Image& shown) {
    int border = 0;
    for (int x = 0; x < shown.width; ++x)
        border += shown.At(x, shown.height - 1) == kPictureBorder ? 1 : 0;
    for (int y = 0; y < shown.height; ++y)
        border += shown.At(shown.width - 1, y) == kPictureBorder ? 1 : 0;
    return border;
}

// True while a program shows a dialog window (the splash picture is one).
bool ShowsADialog(DWORD process) {
    struct Search {
        DWORD process;
        bool found;
    } search{process, false};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t className[16] = {};
            ::GetClassNameW(window, className, 16);
            if (owner == s->process && ::IsWindowVisible(window) &&
                std::wstring(className) == L"#32770")
                s->found = true;
            return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The target program starts first, at the machine's DPI, like any program already running;
// then the prefix takes the test's DPI and the keyboard starts with it.
class DpiE2E : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        target_ = std::make_unique<e2e::Process>(e2e::FullPath(L"GWTypingTarget.exe"),
                                                 e2e::FullPath(L"."));
        ASSERT_TRUE(target_->Started());
        targetWindow_ = target_->WaitForWindow(L"GWTypingTarget", 10000);
        ASSERT_NE(targetWindow_, nullptr);
        edit_ = ::FindWindowExW(targetWindow_, nullptr, L"EDIT", nullptr);
        ASSERT_NE(edit_, nullptr);
        ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == targetWindow_; }, 5000));

        dpi_ = std::make_unique<e2e::ScreenDpi>(static_cast<DWORD>(GetParam()));
        scale_ = {GetParam()};
        metrics_ = ReadFrameMetrics(GetParam());
        keyboard_ = std::make_unique<e2e::Process>(e2e::FullPath(L"Glyphwell\\Glyphwell.exe"),
                                                   e2e::FullPath(L"Glyphwell"));
        ASSERT_TRUE(keyboard_->Started());
        frame_ = keyboard_->WaitForWindow(e2e::kFrameClass, 10000);
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (view_ = ::FindWindowExW(frame_, nullptr, e2e::kViewClass, nullptr)); },
            5000));
        // The splash picture comes up over the screen's middle for two seconds: at 200 % it
        // covers the keyboard's lower rows.
        e2e::WaitUntil([&] { return ShowsADialog(keyboard_->Id()); }, 3000);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !ShowsADialog(keyboard_->Id()); }, 5000));
        ::Sleep(300); // let it paint once
    }

    void TearDown() override {
        if (keyboard_ && frame_) {
            ::PostMessageW(frame_, WM_COMMAND, e2e::kTrayExit, 0);
            keyboard_->WaitForExit(10000, nullptr);
        }
        dpi_.reset();
    }

    void Command(WPARAM command) const {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(frame_, WM_COMMAND, command, 0, SMTO_ABORTIFHUNG, 5000, &result);
    }

    std::string Name(const char* what) const {
        return "dpi" + std::to_string(GetParam()) + "-" + what + ".bmp";
    }

    std::unique_ptr<e2e::Process> target_;
    std::unique_ptr<e2e::ScreenDpi> dpi_;
    std::unique_ptr<e2e::Process> keyboard_;
    gw::DisplayScale scale_;
    gw::FrameMetrics metrics_;
    HWND targetWindow_ = nullptr;
    HWND edit_ = nullptr;
    HWND frame_ = nullptr;
    HWND view_ = nullptr;
};

// Each size of each shape: where it fits the work area, the window is the scaled picture plus
// the frame at this DPI, and the view shows the whole picture (its size, and the picture's own
// border in the corners: nothing cut off, the menu bar on one line); where it does not fit, the
// menu's command changes nothing.
TEST_P(DpiE2E, EverySizeAndShapeShowsItsWholeScaledPicture) {
    RECT workRect{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workRect, 0);
    const gw::Size work = SizeOf(workRect);
    const auto table = gw::NormalHeights(scale_);
    for (int state = 0; state < gw::kStateCount; ++state) {
        Command(kModeCommands[state]);
        for (int size = 1; size <= gw::kSizeCount; ++size) {
            SCOPED_TRACE("state " + std::to_string(state) + " size " + std::to_string(size));
            const gw::Size before = WindowSize(frame_);
            Command(kSizeCommands[size - 1]);
            const auto s = static_cast<gw::KeyboardState>(state);
            const gw::Size picture = gw::BuiltInPictureSize(s, size, scale_);
            if (!gw::SizeFitsWorkArea(picture, work, gw::MainFrameMargins(metrics_))) {
                EXPECT_EQ(WindowSize(frame_), before) << "a size that does not fit is refused";
                continue;
            }
            const gw::Size window = gw::WindowSizeForKeyboard(s, size, metrics_, table);
            EXPECT_TRUE(e2e::WaitUntil([&] { return WindowSize(frame_) == window; }, 3000))
                << WindowSize(frame_).width << " x " << WindowSize(frame_).height << " for "
                << window.width << " x " << window.height;
            EXPECT_EQ(ClientSize(view_), picture)
                << ClientSize(view_).width << " x " << ClientSize(view_).height;
            RECT placed{};
            ::GetWindowRect(frame_, &placed);
            SCOPED_TRACE("window at " + std::to_string(placed.left) + "," +
                         std::to_string(placed.top) + " - " + std::to_string(placed.right) + "," +
                         std::to_string(placed.bottom));
            // The picture's border line runs along its last row and column (glyphs touch it
            // in places): a picture cut off would show the inside of its keys there. The
            // keyboard repaints in its own time.
            int border = 0;
            EXPECT_TRUE(e2e::WaitUntil(
                [&] {
                    border = BorderPixels(wintest::FromScreen(view_));
                    return border > (picture.width + picture.height) / 2;
                },
                3000))
                << border << " border pixels";
            if (size == 3) {
                const char* shape = state == 0 ? "normal" : state == 1 ? "horizontal" : "vertical";
                EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(frame_), Name(shape)));
            }
        }
    }
}

// The same strokes as at 96 DPI: each is given in engine units, a share of a key, so at 192 DPI
// a drag is twice as many pixels and the same length on the screen.
TEST_P(DpiE2E, TypesASentenceWithStrokesOfTheSamePhysicalLength) {
    const gw::KeyGeometry letters = e2e::ViewGeometry(view_, gw::kNormal, true, GetParam());
    ASSERT_EQ(letters.areas[gw::kLetterGrid].cellWidth, gw::NormalHeights(scale_)[2] / 4);
    e2e::KeyboardOnScreen keys(view_, letters);
    using gw::kLetterGrid;
    keys.Drag(kLetterGrid, 6, gw::kN);       // Shift for the next letter
    keys.Tap(kLetterGrid, 4);                // H
    keys.Tap(kLetterGrid, 3);                // i
    keys.Drag(kLetterGrid, 8, gw::kSW);      // ,
    keys.Tap(gw::kSpaceArea);                // space
    keys.DragReturn(kLetterGrid, 5, gw::kE); // B
    keys.Circle(kLetterGrid, 9);             // S
    keys.Tap(kLetterGrid, 1);                // a
    keys.Drag(kLetterGrid, 2, gw::kNE);      // ´ combines with it: á
    keys.Tap(gw::kSystemArea);               // to the number side
    keys.SetGeometry(e2e::ViewGeometry(view_, gw::kNormal, false, GetParam()));
    keys.Tap(gw::kNumberGrid, 4); // 4
    keys.Tap(gw::kSystemArea);    // back to the letters
    keys.SetGeometry(letters);
    keys.Drag(kLetterGrid, 3, gw::kNE); // Enter
    const std::wstring expected = L"Hi, BS\u00E14\r\n";
    std::wstring text;
    EXPECT_TRUE(e2e::WaitUntil([&] { return (text = e2e::EditText(edit_)) == expected; }, 5000))
        << "typed \"" << std::string(text.begin(), text.end()) << "\"";
    EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(frame_), Name("keyboard")));
}

INSTANTIATE_TEST_SUITE_P(Scaling, DpiE2E, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return "Dpi" + std::to_string(dpi.param);
                         });

} // namespace
