#pragma once
// The keyboard's top-level window: always on top, never activated, layered, with a caption, a
// menu bar and a sizing border around the keyboard view. It sizes itself around the keyboard
// picture, remembers its place relative to the nearest corner of the work area, applies the
// transparency, carries the menu commands and minimizes to the tray.
#include "framework/win/Window.h"
#include "hook/HookEvent.h"
#include "keyboard/win/KeyboardView.h"
#include "macros/win/MacroContentDisplayWnd.h"
#include "macros/win/SuggestionStripWnd.h"
#include "shell/CaretFollowing.h"
#include "shell/MainFrameGeometry.h"
#include "shell/WindowEvents.h"
#include "shell/win/SystemTray.h"
#include "shell/win/WindowEvents.h"

#include <array>
#include <functional>

// What the frame needs from the application that owns it.
class CMainFrameOwner {
public:
    virtual ~CMainFrameOwner() = default;
    virtual gw::AppSettings& Settings() = 0;
    // Writes the whole set of settings.
    virtual void SaveSettings() = 0;
    // The full path of the "Languages" folder.
    virtual std::wstring LanguagesFolder() const = 0;
    // Runs the about box modally.
    virtual void RunAboutBox(HWND owner) = 0;
    // The commands of the languages (the Lang menu, the language's About item); false for any
    // other command.
    virtual bool OnLanguageCommand(unsigned command) = 0;
    // The Lang menu is about to open: its items are listed again from the installed languages.
    virtual void UpdateLanguageMenu(HMENU menu) = 0;
    // Runs the settings dialog modally.
    virtual void RunSettingsDialog() = 0;
    // The macro store: the frame shows its match, resets it on a click into the target and
    // stops its sending when the hook ring overflowed.
    virtual gw::MacroStore& Macros() = 0;
    // Hot key 0 of the window: registered again from the macro settings, and pressed.
    virtual void RegisterMacroHotKey(HWND window) = 0;
    virtual void OnMacroHotKey(int id, HWND window) = 0;
    // Opens Macro Scribe (with newKey set, the new macro dialog for the key).
    virtual void OpenMacroScribe(std::uint8_t newKey, const std::u16string& key) = 0;
    // The big circle switches the first extension's keyboard on or off.
    virtual void ExtensionKeyboardOn() = 0;
    virtual void ExtensionKeyboardOff() = 0;
    // A tap on the suggestion strip's suggestion of this index.
    virtual void TakeSuggestion(std::size_t) {}
};

// Sent to the main frame after Macro Scribe saved: register the macro hot key again.
constexpr UINT WM_GW_REGISTER_HOT_KEY = WM_USER + 50;

// Positions of the menu bar's menus.
constexpr int kLanguageMenuPosition = 1;
constexpr int kHelpMenuPosition = 2;

class CMainFrame : public CWnd, public CHookEventListener, private CKeyboardViewHost {
public:
    CMainFrame(CMainFrameOwner& owner, const gw::KeyboardLayout& layout, gw::KeyGeometry& geometry,
               CGWMainEngine& engine);
    ~CMainFrame() override;

    // Creates the frame hidden, with its view, macro content window and tray icon. False when
    // the window or its view cannot be created.
    bool Create();

    CKeyboardView& View() { return view_; }
    CSystemTray& Tray() { return tray_; }
    // The engine's window exists: the frame's commands may restart its idle timer.
    void SetEngineReady() { engineReady_ = true; }

    // Frame operations the keyboard view and the menu use.
    void ResizeForKeyboard(int pixelSize) override;
    void SelectKeyboardSize(int size);
    void SetTransparency(std::uint32_t transparency);
    void PlaceAtClosestCorner();

    // The macro store's match shown state changed.
    void OnMacroMatchChanged(bool matchShown);
    // The suggestions for the word being typed changed.
    void ShowSuggestions(const std::vector<gw::Suggestion>& suggestions);
    // Shows the strip over the keyboard, or hides it: it is shown while it has suggestions, the
    // setting is on, the keyboard is shown and of a size that has it.
    void UpdateSuggestionStrip();
    CSuggestionStripWnd& SuggestionStrip() { return strip_; }
    // Hook events from other programs: the target follows the focus, the keyboard the caret.
    void OnHookEvent(const gw::HookEvent& event) override;
    // Records the foreground window of another program as the target, and the window that has
    // the focus in it, for the keyboard view and the keystroke output. When no window has the
    // foreground, the frame's timer looks again a few times (gw::ForegroundLooks).
    void TrackForegroundWindow();
    // Following starts or ends as "FollowCaret" now says; ended, the keyboard goes back to its
    // docked place.
    void ApplyFollowCaret();
    HWND TargetControl() const { return targetControl_; }
    HWND TargetWindow() const override { return targetWindow_; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // CKeyboardViewHost
    void RelayoutForState() override { LayOutView(); }
    bool IsMinimized() const override { return ::IsIconic(GetSafeHwnd()) != FALSE; }
    gw::FrameMargins FrameMargins() const override;
    void SaveSettings() override { owner_.SaveSettings(); }
    void ExtensionKeyboardOn() override { owner_.ExtensionKeyboardOn(); }
    void ExtensionKeyboardOff() override { owner_.ExtensionKeyboardOff(); }

    bool OnCreate();
    void OnCommand(unsigned command);
    void OnInitMenuPopup(HMENU menu);
    void OnMove();
    void OnSize(int width, int height);
    void OnEnterSizeMove();
    void OnExitSizeMove();
    bool OnClose();
    void RestartIdleTimer();
    void LayOutView(int width = -1, int height = -1);
    void PlaceMacroWindowOverMenuBar();
    void MoveTo(gw::Point topLeft);
    void OnForegroundTimer();
    void TrackTarget(HWND foreground);
    void ClickStep(HWND eventWindow);
    void CaretStep(HWND eventWindow, const gw::HookEvent& event);
    void CaretStepAt(gw::Point client, gw::Point clientOrigin);
    // The focused window's caret, where the event that calls for a caret step told none.
    void CaretStepFromLookup();
    // The system's window events gathered since the last time: for the programs no hook copy
    // tells of.
    void OnWindowEvents();
    void WatchCaret(std::optional<std::uint32_t> thread);
    gw::Size ClientSize() const;
    // The window is on a monitor of this DPI now: it lays itself out again for it, docked at
    // the corner of that monitor nearest to the rectangle the system suggests.
    void ApplyScale(int dpi, const RECT& suggested);

    CMainFrameOwner& owner_;
    gw::AppSettings& settings_;
    // The DPI of the monitor the window is on, the system metrics and the keyboard's pixel
    // sizes at that DPI.
    gw::DisplayScale scale_;
    gw::FrameMetrics metrics_;
    std::array<int, gw::kSizeCount> sizeTable_{};
    CGWMainEngine& engine_;
    CKeyboardView view_;
    CMacroContentDisplayWnd macroWindow_;
    CSuggestionStripWnd strip_;
    CSystemTray tray_;

    gw::PixelRect workArea_;
    bool workAreaChanged_ = false;
    bool inSizeMove_ = false;
    gw::Size sizeAtEnterSizeMove_;
    bool exitRequested_ = false;
    bool engineReady_ = false;
    bool matchShown_ = false;
    // The top-level window of another program that last had the foreground, and the window in
    // it that had the focus.
    HWND targetWindow_ = nullptr;
    HWND targetControl_ = nullptr;
    gw::ForegroundLooks foregroundLooks_;
    gw::CaretFollowing caret_;
    CWindowEvents windowEvents_;
    gw::CaretWatch caretWatch_;
    gw::CaretLookup caretLookup_;
    // The caret step is moving the window.
    bool followingMove_ = false;
};
