#include "shell/win/MainFrame.h"

#include "framework/win/Dpi.h"
#include "framework/win/ShellOpen.h"
#include "framework/win/ThreadInput.h"
#include "framework/win/WideString.h"
#include "framework/win/Window.h"
#include "hook/HookRing.h"
#include "resources/resource.h"
#include "shell/ProgramLinks.h"
#include "shell/StartUp.h"
#include "shell/win/MainFrameSupport.h"
#include "shell/win/PracticeGame.h"

namespace {

constexpr UINT WM_GW_TRAY_NOTIFICATION = WM_USER + 5;
constexpr UINT WM_GW_HOOK_OVERFLOW = WM_USER + 6;
constexpr UINT_PTR kForegroundTimer = 1;
constexpr UINT_PTR kWindowEventsTimer = 2;
const wchar_t kTrayTip[] = L"Glyphwell Onscreen Keyboard";
const wchar_t kHelpFile[] = L"Glyphwell.chm";

bool IsTaskBar(HWND window) {
    wchar_t className[32] = {};
    return ::GetClassNameW(window, className, 32) > 0 && wcscmp(className, L"Shell_TrayWnd") == 0;
}

std::uintptr_t WindowNumber(HWND window) {
    return reinterpret_cast<std::uintptr_t>(window);
}

bool IsOwnProcessWindow(std::uintptr_t window) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &process);
    return process == ::GetCurrentProcessId();
}

gw::CharacterClass ClassifyCharacter(char16_t ch) {
    WORD type = 0;
    const wchar_t text = static_cast<wchar_t>(ch);
    if (!::GetStringTypeW(CT_CTYPE1, &text, 1, &type))
        return gw::CharacterClass::kOther;
    if (type & (C1_ALPHA | C1_DIGIT))
        return gw::CharacterClass::kLetterOrDigit;
    if (type & (C1_SPACE | C1_PUNCT | C1_BLANK))
        return gw::CharacterClass::kSpaceOrPunctuation;
    return gw::CharacterClass::kOther;
}

} // namespace

CMainFrame::CMainFrame(CMainFrameOwner& owner, const gw::KeyboardLayout& layout,
                       gw::KeyGeometry& geometry, CGWMainEngine& engine)
    : owner_(owner), settings_(owner.Settings()), scale_{SystemDpi()},
      metrics_(ReadFrameMetrics(scale_.dpi)), sizeTable_(gw::NormalHeights(scale_)),
      engine_(engine), view_(owner.Settings(), layout, geometry, engine, *this),
      workArea_(ReadWorkArea()) {
    view_.SetScale(scale_);
    caret_.scale = scale_;
}

CMainFrame::~CMainFrame() {
    windowEvents_.Stop();
    tray_.Destroy();
    DestroyWindow();
}

bool CMainFrame::Create() {
    const std::wstring className = ToWide(gw::kMainFrameClassName);
    RegisterWindowClass(className.c_str(), 0, nullptr, nullptr, ProgramIcon(IDR_MAINFRAME, false));
    const gw::Size size = gw::WindowSizeForKeyboard(settings_.keyboardState, settings_.keyboardSize,
                                                    metrics_, sizeTable_);
    const gw::CornerPlacement place = gw::PlaceAtClosestCorner(workArea_, settings_);
    const int x = place.knownCorner ? place.topLeft.x : CW_USEDEFAULT;
    const int y = place.knownCorner ? place.topLeft.y : CW_USEDEFAULT;
    TrackForegroundWindow();
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    const std::wstring title = ToWide(gw::kMainWindowTitle);
    if (!CreateEx(kMainFrameExStyle, className.c_str(), title.c_str(), kMainFrameStyle, x, y,
                  size.width, size.height, nullptr, menu)) {
        if (menu)
            ::DestroyMenu(menu);
        return false;
    }
    windowEvents_.Start(GetSafeHwnd(), kWindowEventsTimer);
    // No window had the foreground a moment ago: the frame's timer looks again.
    if (!targetWindow_)
        TrackForegroundWindow();
    // Opened on a monitor of another DPI than the system's (a second monitor).
    const int dpi = WindowDpi(GetSafeHwnd());
    if (dpi != scale_.dpi) {
        RECT window{};
        ::GetWindowRect(GetSafeHwnd(), &window);
        ApplyScale(dpi, window);
    }
    return true;
}

void CMainFrame::ApplyScale(int dpi, const RECT& suggested) {
    scale_ = {dpi};
    metrics_ = ReadFrameMetrics(dpi);
    sizeTable_ = gw::NormalHeights(scale_);
    view_.SetScale(scale_);
    caret_.scale = scale_;
    const int state = static_cast<int>(gw::StateOrNormal(settings_.keyboardState));
    const int size = static_cast<int>(settings_.keyboardSize);
    const int settled = gw::SettleSize(view_.AvailableSizes(), state, size);
    if (settled != size) {
        settings_.keyboardSize = static_cast<std::uint32_t>(settled);
        owner_.SaveSettings();
    }
    view_.ReloadPictures();
    const gw::Size window = gw::WindowSizeForKeyboard(settings_.keyboardState,
                                                      settings_.keyboardSize, metrics_, sizeTable_);
    const gw::Point topLeft = gw::DockAfterScaleChange(ToPixelRect(suggested), window,
                                                       ToPixelRect(WorkAreaAt(suggested)));
    ::SetWindowPos(GetSafeHwnd(), nullptr, topLeft.x, topLeft.y, window.width, window.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutView();
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool CMainFrame::OnCreate() {
    ApplyTransparency(GetSafeHwnd(), settings_.transparency);
    if (!view_.Create(GetSafeHwnd(), IDW_KEYBOARD_VIEW, owner_.LanguagesFolder()))
        return false;
    LayOutView();
    macroWindow_.Create(owner_.Macros(), ProgramIcon(IDR_MAINFRAME, false));
    strip_.Create(ProgramIcon(IDR_MAINFRAME, false),
                  [this](std::size_t index) { owner_.TakeSuggestion(index); });
    if (settings_.minimizeToTray) {
        tray_.Create(GetSafeHwnd(), WM_GW_TRAY_NOTIFICATION, kTrayTip, IDR_MAINFRAME,
                     IDR_TRAY_MENU);
        tray_.SetMainWindow(GetSafeHwnd());
        tray_.SetMenuDefaultItem(0, true);
    }
    owner_.RegisterMacroHotKey(GetSafeHwnd());
    return true;
}

// --- frame operations -----------------------------------------------------------------------

void CMainFrame::ResizeForKeyboard(int pixelSize) {
    // During a drag of the border the drag itself sizes the window.
    if (inSizeMove_ || !GetSafeHwnd())
        return;
    const gw::Size size = gw::WindowSizeForPicture(settings_.keyboardState, pixelSize, metrics_);
    const gw::PixelRect before = WindowRectOf(GetSafeHwnd());
    ::SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, size.width, size.height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const gw::PixelRect after = WindowRectOf(GetSafeHwnd());
    if (!(after == before))
        MoveTo(gw::KeepInsideWorkArea(after, workArea_));
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CMainFrame::SelectKeyboardSize(int size) {
    // The menu offers only the sizes the current state can show.
    if (gw::IsSizeAvailable(view_.AvailableSizes(), static_cast<int>(settings_.keyboardState),
                            size))
        view_.SelectSize(size);
}

void CMainFrame::SetTransparency(std::uint32_t transparency) {
    settings_.transparency = transparency;
    owner_.SaveSettings();
    ApplyTransparency(GetSafeHwnd(), transparency);
}

void CMainFrame::PlaceAtClosestCorner() {
    MoveTo(gw::PlaceAtClosestCorner(workArea_, settings_).topLeft);
}

void CMainFrame::MoveTo(gw::Point topLeft) {
    ::SetWindowPos(GetSafeHwnd(), nullptr, topLeft.x, topLeft.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

gw::FrameMargins CMainFrame::FrameMargins() const {
    return gw::MainFrameMargins(metrics_);
}

gw::Size CMainFrame::ClientSize() const {
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    return {client.right, client.bottom};
}

// The view fills the client area, or the given size during a drag of the border.
void CMainFrame::LayOutView(int width, int height) {
    if (!view_.GetSafeHwnd())
        return;
    const gw::Size client = ClientSize();
    ::SetWindowPos(view_.GetSafeHwnd(), nullptr, 0, 0, width < 0 ? client.width : width,
                   height < 0 ? client.height : height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::PlaceMacroWindowOverMenuBar() {
    if (!macroWindow_.GetSafeHwnd())
        return;
    const gw::PixelRect over = gw::MacroWindowOverMenuBar(WindowRectOf(GetSafeHwnd()), metrics_);
    ::SetWindowPos(macroWindow_.GetSafeHwnd(), nullptr, over.left, over.top, over.right - over.left,
                   over.bottom - over.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainFrame::ShowSuggestions(const std::vector<gw::Suggestion>& suggestions) {
    if (strip_.SetSuggestions(suggestions))
        UpdateSuggestionStrip();
}

void CMainFrame::UpdateSuggestionStrip() {
    if (!strip_.GetSafeHwnd())
        return;
    const bool shown = settings_.suggestionStrip && !strip_.Suggestions().empty() &&
                       static_cast<int>(settings_.keyboardSize) >= gw::kSmallestSuggestionSize &&
                       ::IsWindowVisible(GetSafeHwnd()) && !IsMinimized();
    if (!shown) {
        if (::IsWindowVisible(strip_.GetSafeHwnd()))
            ::ShowWindow(strip_.GetSafeHwnd(), SW_HIDE);
        return;
    }
    const int height =
        scale_.Pixels(gw::SuggestionStripHeight(static_cast<int>(settings_.keyboardSize)));
    const gw::PixelRect at =
        gw::SuggestionStripPlace(WindowRectOf(GetSafeHwnd()), workArea_, height,
                                 settings_.followCaret && caret_.followEngaged);
    ::SetWindowPos(strip_.GetSafeHwnd(), HWND_TOP, at.left, at.top, at.right - at.left,
                   at.bottom - at.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CMainFrame::RestartIdleTimer() {
    if (engineReady_)
        engine_.RestartIdleTimer();
}

void CMainFrame::OnMacroMatchChanged(bool matchShown) {
    matchShown_ = matchShown;
    ::InvalidateRect(view_.GetSafeHwnd(), nullptr, FALSE);
    const gw::MacroMatchDisplay display =
        gw::MacroMatchDisplayFor(matchShown, IsMinimized(), settings_.minimizeToTray);
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (display.window == gw::MacroWindowAction::kShowOnTop) {
        ::SetWindowPos(macroWindow_.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, flags | SWP_SHOWWINDOW);
        ::InvalidateRect(macroWindow_.GetSafeHwnd(), nullptr, TRUE);
    } else if (display.window == gw::MacroWindowAction::kHideAndRaiseFrame) {
        ::ShowWindow(macroWindow_.GetSafeHwnd(), SW_HIDE);
        ::SetWindowPos(GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, flags);
    }
    if (display.trayIcon != 0)
        tray_.SetIcon(display.trayIcon);
    if (display.smallIcon != 0)
        ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_SMALL,
                       reinterpret_cast<LPARAM>(ProgramIcon(display.smallIcon, true)));
}

// --- target tracking and caret following ---------------------------------------------------

void CMainFrame::TrackForegroundWindow() {
    HWND foreground = ::GetForegroundWindow();
    if (!foreground) {
        // Before the window exists there is no timer; the next hook event tracks again.
        if (GetSafeHwnd() && foregroundLooks_.Start())
            ::SetTimer(GetSafeHwnd(), kForegroundTimer, gw::kForegroundLookMs, nullptr);
        return;
    }
    if (foregroundLooks_.Found())
        ::KillTimer(GetSafeHwnd(), kForegroundTimer);
    TrackTarget(foreground);
}

void CMainFrame::OnForegroundTimer() {
    HWND foreground = ::GetForegroundWindow();
    if (foregroundLooks_.Looked(foreground != nullptr))
        ::KillTimer(GetSafeHwnd(), kForegroundTimer);
    if (foreground)
        TrackTarget(foreground);
}

void CMainFrame::TrackTarget(HWND foreground) {
    const HWND focusBefore = view_.FocusedWindow();
    const HWND targetBefore = targetWindow_;
    // The keyboard's own windows and the task bar are never typed into.
    // (The window tracked already passed that test: its class is not asked for again, a round
    // trip to the window server for every click and mouse move elsewhere.)
    if (foreground == GetSafeHwnd() || foreground == macroWindow_.GetSafeHwnd() ||
        (foreground != targetWindow_ && IsTaskBar(foreground)))
        return;
    targetWindow_ = foreground;

    const DWORD thread = ::GetWindowThreadProcessId(foreground, nullptr);
    if (thread == ::GetCurrentThreadId())
        return;
    HWND focus = nullptr;
    if (!FocusOfThread(thread, focus))
        return;
    if (focus) {
        view_.SetFocusedWindow(focus, thread);
        if (focus != view_.GetSafeHwnd())
            targetControl_ = focus;
    } else {
        view_.SetFocusedWindow(nullptr, 0);
    }
    // No combination joins characters typed on either side of a change of focus.
    if (targetWindow_ != targetBefore || view_.FocusedWindow() != focusBefore)
        engine_.Engine().ClearHistory();
    if (view_.FocusedWindow() != focusBefore)
        caretLookup_.FocusChanged();
    WatchCaret(
        caretWatch_.FocusTracked(WindowNumber(view_.FocusedWindow()), view_.FocusedWindowThread()));
}

void CMainFrame::OnHookEvent(const gw::HookEvent& event) {
    HWND window = static_cast<HWND>(gw::HandleFromShared(event.window));
    WatchCaret(caretWatch_.HookRecord(WindowNumber(window)));
    const bool keyGivesCharacter = event.message == gw::hookmsg::kKeyUp &&
                                   ::MapVirtualKeyW(event.wParam, MAPVK_VK_TO_CHAR) != 0;
    const gw::HookEventSteps steps = caret_.PlanEvent(
        event.message, event.wParam, settings_.followCaret, keyGivesCharacter, ClassifyCharacter);
    // The event's window was seen to exist as the event was handed out.
    if (steps.trackForeground)
        TrackForegroundWindow();
    if (steps.minimize)
        ::SendMessageW(GetSafeHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (steps.clickStep &&
        (event.message != gw::hookmsg::kSetCursor || gw::SetCursorIsClick(event.lParam)))
        ClickStep(window);
    if (steps.caretStep)
        CaretStep(window, event);
}

void CMainFrame::ClickStep(HWND eventWindow) {
    // A click elsewhere moves the caret: what was typed before is no longer next to it.
    if (eventWindow != view_.GetSafeHwnd() && eventWindow != GetSafeHwnd())
        engine_.Engine().ClearHistory();
    // The typed key is no longer where the caret is.
    if (eventWindow == targetControl_)
        owner_.Macros().ResetMatch();
}

void CMainFrame::CaretStep(HWND eventWindow, const gw::HookEvent& event) {
    if (!gw::CaretFollowing::CarriesCaret({event.caretX, event.caretY})) {
        // The record tells no caret: none in the recording thread (a window without a system
        // caret, or one of a thread of its own). The focused window's is asked for, only while
        // following uses it.
        if (settings_.followCaret && eventWindow == view_.FocusedWindow())
            CaretStepFromLookup();
        return; // nothing changes; spares the window's position from the window server
    }
    POINT origin{0, 0};
    ::ClientToScreen(eventWindow, &origin);
    CaretStepAt({event.caretX, event.caretY}, {origin.x, origin.y});
}

void CMainFrame::CaretStepFromLookup() {
    HWND focus = view_.FocusedWindow();
    if (!focus || focus == view_.GetSafeHwnd())
        return;
    CWin32CaretLookup lookup(focus, view_.FocusedWindowThread());
    if (const std::optional<gw::CaretAt> caret = caretLookup_.Find(lookup))
        CaretStepAt(caret->client, caret->clientOrigin);
}

void CMainFrame::CaretStepAt(gw::Point client, gw::Point clientOrigin) {
    const std::optional<gw::PixelRect> to =
        caret_.CaretStep(client, clientOrigin, settings_.followCaret, IsMinimized(),
                         WindowRectOf(GetSafeHwnd()), workArea_);
    if (!to)
        return;
    followingMove_ = true;
    ::SetWindowPos(GetSafeHwnd(), nullptr, to->left, to->top, to->right - to->left,
                   to->bottom - to->top, SWP_NOZORDER | SWP_NOACTIVATE);
    followingMove_ = false;
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CMainFrame::ApplyFollowCaret() {
    if (caret_.Switch(settings_.followCaret))
        PlaceAtClosestCorner();
    WatchCaret(caretWatch_.SetEnabled(settings_.followCaret));
    UpdateSuggestionStrip(); // below the keyboard while it follows
}

void CMainFrame::WatchCaret(std::optional<std::uint32_t> thread) {
    if (thread)
        windowEvents_.WatchCaret(*thread);
}

void CMainFrame::OnWindowEvents() {
    const gw::WindowEventQueue::Pending pending = windowEvents_.Take();
    const gw::TrackedTarget tracked{WindowNumber(targetWindow_),
                                    WindowNumber(view_.FocusedWindow())};
    bool caretStep = false;
    if (pending.focus && gw::PlanWindowEvent(*pending.focus, tracked, IsOwnProcessWindow) ==
                             gw::WindowEventStep::kTrack) {
        TrackForegroundWindow();
        caretStep = true;
    }
    if (pending.caret && gw::PlanWindowEvent(*pending.caret, tracked, IsOwnProcessWindow) ==
                             gw::WindowEventStep::kCaretStep)
        caretStep = true;
    // The events tell no caret place: it is asked for, and only while following uses it.
    if (caretStep && settings_.followCaret)
        CaretStepFromLookup();
}

// --- commands -------------------------------------------------------------------------------

void CMainFrame::OnCommand(unsigned command) {
    if (const auto size = gw::KeyboardSizeForCommand(command)) {
        SelectKeyboardSize(static_cast<int>(*size));
        return;
    }
    if (const auto state = gw::KeyboardStateForCommand(command)) {
        if (*state == gw::kHorizontal)
            view_.SetKeyboardStateHorizontal();
        else if (*state == gw::kVertical)
            view_.SetKeyboardStateVertical();
        else
            view_.SetKeyboardStateNormal();
        return;
    }
    if (const auto transparency = gw::TransparencyForCommand(command)) {
        SetTransparency(*transparency);
        return;
    }
    switch (command) {
    case ID_OPTIONS_SETTINGS:
        owner_.RunSettingsDialog();
        break;
    case ID_OPTIONS_GAME:
        StartPracticeGame(GetSafeHwnd());
        break;
    case ID_HELP_FINDER:
        OpenWithShell(nullptr, kHelpFile);
        break;
    case ID_HELP_WEB_SITE:
        OpenWithShell(nullptr, ToWide(gw::kMakerWebSite));
        break;
    case ID_APP_ABOUT:
        owner_.RunAboutBox(GetSafeHwnd());
        break;
    case ID_TRAY_OPEN:
        ::SendMessageW(GetSafeHwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case ID_TRAY_EXIT:
        exitRequested_ = true;
        ::SendMessageW(GetSafeHwnd(), WM_CLOSE, 0, 0);
        break;
    case ID_OPTIONS_MACRO_SCRIBE:
    case ID_TRAY_MACRO_SCRIBE:
        owner_.OpenMacroScribe(0, u"");
        break;
    default:
        owner_.OnLanguageCommand(command);
        break;
    }
}

void CMainFrame::OnInitMenuPopup(HMENU menu) {
    if (menu == ::GetSubMenu(::GetMenu(GetSafeHwnd()), kLanguageMenuPosition)) {
        owner_.UpdateLanguageMenu(menu);
        return;
    }
    gw::MenuUpdateInput input;
    input.keyboardState = settings_.keyboardState;
    input.keyboardSize = settings_.keyboardSize;
    input.transparency = settings_.transparency;
    input.availableSizes = view_.AvailableSizes();
    for (int state = 0; state < gw::kStateCount; ++state) {
        if (engine_.Engine().IsStateAllowed(state))
            input.availableModes |= 1u << state;
    }
    UpdateMenuItems(menu, input);
}

// --- moving and sizing ----------------------------------------------------------------------

void CMainFrame::OnMove() {
    if (workAreaChanged_) {
        workAreaChanged_ = false;
        PlaceAtClosestCorner();
    }
    UpdateSuggestionStrip();
    if (IsMinimized())
        return;
    PlaceMacroWindowOverMenuBar();
    const gw::PixelRect work = ReadWorkArea();
    if (!(work == workArea_)) {
        workArea_ = work;
        PlaceAtClosestCorner();
        return;
    }
    // Following moves the window for a while; the place the user docked it at stays.
    if (followingMove_)
        return;
    gw::RecordClosestCorner(WindowRectOf(GetSafeHwnd()), workArea_, settings_);
    caret_.Dock(WindowRectOf(GetSafeHwnd()), settings_.followCaret);
}

void CMainFrame::OnSize(int width, int height) {
    if (settings_.minimizeToTray)
        tray_.SetIcon(gw::TrayIconFor(matchShown_, IsMinimized()));
    // Any change of size, a restore from the tray included, counts as use of the keyboard.
    RestartIdleTimer();
    if (!IsMinimized())
        ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_SMALL,
                       reinterpret_cast<LPARAM>(ProgramIcon(IDR_MAINFRAME, true)));
    UpdateSuggestionStrip();
    if (!inSizeMove_) {
        LayOutView();
        return;
    }
    const gw::BorderDragStep step =
        gw::BorderDragLayout({width, height}, settings_.keyboardState, metrics_, sizeTable_);
    if (step.stateChange) {
        if (step.state == gw::kHorizontal)
            view_.SetKeyboardStateHorizontal();
        else if (step.state == gw::kVertical)
            view_.SetKeyboardStateVertical();
        else
            view_.SetKeyboardStateNormal();
    }
    PlaceMacroWindowOverMenuBar();
    // The layout size is the picture's; the view's client edge lies around it.
    if (step.stateChange)
        LayOutView();
    else
        LayOutView(step.layout.width + 2 * metrics_.cxEdge,
                   step.layout.height + 2 * metrics_.cyEdge);
}

void CMainFrame::OnEnterSizeMove() {
    inSizeMove_ = true;
    const gw::PixelRect window = WindowRectOf(GetSafeHwnd());
    sizeAtEnterSizeMove_ = {window.right - window.left, window.bottom - window.top};
    settings_.keyboardSize = static_cast<std::uint32_t>(sizeTable_.size() - 1);
    view_.ReloadPictures();
}

void CMainFrame::OnExitSizeMove() {
    const gw::PixelRect window = WindowRectOf(GetSafeHwnd());
    // A move of the whole window keeps the place the user chose; a resize snaps to the edges.
    const bool resized =
        !(gw::Size{window.right - window.left, window.bottom - window.top} == sizeAtEnterSizeMove_);
    const int size =
        gw::SizeAfterBorderDrag(ClientSize(), settings_.keyboardState, metrics_, sizeTable_,
                                view_.AvailableSizes()[gw::StateOrNormal(settings_.keyboardState)]);
    settings_.keyboardSize = static_cast<std::uint32_t>(size);
    owner_.SaveSettings();
    inSizeMove_ = false;
    ResizeForKeyboard(gw::KeyboardPixelSize(settings_.keyboardSize, sizeTable_));
    view_.ReloadPictures();
    if (!resized)
        return;
    MoveTo(gw::SnapToWorkArea(WindowRectOf(GetSafeHwnd()), workArea_, scale_));
    if (const auto place = caret_.PlaceAfterResize())
        MoveTo(*place);
}

// --- closing --------------------------------------------------------------------------------

// True when the window really closes.
bool CMainFrame::OnClose() {
    if (gw::CloseActionFor(settings_.minimizeToTray, exitRequested_) ==
        gw::CloseAction::kMinimize) {
        ::SendMessageW(GetSafeHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return false;
    }
    ::UnregisterHotKey(GetSafeHwnd(), 0);
    return true;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate() ? 0 : -1;
    case WM_SETFOCUS:
        ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, 255, LWA_ALPHA);
        ::SetFocus(view_.GetSafeHwnd());
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MOVE: {
        const LRESULT result = Default(message, wParam, lParam);
        OnMove();
        return result;
    }
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ENTERSIZEMOVE:
        OnEnterSizeMove();
        return 0;
    case WM_EXITSIZEMOVE:
        OnExitSizeMove();
        return 0;
    case WM_GETMINMAXINFO:
        // The limits are for the user's drag of the border. The program's own sizes come from
        // the size table, and the narrowest of them (Vertical) is below the drag's minimum.
        if (inSizeMove_)
            SetTrackingLimits(*reinterpret_cast<MINMAXINFO*>(lParam), metrics_, sizeTable_);
        else
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {1, 1};
        return 0;
    case WM_DPICHANGED:
        ApplyScale(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DISPLAYCHANGE:
        workArea_ = ReadWorkArea();
        workAreaChanged_ = true;
        break;
    case WM_SETTINGCHANGE: {
        const LRESULT result = Default(message, wParam, lParam);
        // Only top-level windows hear of it; the engine re-reads the keyboard delay and speed.
        if (engineReady_)
            ::SendMessageW(engine_.GetSafeHwnd(), message, wParam, lParam);
        if (wParam == SPI_SETWORKAREA) {
            workArea_ = ReadWorkArea();
            workAreaChanged_ = true;
        }
        return result;
    }
    case WM_NCLBUTTONDOWN:
        ::SetForegroundWindow(GetSafeHwnd());
        RestartIdleTimer();
        break;
    case WM_MENUSELECT: {
        const LRESULT result = Default(message, wParam, lParam);
        RestartIdleTimer();
        return result;
    }
    case WM_SYSCOMMAND: {
        const LRESULT result = Default(message, wParam, lParam);
        if ((wParam & 0xFFF0) == SC_MINIMIZE && settings_.minimizeToTray)
            ::ShowWindow(GetSafeHwnd(), SW_HIDE);
        return result;
    }
    case WM_CLOSE:
        if (!OnClose())
            return 0;
        break;
    case WM_TIMER:
        if (wParam == kWindowEventsTimer) {
            ::KillTimer(GetSafeHwnd(), kWindowEventsTimer);
            OnWindowEvents();
            return 0;
        }
        if (wParam == kForegroundTimer) {
            OnForegroundTimer();
            return 0;
        }
        break;
    case WM_GW_HOOK_OVERFLOW:
        // The echo of a macro being typed may be lost with the emptied ring.
        owner_.Macros().StopSending();
        return 0;
    case WM_GW_REGISTER_HOT_KEY:
        owner_.RegisterMacroHotKey(GetSafeHwnd());
        return 0;
    case WM_HOTKEY:
        owner_.OnMacroHotKey(static_cast<int>(wParam), GetSafeHwnd());
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}
