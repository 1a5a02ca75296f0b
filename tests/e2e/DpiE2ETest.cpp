// The keyboard on the screens of pen tablets, at 100 %, 150 % and 200 % scaling (96, 144 and 192
// DPI, set in the Wine prefix before the keyboard starts): every size and shape shows its whole
// picture at the scaled size with the menu bar on one line, and a sentence drawn with strokes of
// the same physical length types the same characters.
#include "framework/win/Dpi.h"
#include "keyboard/KeyboardModel.h"
#include "shell/MainFrameGeometry.h"
#include "shell/win/MainFrameSupport.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/e2e/TypingTarget.h"
#include "tests/win/Screenshots.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A visible dialog window of a program whose title starts with the text (the splash picture is
// one with no title); nullptr when it shows none.
struct DialogSearch {
    DWORD process;
    const std::wstring& titleStart;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    wchar_t title[128] = {};
    ::GetWindowTextW(window, title, 128);
    if (owner == search->process && ::IsWindowVisible(window) &&
        std::wstring(className) == L"#32770" &&
        std::wstring(title).rfind(search->titleStart, 0) == 0)
        search->found = window;
    return search->found == nullptr;
}

HWND DialogOf(DWORD process, const std::wstring& titleStart) {
    DialogSearch search{process, titleStart, nullptr};
    ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ShowsADialog(DWORD process) {
    return DialogOf(process, L"") != nullptr;
}

// Sends WM_DPICHANGED, as the system does when a window is moved to a monitor of another DPI.
// The suggested rectangle is written at one address in both processes, so the window reads it
// whether the system copies the message's rectangle across or hands the pointer on as it is.
bool SendDpiChanged(HANDLE process, HWND window, int dpi, const RECT& suggested) {
    // Addresses where neither process has anything as a rule: high in the 64-bit space.
#if defined(_WIN64)
    constexpr std::uintptr_t kFirst = 0x10000000000, kLast = 0x20000000000, kStep = 0x1000000000;
#else
    constexpr std::uintptr_t kFirst = 0x50000000, kLast = 0x70000000, kStep = 0x2000000;
#endif
    for (std::uintptr_t address = kFirst; address < kLast; address += kStep) {
        void* at = reinterpret_cast<void*>(address);
        void* mine = ::VirtualAlloc(at, sizeof(RECT), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        void* theirs = mine ? ::VirtualAllocEx(process, at, sizeof(RECT), MEM_RESERVE | MEM_COMMIT,
                                               PAGE_READWRITE)
                            : nullptr;
        bool sent = false;
        if (mine && theirs) {
            *static_cast<RECT*>(mine) = suggested;
            SIZE_T written = 0;
            DWORD_PTR result = 0;
            sent = ::WriteProcessMemory(process, theirs, &suggested, sizeof(suggested), &written) &&
                   ::SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                         reinterpret_cast<LPARAM>(mine), SMTO_ABORTIFHUNG, 5000,
                                         &result);
        }
        if (theirs)
            ::VirtualFreeEx(process, theirs, 0, MEM_RELEASE);
        if (mine)
            ::VirtualFree(mine, 0, MEM_RELEASE);
        if (mine && theirs)
            return sent;
    }
    return false;
}

// The target program starts first, at the machine's DPI, like any program already running;
// then the prefix takes the test's DPI and the keyboard starts with it.
class DpiE2E : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        e2e::ResetSettings();
        target_ = std::make_unique<e2e::TypingTarget>(L"", L"GWTypingTarget", L"EDIT");
        edit_ = target_->edit;
        ASSERT_NE(edit_, nullptr);
        ASSERT_EQ(::GetForegroundWindow(), target_->window);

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

    std::unique_ptr<e2e::TypingTarget> target_;
    std::unique_ptr<e2e::ScreenDpi> dpi_;
    std::unique_ptr<e2e::Process> keyboard_;
    gw::DisplayScale scale_;
    gw::FrameMetrics metrics_;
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
    e2e::TypeHiBSa(keys);
    keys.Tap(gw::kSystemArea); // to the number side
    keys.SetGeometry(e2e::ViewGeometry(view_, gw::kNormal, false, GetParam()));
    keys.Tap(gw::kNumberGrid, 4); // 4
    keys.Tap(gw::kSystemArea);    // back to the letters
    keys.SetGeometry(letters);
    keys.Drag(gw::kLetterGrid, 3, gw::kNE); // Enter
    const std::wstring expected = L"Hi, BS\u00E14\r\n";
    std::wstring text;
    EXPECT_TRUE(e2e::WaitUntil([&] { return (text = e2e::EditText(edit_)) == expected; }, 5000))
        << "typed \"" << std::string(text.begin(), text.end()) << "\"";
    EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(frame_), Name("keyboard")));
}

// The suggestion strip at the scale: as wide as the keyboard along its edge, its height scaled,
// its words drawn (light text on the keys' dark fill). Screenshot dpi<N>-suggestions.bmp.
TEST_P(DpiE2E, TheSuggestionStripTakesTheScale) {
    e2e::KeyboardOnScreen keys(view_, e2e::ViewGeometry(view_, gw::kNormal, true, GetParam()));
    keys.Drag(gw::kLetterGrid, 5, gw::kNW); // q
    keys.Drag(gw::kLetterGrid, 5, gw::kN);  // u
    HWND strip = nullptr;
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            strip = ::FindWindowW(L"GlyphwellSuggestions", nullptr);
            return strip && ::IsWindowVisible(strip);
        },
        5000));
    ::Sleep(300); // let it paint
    const RECT shown = e2e::WindowRect(strip);
    const RECT keyboard = e2e::WindowRect(frame_);
    EXPECT_EQ(shown.bottom - shown.top, scale_.Pixels(gw::SuggestionStripHeight(3)));
    EXPECT_EQ(shown.left, keyboard.left);
    EXPECT_EQ(shown.right, keyboard.right);
    EXPECT_TRUE(shown.bottom == keyboard.top || shown.top == keyboard.bottom)
        << e2e::Describe(shown) << " " << e2e::Describe(keyboard);
    const wintest::Image image = wintest::FromScreen(strip);
    int light = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.At(x, y);
            light += (p & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p >> 16 & 0xFF) > 200;
        }
    }
    EXPECT_GT(light, scale_.Pixels(40)) << "the words are drawn";
    EXPECT_TRUE(wintest::WriteBmp(image, Name("suggestions")));
}

// Moved to a monitor of another DPI (100 % to 200 %, 150 % to 100 %, 200 % to 150 %), the
// window lays itself out for that DPI where the system suggests, docked at the nearest corner
// with the same gaps, and strokes at the new scale type. (Wine draws the caption and menu at the
// DPI the program started with, so only the outer size is compared, not the client area.)
TEST_P(DpiE2E, MovedToAMonitorOfAnotherDpiItDocksAtTheNearestCorner) {
    const int next = GetParam() == 96 ? 192 : GetParam() == 144 ? 96 : 144;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Where the system would put it: 10 pixels from the right edge, 20 from the bottom.
    const gw::Size before = WindowSize(frame_);
    const RECT suggested{work.right - 10 - before.width, work.bottom - 20 - before.height,
                         work.right - 10, work.bottom - 20};
    ASSERT_TRUE(SendDpiChanged(keyboard_->Handle(), frame_, next, suggested));

    const gw::DisplayScale scale{next};
    const gw::Size window =
        gw::WindowSizeForKeyboard(gw::kNormal, 3, ReadFrameMetrics(next), gw::NormalHeights(scale));
    RECT placed{};
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            ::GetWindowRect(frame_, &placed);
            return SizeOf(placed) == window;
        },
        3000))
        << SizeOf(placed).width << " x " << SizeOf(placed).height;
    EXPECT_EQ(placed.right, work.right - 10);
    EXPECT_EQ(placed.bottom, work.bottom - 20);

    // The picture lies at the view's top-left; the client area may be larger than it here.
    const gw::Size picture = gw::BuiltInPictureSize(gw::kNormal, 3, scale);
    gw::KeyGeometry geometry;
    geometry.scale = scale;
    geometry.Compute(picture.width, picture.height, gw::kNormal, true);
    e2e::KeyboardOnScreen keys(view_, geometry);
    keys.Tap(gw::kLetterGrid, 1);           // a
    keys.Drag(gw::kLetterGrid, 5, gw::kNE); // p
    keys.Circle(gw::kLetterGrid, 2);        // N
    std::wstring text;
    EXPECT_TRUE(e2e::WaitUntil([&] { return (text = e2e::EditText(edit_)) == L"apN"; }, 5000))
        << "typed \"" << std::string(text.begin(), text.end()) << "\"";
}

// The dialogs at the test's DPI: each lies whole on the screen and holds all its controls inside
// its client area, and the about box's picture is stretched to the scale. Screenshots
// dpi<N>-<dialog>.bmp.
TEST_P(DpiE2E, TheDialogsHoldTheirControlsAtTheScale) {
    const struct {
        WPARAM command;
        const wchar_t* title;
        const char* name;
    } dialogs[] = {
        {32785, L"Glyphwell Keyboard Settings", "settings"},
        {32817, L"Macro Scribe", "macro-scribe"},
        {32841, L"More Languages", "more-languages"},
        {0xE140, L"About Glyphwell", "about"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        ::PostMessageW(frame_, WM_COMMAND, d.command, 0);
        HWND dialog = nullptr;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (dialog = DialogOf(keyboard_->Id(), d.title)) != nullptr; }, 10000));
        ::Sleep(300); // let it paint once
        RECT client{};
        ::GetClientRect(dialog, &client);
        ::MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            if (!::IsWindowVisible(child) || !::GetWindowRect(child, &r))
                continue;
            EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                        r.bottom <= client.bottom)
                << "control " << ::GetDlgCtrlID(child) << " at " << r.left << "," << r.top << " - "
                << r.right << "," << r.bottom;
        }
        if (d.command == 0xE140) { // fitted to its picture, 574 pixels wide at 96 DPI
            EXPECT_EQ(WindowSize(dialog).width, ::MulDiv(574, GetParam(), 96) +
                                                    SystemMetricForDpi(SM_CXDLGFRAME, GetParam()));
        }
        RECT work{};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT placed{};
        ::GetWindowRect(dialog, &placed);
        EXPECT_TRUE(placed.left >= work.left && placed.top >= work.top &&
                    placed.right <= work.right && placed.bottom <= work.bottom)
            << "on the screen whole: " << placed.left << "," << placed.top << " - " << placed.right
            << "," << placed.bottom;
        EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(dialog), Name(d.name)));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }, 5000));
    }
}

INSTANTIATE_TEST_SUITE_P(Scaling, DpiE2E, ::testing::Values(96, 144, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return "Dpi" + std::to_string(dpi.param);
                         });

} // namespace
