// The practice game's window with real key input: a game is started, its falling letters typed,
// a wrong key costs points, pause holds everything, the button keeps the focus, and after the
// last life the Top Scores window takes the player's name into the registry; on a monitor of
// another DPI everything scales with the playing field. A game ended at 0 points enters no
// table, and the About window's "System Info..." opens the system's information program.
// Screenshots of a game in progress and of
// the Top Scores window go to the build tree (screenshots/).
#include "game/win/GameWindow.h"
#include "framework/win/Dpi.h"
#include "framework/win/ShellOpen.h"
#include "game/win/GameAboutDlg.h"
#include "game/win/GameResource.h"

#include "tests/win/Screenshots.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <cwctype>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using wintest::PumpFor;
using wintest::PumpUntil;
using wintest::WindowText;

constexpr WPARAM kFallTimer = 1;

std::wstring ReadRegistryText(const wchar_t* name) {
    wchar_t buffer[256] = {};
    DWORD bytes = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, kGameRegistryKey, name, RRF_RT_REG_SZ, nullptr, buffer,
                       &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return buffer;
}

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() : game(random) {}

    void SetUp() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kGameRegistryKey);
        ASSERT_TRUE(game.Create());
        window = game.GetSafeHwnd();
        ::ShowWindow(window, SW_SHOW);
        ASSERT_TRUE(PumpUntil(
            [&] {
                ::SetForegroundWindow(window);
                return ::GetForegroundWindow() == window;
            },
            5000));
    }
    void TearDown() override {
        game.DestroyWindow();
        ::DestroyWindow(game.TopScoresWindow());
        PumpFor(100);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kGameRegistryKey);
    }

    void Command(int id) const { ::SendMessageW(window, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    std::wstring Item(int id) const { return WindowText(::GetDlgItem(window, id)); }
    bool MenuGrayed(UINT position) const {
        return (::GetMenuState(::GetMenu(window), position, MF_BYPOSITION) & MF_GRAYED) != 0;
    }
    // The label of the oldest item on the field.
    HWND FirstItemLabel() const {
        for (HWND child = ::GetWindow(window, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (::GetDlgCtrlID(child) == IDC_ITEM_LABEL && ::IsWindowVisible(child))
                return child;
        }
        return nullptr;
    }
    // A control's place in the client area.
    RECT ChildRect(int id) const {
        RECT at{};
        ::GetWindowRect(::GetDlgItem(window, id), &at);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&at), 2);
        return at;
    }
    // True when the text in the control's font fits the control's client area.
    static bool TextFits(HWND control, const wchar_t* text) {
        WindowDc dc(control);
        HGDIOBJ old = ::SelectObject(
            dc.Get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc.Get(), text, static_cast<int>(std::wcslen(text)), &extent);
        ::SelectObject(dc.Get(), old);
        RECT client{};
        ::GetClientRect(control, &client);
        return extent.cx <= client.right && extent.cy <= client.bottom;
    }
    // Types the first letter of the item on the field with real key input.
    void TypeFirstLetter() const {
        const std::wstring text = WindowText(FirstItemLabel());
        ASSERT_FALSE(text.empty());
        const char key[2] = {static_cast<char>(::towupper(text[0])), 0};
        wintest::TypeKeys(key);
    }

    gw::SeededRandom random{2024};
    CGameWnd game;
    HWND window = nullptr;
};

TEST_F(GameWindowTest, APlayedGameEndsInTheTopScoresWithThePlayersName) {
    EXPECT_EQ(WindowText(window), L"GW Game");
    Command(ID_GAME_START);
    EXPECT_EQ(Item(IDC_START_BUTTON), L"End Game");
    EXPECT_TRUE(MenuGrayed(1)) << "Speed";
    EXPECT_TRUE(MenuGrayed(2)) << "Category";
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == game.StartButton(); }, 2000));

    // Three letters typed at the top of the field score 10 or 11 each (speed 1, category 1).
    for (int i = 0; i < 3; ++i) {
        const int before = game.Game().Score();
        TypeFirstLetter();
        ASSERT_TRUE(PumpUntil([&] { return game.Game().Score() > before; }, 3000)) << i;
        const int gained = game.Game().Score() - before;
        EXPECT_TRUE(gained == 10 || gained == 11) << gained;
    }
    EXPECT_EQ(Item(IDC_SCORE), std::to_wstring(game.Game().Score()));

    // A key that matches nothing costs 5 points and shows as the last key.
    const int beforeMiss = game.Game().Score();
    wintest::TypeKeys("1");
    ASSERT_TRUE(PumpUntil([&] { return game.Game().Score() == beforeMiss - 5; }, 3000));
    EXPECT_EQ(Item(IDC_LAST_KEY), L"0 49 1");

    // Another control taking the focus hands it back to the button.
    ::SetFocus(window);
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == game.StartButton(); }, 2000));

    PumpFor(600); // let the item fall a little
    EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(window), "game-in-progress.bmp"));

    // Paused: the item stays in place and keys change nothing.
    Command(ID_GAME_PAUSE);
    ASSERT_TRUE(game.Game().Paused());
    RECT before{};
    ::GetWindowRect(FirstItemLabel(), &before);
    const int scoreBefore = game.Game().Score();
    TypeFirstLetter();
    PumpFor(500);
    RECT after{};
    ::GetWindowRect(FirstItemLabel(), &after);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(game.Game().Score(), scoreBefore);
    Command(ID_GAME_PAUSE);
    EXPECT_TRUE(PumpUntil(
        [&] {
            RECT now{};
            ::GetWindowRect(FirstItemLabel(), &now);
            return now.top > before.top;
        },
        3000));

    // Items land, one life each: after the third the game is over.
    for (int tick = 0; tick < 20000 && game.Game().Running(); ++tick)
        ::SendMessageW(window, WM_TIMER, kFallTimer, 0);
    ASSERT_FALSE(game.Game().Running());
    EXPECT_EQ(Item(IDC_LANDED), L"3");
    EXPECT_EQ(Item(IDC_START_BUTTON), L"Start Game");
    EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(window, IDC_GAME_OVER), GWL_STYLE) & WS_VISIBLE);
    const int finalScore = game.Game().Score();
    ASSERT_GT(finalScore, 0);

    // The first game on this machine takes place 1, its name box open with "Your Name".
    HWND scores = game.TopScoresWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(scores); }, 3000));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(WindowText(scores), L"Top Scores");
    HWND nameBox = ::GetDlgItem(scores, IDC_TOP_NAME_FIRST);
    EXPECT_EQ(WindowText(nameBox), L"Your Name");
    EXPECT_TRUE(::IsWindowEnabled(nameBox));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(scores, IDC_TOP_NAME_FIRST + 1)));
    EXPECT_EQ(WindowText(::GetDlgItem(scores, IDC_TOP_SCORE_FIRST)), std::to_wstring(finalScore));
    ASSERT_TRUE(PumpUntil(
        [&] {
            ::SetForegroundWindow(scores);
            return ::GetFocus() == nameBox;
        },
        3000));
    wintest::TypeKeys("ANN");
    ASSERT_TRUE(PumpUntil([&] { return WindowText(nameBox) == L"ann"; }, 3000));
    EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(scores), "game-top-scores.bmp"));

    RECT ok{};
    ::GetWindowRect(::GetDlgItem(scores, IDOK), &ok);
    wintest::SendClick({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(window); }, 3000));
    EXPECT_FALSE(::IsWindowVisible(scores));
    EXPECT_FALSE(::IsWindowEnabled(nameBox));
    EXPECT_EQ(ReadRegistryText(L"Top Player-1"), L"ann");
    EXPECT_EQ(ReadRegistryText(L"Top Score-1"), std::to_wstring(finalScore));
    EXPECT_EQ(ReadRegistryText(L"Top Player-2"), L"");
    EXPECT_EQ(ReadRegistryText(L"Top Score-5"), L"0");
    // Stored as text with its terminating NUL.
    DWORD type = 0, bytes = 0;
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, "SOFTWARE\\Vantorel\\Glyphwell Game",
                             "Top Player-1", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(bytes, 4u);
}

// The menu's table shows what the registry holds: text, a number stored as REG_DWORD, and
// empty places for values that are missing. Cancel brings the main window back.
TEST_F(GameWindowTest, TopScoresShowsTheStoredTable) {
    const auto write = [](const wchar_t* name, const wchar_t* text) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kGameRegistryKey, name, REG_SZ, text,
                          static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
    };
    write(L"Top Player-1", L"Bea");
    write(L"Top Score-1", L"120");
    const DWORD seven = 7;
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kGameRegistryKey, L"Top Score-2", REG_DWORD, &seven,
                      sizeof(seven));

    Command(ID_GAME_TOP_SCORES);
    HWND scores = game.TopScoresWindow();
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(scores); }, 3000));
    EXPECT_FALSE(::IsWindowVisible(window));
    const wchar_t* names[] = {L"Bea", L"", L"", L"", L""};
    const wchar_t* points[] = {L"120", L"7", L"0", L"0", L"0"};
    for (int i = 0; i < gw::kTopScorePlaces; ++i) {
        EXPECT_EQ(WindowText(::GetDlgItem(scores, IDC_TOP_NAME_FIRST + i)), names[i]) << i;
        EXPECT_EQ(WindowText(::GetDlgItem(scores, IDC_TOP_SCORE_FIRST + i)), points[i]) << i;
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(scores, IDC_TOP_NAME_FIRST + i)));
    }
    ::SendMessageW(scores, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsWindowVisible(scores));
    EXPECT_EQ(ReadRegistryText(L"Top Player-2"), L"<none>") << "Cancel writes nothing";

    Command(ID_GAME_START);
    EXPECT_TRUE((::GetMenuState(::GetMenu(window), ID_GAME_TOP_SCORES, MF_BYCOMMAND) & MF_GRAYED) !=
                0);
    Command(ID_GAME_TOP_SCORES);
    EXPECT_FALSE(::IsWindowVisible(scores)) << "no table while a game runs";
}

// The window moved to monitors of 150 %, 200 % and 100 % scaling while a game runs. Every
// picture, row and font scales with the DPI the field's twips are converted at, the panel lies
// inside the client area beside the field, and no two controls overlap. The field has a fixed
// size in inches: where it would not fit the work area at the monitor's DPI it is drawn at the
// largest DPI that fits.
TEST_F(GameWindowTest, OnAMonitorOfAnotherDpiTheWindowIsLaidOutAgainAtThatScale) {
    Command(ID_GAME_START);
    ASSERT_NE(FirstItemLabel(), nullptr);
    const gw::GameField field;
    for (const int monitorDpi : {144, 192, 96}) {
        SCOPED_TRACE("monitor DPI " + std::to_string(monitorDpi));
        RECT place{};
        ::GetWindowRect(window, &place);
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(monitorDpi, monitorDpi),
                       reinterpret_cast<LPARAM>(&place));
        const int dpi = game.Dpi();
        const gw::DisplayScale scale{dpi};

        RECT windowRect{};
        ::GetWindowRect(window, &windowRect);
        const RECT work = WorkAreaAt(windowRect);
        RECT within{};
        ::IntersectRect(&within, &windowRect, &work);
        EXPECT_TRUE(::EqualRect(&within, &windowRect)) << "the window lies in the work area";
        if (monitorDpi <= 144) {
            EXPECT_EQ(dpi, monitorDpi);
        } else {
            EXPECT_LE(dpi, monitorDpi);
            if (dpi < monitorDpi) {
                EXPECT_TRUE(windowRect.bottom - windowRect.top > work.bottom - work.top - 8 ||
                            windowRect.right - windowRect.left > work.right - work.left - 8)
                    << "drawn at " << dpi << " DPI though a larger size fits";
            }
        }

        RECT client{};
        ::GetClientRect(window, &client);
        const RECT fieldRect = game.FieldRect();
        EXPECT_EQ(fieldRect.right - fieldRect.left, gw::TwipsToPixels(field.width, dpi));
        EXPECT_EQ(fieldRect.bottom - fieldRect.top,
                  gw::TwipsToPixels(field.height + gw::kItemHeightTwips, dpi));
        EXPECT_EQ(fieldRect.left, scale.Pixels(8));
        EXPECT_EQ(client.right, fieldRect.right + 2 * scale.Pixels(8) + scale.Pixels(150));
        EXPECT_EQ(client.bottom, fieldRect.bottom + scale.Pixels(8));

        // The panel: beside the field, inside the client area, the texts in their rows.
        std::vector<std::pair<int, RECT>> panel;
        for (const int id :
             {IDC_HEART_FIRST, IDC_HEART_FIRST + 1, IDC_HEART_FIRST + 2, IDC_SCORE_CAPTION,
              IDC_SCORE, IDC_LAST_KEY, IDC_LANDED, IDC_START_BUTTON}) {
            SCOPED_TRACE("control " + std::to_string(id));
            const RECT at = ChildRect(id);
            EXPECT_GE(at.left, fieldRect.right + scale.Pixels(8));
            EXPECT_GE(at.top, 0);
            EXPECT_LE(at.right, client.right);
            EXPECT_LE(at.bottom, client.bottom);
            for (const auto& [other, otherAt] : panel) {
                RECT overlap{};
                EXPECT_FALSE(::IntersectRect(&overlap, &at, &otherAt)) << "overlaps " << other;
            }
            panel.emplace_back(id, at);
        }
        for (int i = 0; i < gw::kLives; ++i) {
            const RECT heart = ChildRect(IDC_HEART_FIRST + i);
            EXPECT_EQ(heart.right - heart.left, scale.Pixels(kHeartSize.cx)) << i;
            EXPECT_EQ(heart.bottom - heart.top, scale.Pixels(kHeartSize.cy)) << i;
        }
        const RECT explosion = ChildRect(IDC_EXPLOSION);
        EXPECT_EQ(explosion.right - explosion.left, scale.Pixels(kExplosionSize.cx));
        EXPECT_EQ(explosion.bottom - explosion.top, scale.Pixels(kExplosionSize.cy));
        EXPECT_TRUE(TextFits(::GetDlgItem(window, IDC_SCORE), L"88888"));
        EXPECT_TRUE(TextFits(::GetDlgItem(window, IDC_LAST_KEY), L"0 49 1"));
        EXPECT_TRUE(TextFits(::GetDlgItem(window, IDC_START_BUTTON), L"Start Game"));
        EXPECT_TRUE(TextFits(::GetDlgItem(window, IDC_GAME_OVER), L"Game Over"));

        // The falling item and the Game Over frame are inside the field.
        for (HWND inField : {FirstItemLabel(), ::GetDlgItem(window, IDC_GAME_OVER_FRAME)}) {
            RECT at{};
            ::GetWindowRect(inField, &at);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&at), 2);
            RECT inside{};
            ::IntersectRect(&inside, &at, &fieldRect);
            EXPECT_TRUE(::EqualRect(&inside, &at));
        }
        EXPECT_TRUE(TextFits(FirstItemLabel(), L"m"));
        if (monitorDpi == 144) {
            PumpFor(300); // let it paint
            EXPECT_TRUE(wintest::WriteBmp(wintest::CaptureWindow(window), "game-144dpi.bmp"));
        }
    }
}

// A game ended at 0 points is no result: the game stays on screen, the table is not offered,
// even while places are empty.
TEST_F(GameWindowTest, AGameEndedAtZeroPointsKeepsTheGameOnScreen) {
    Command(ID_GAME_START);
    ASSERT_TRUE(game.Game().Running());
    Command(ID_GAME_START); // "End Game" at once
    ASSERT_FALSE(game.Game().Running());
    EXPECT_EQ(game.Game().Score(), 0);
    PumpFor(300);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsWindowVisible(game.TopScoresWindow()));
    EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(window, IDC_GAME_OVER), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(ReadRegistryText(L"Top Score-1"), L"<none>");
}

struct ProgramWindows {
    const std::wstring* program;
    std::vector<HWND> windows;
};

// Collects a visible top-level window of another process whose program is the one looked for.
BOOL CALLBACK CollectProgramWindow(HWND window, LPARAM context) {
    auto& found = *reinterpret_cast<ProgramWindows*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (!::IsWindowVisible(window) || process == ::GetCurrentProcessId())
        return TRUE;
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (handle && ::QueryFullProcessImageNameW(handle, 0, image, &size) &&
        ::lstrcmpiW(image, found.program->c_str()) == 0)
        found.windows.push_back(window);
    if (handle)
        ::CloseHandle(handle);
    return TRUE;
}

// The top-level windows of other processes whose program is the system's information program.
std::vector<HWND> InformationProgramWindows(const std::wstring& program) {
    ProgramWindows found{&program, {}};
    ::EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// "System Info..." in the About window opens the system's information program; where the
// system has none the button is not shown.
TEST_F(GameWindowTest, SystemInfoOpensTheSystemsInformationProgram) {
    const std::wstring program = SystemInformationProgram();
    ASSERT_FALSE(program.empty()) << "the system folder holds msinfo32.exe";
    ASSERT_TRUE(InformationProgramWindows(program).empty());

    // The About window is modal: it is driven from another thread while this one runs it.
    bool buttonShown = false;
    HWND opened = nullptr;
    std::atomic<bool> done{false};
    std::thread user([&] {
        HWND about = nullptr;
        wintest::WaitUntil(
            [&] {
                about = ::FindWindowW(nullptr, L"About Glyphwell Game");
                return about && ::IsWindowVisible(about);
            },
            5000);
        if (about) {
            HWND button = ::GetDlgItem(about, IDC_SYSTEM_INFO);
            buttonShown = ::IsWindowVisible(button) != FALSE;
            ::PostMessageW(about, WM_COMMAND, MAKEWPARAM(IDC_SYSTEM_INFO, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            wintest::WaitUntil(
                [&] {
                    const std::vector<HWND> windows = InformationProgramWindows(program);
                    opened = windows.empty() ? nullptr : windows.front();
                    return opened != nullptr;
                },
                10000);
            ::PostMessageW(about, WM_COMMAND, IDOK, 0);
        }
        done = true;
    });
    ::PostMessageW(window, WM_COMMAND, ID_HELP_ABOUT, 0);
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 20000));
    user.join();
    EXPECT_TRUE(buttonShown);
    EXPECT_NE(opened, nullptr) << "no window of " << std::string(program.begin(), program.end());
    if (opened) {
        // The program the test had opened is ended by its id.
        DWORD process = 0;
        ::GetWindowThreadProcessId(opened, &process);
        if (HANDLE handle = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process)) {
            ::TerminateProcess(handle, 0);
            ::WaitForSingleObject(handle, 5000);
            ::CloseHandle(handle);
        }
    }

    CGameAboutDlg without(window, L"");
    ASSERT_TRUE(without.Create());
    EXPECT_FALSE(::GetWindowLongW(without.GetDlgItem(IDC_SYSTEM_INFO), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(::GetWindowLongW(without.GetDlgItem(IDOK), GWL_STYLE) & WS_VISIBLE);
    without.DestroyWindow();
}

} // namespace
