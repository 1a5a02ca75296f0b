#include "shell/win/KeyboardApp.h"

#include "framework/win/WaitCursor.h"
#include "framework/win/WideString.h"
#include "languages/win/LanguageMenu.h"
#include "languages/win/SaxKeyboardReader.h"
#include "resources/resource.h"
#include "shell/StartUp.h"
#include "shell/win/AboutDlg.h"
#include "shell/win/MainFrameSupport.h"
#include "shell/win/MoreLanguagesDlg.h"
#include "shell/win/RegistrySettings.h"
#include "shell/win/SplashScreen.h"
#include "shell/win/StartUpSteps.h"

#include <ole2.h>
#include <shellapi.h>

#include <utility>

namespace {

// The tray icon's tip once the helper failed.
const wchar_t kHookHelperFailedTip[] =
    L"Glyphwell Onscreen Keyboard: 32-bit programs are not watched (the hook helper could not "
    L"start)";

} // namespace

CKeyboardApp::CKeyboardApp()
    : combines_(gw::BuiltInCombineList().begin(), gw::BuiltInCombineList().end()),
      engine_(layout_, geometry_, combines_) {
    RegistrySettingsStore store;
    // The macro values name the macro file; the settings read them once more.
    gw::LoadMacroSettings(store, macroSettings_);
    macros_.LoadMacros();
    macros_.SetOutput(&engine_.Engine().Keystrokes(), &engine_.Engine().Keys());
    engine_.Engine().SetMacroStore(&macros_);
    gw::EngineSettings engineSettings = engine_.Engine().Settings();
    gw::LoadSettings(store, settings_, engineSettings, macroSettings_);
    engine_.Engine().ApplySettings(engineSettings, settings_.circleAreaRatio);
    languages_.ScanLanguages(FromWide(LanguagesFolder()));
    suggestions_.LoadLearned();
}

CKeyboardApp::~CKeyboardApp() {
    SaveSettings();
}

void CKeyboardApp::SaveSettings() {
    RegistrySettingsStore store;
    const std::lock_guard<std::mutex> lock(macroSettingsLock_);
    gw::SaveSettings(store, settings_, engine_.Engine().Settings(), macroSettings_);
}

std::wstring CKeyboardApp::LanguagesFolder() const {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH)
        return L"Languages";
    return std::wstring(folder) + L"\\Languages";
}

void CKeyboardApp::RunAboutBox(HWND owner) {
    CAboutDlg about(owner);
    about.DoModal();
}

// --- settings dialog --------------------------------------------------------------------------

void CKeyboardApp::RunSettingsDialog() {
    const bool followedCaret = settings_.followCaret;
    COptionsDlg dialog(*this);
    dialog.DoModal();
    if (frame_ && settings_.followCaret != followedCaret)
        ApplyFollowCaret();
    if (frame_)
        frame_->UpdateSuggestionStrip();
}

void CKeyboardApp::OnHookHelperFailed() {
    // Told in the tray icon's tip, once. Not in a balloon: it would lie over the keyboard docked
    // in the corner by the tray and take the taps meant for its keys.
    targetProcesses_.SetOtherBitnessReported(false);
    if (std::exchange(helperFailureTold_, true) || !frame_)
        return;
    frame_->Tray().SetTip(kHookHelperFailedTip);
}

void CKeyboardApp::ApplyFollowCaret() {
    // The hook library's copies record the caret only while it is followed.
    SharedArea().SetWantsCaret(settings_.followCaret);
    ApplyClicksWake();
    frame_->ApplyFollowCaret();
}

void CKeyboardApp::ApplyClicksWake() {
    // A click or scroll in another program wakes the keyboard only while something it shows
    // follows it: the caret, the macro match or the suggestions (gone with a click in the
    // target) or the password sign (a click may leave the field). Otherwise it is handed out
    // with the next waking record, or before the keyboard's own next button or hot key acts.
    const bool suggesting = settings_.suggestionStrip && !suggestions_.Current().empty();
    SharedArea().SetClicksWake(settings_.followCaret || macros_.MatchShown() || suggesting ||
                               typingPaused_);
}

const gw::EngineSettings& CKeyboardApp::EngineSettings() const {
    return engine_.Engine().Settings();
}

void CKeyboardApp::ApplyEngineSettings(const gw::EngineSettings& settings) {
    engine_.Engine().ApplySettings(settings, settings_.circleAreaRatio);
}

// --- macros ---------------------------------------------------------------------------------

void CKeyboardApp::OnMacroMatchChanged() {
    ApplyClicksWake();
    if (frame_)
        frame_->OnMacroMatchChanged(macros_.MatchShown());
}

bool CKeyboardApp::TargetTakesKeysOnly() {
    return frame_ && CWin32TargetProcess::IsConsole(frame_->TargetWindow());
}

void CKeyboardApp::OpenMacroScribe(std::uint8_t newKey, const std::u16string& key) {
    macroScribe_.Open(newKey, key);
}

gw::MacroSettings CKeyboardApp::MacroSettings() {
    const std::lock_guard<std::mutex> lock(macroSettingsLock_);
    return macroSettings_;
}

void CKeyboardApp::ChangeMacroSettings(const std::function<void(gw::MacroSettings&)>& change,
                                       bool save) {
    const std::lock_guard<std::mutex> lock(macroSettingsLock_);
    change(macroSettings_);
    if (save) {
        RegistrySettingsStore store;
        gw::SaveMacroSettings(store, macroSettings_);
    }
}

void CKeyboardApp::MacroHotKeyChanged() {
    if (mainWindow)
        ::SendMessageW(mainWindow, WM_GW_REGISTER_HOT_KEY, 0, 0);
}

void CKeyboardApp::RegisterMacroHotKey(HWND window) {
    ::UnregisterHotKey(window, 0);
    const gw::MacroSettings settings = MacroSettings();
    if (settings.hotKeyVk == 0)
        return;
    const std::uint16_t flags = settings.hotKeyModifiers;
    UINT modifiers = 0;
    if (flags & gw::hotkey::kShift)
        modifiers |= MOD_SHIFT;
    if (flags & gw::hotkey::kControl)
        modifiers |= MOD_CONTROL;
    if (flags & gw::hotkey::kAlt)
        modifiers |= MOD_ALT;
    // Another program may hold the combination: then the hot key simply never fires.
    ::RegisterHotKey(window, 0, modifiers, settings.hotKeyVk);
}

// The settings are read once, under their lock: Macro Scribe's thread changes them.
void CKeyboardApp::OnMacroHotKey(int id, HWND window) {
    if (id != 0)
        return;
    const gw::MacroSettings settings = MacroSettings();
    typingEcho_.Settle();
    if (macros_.OnMacroHotKey(id, settings.hotKeyModifiers))
        return;
    // Unused, the combination goes on to the program that has the focus.
    ::UnregisterHotKey(window, 0);
    macros_.PassOnHotKey(settings.hotKeyVk, settings.hotKeyModifiers);
    RegisterMacroHotKey(window);
}

// The typing before the tap has reached the store, so the word it completes (or the typed key
// a macro's recall erases) is the one shown.
void CKeyboardApp::TakeSuggestion(std::size_t index) {
    typingEcho_.Settle();
    suggestions_.Take(index);
}

// --- extensions -----------------------------------------------------------------------------

// The engine has set its extension-keyboard flag; the first extension's keyboard goes on.
void CKeyboardApp::ExtensionKeyboardOn() {
    extensions_.TurnOnKeyboard();
    engine_.Engine().extensionKeyboard = 1;
}

// The engine has cleared the flag; the view takes its normal cursor back afterwards.
void CKeyboardApp::ExtensionKeyboardOff() {
    extensions_.TurnOffKeyboard();
}

// --- languages ------------------------------------------------------------------------------

static_assert(ID_LANG_ENGLISH == gw::kLanguageEnglishCommand &&
              ID_LANG_FIRST_FOLDER == gw::kLanguageFirstCommand &&
              ID_LANG_LAST_FOLDER == gw::kLanguageFirstCommand + gw::kLanguageCommandCount - 1 &&
              ID_LANG_MORE == gw::kMoreLanguagesCommand &&
              ID_HELP_ABOUT_LANGUAGE == gw::kAboutLanguageCommand &&
              ID_APP_ABOUT == gw::kAboutProgramCommand);

void CKeyboardApp::SetLanguage(const std::u16string& name) {
    const WaitCursor wait;
    languages_.SetLanguage(name);
    settings_.language = languages_.GetLanguage();
    suggestions_.LoadWordList(LanguagesFolder(), settings_.language);
}

HMENU CKeyboardApp::MenuBarItem(int position) const {
    return frame_ ? ::GetSubMenu(::GetMenu(frame_->GetSafeHwnd()), position) : nullptr;
}

void CKeyboardApp::UpdateLanguageMenu(HMENU menu) {
    languages_.ScanLanguages(FromWide(LanguagesFolder()));
    FillLanguageMenu(menu, languages_);
}

bool CKeyboardApp::OnLanguageCommand(unsigned command) {
    HWND owner = frame_ ? frame_->GetSafeHwnd() : nullptr;
    if (const std::u16string name = languages_.LanguageForCommand(command); !name.empty()) {
        SetLanguage(name);
        return true;
    }
    if (command == gw::kMoreLanguagesCommand) {
        CMoreLanguagesDlg dialog(owner);
        dialog.DoModal();
        return true;
    }
    if (command == gw::kAboutLanguageCommand) {
        if (!languageLink_.empty())
            ::ShellExecuteW(owner, L"open", languageLink_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return true;
    }
    return false;
}

std::vector<std::u16string> CKeyboardApp::SubFolders(const std::u16string& folder) {
    return LanguageFolders(folder);
}

int CKeyboardApp::CompareNames(const std::u16string& a, const std::u16string& b) {
    return CompareNamesIgnoringCase(a, b);
}

gw::LanguagePort::ReadResult CKeyboardApp::ReadKeyboardFile(const std::u16string& path,
                                                            gw::KeyboardXmlHandler& handler) {
    return ReadKeyboardFileWithSax(path, handler);
}

void CKeyboardApp::ShowMessage(std::u16string_view text, std::u16string_view caption) {
    ::MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(), MB_OK);
}

void CKeyboardApp::AddLanguageAboutItem(std::u16string_view itemText, std::u16string_view link) {
    if (HMENU help = MenuBarItem(kHelpMenuPosition))
        ::AppendMenuW(help, MF_STRING, gw::kAboutLanguageCommand, ToWide(itemText).c_str());
    languageLink_ = ToWide(link);
}

void CKeyboardApp::RemoveLanguageAboutItem() {
    if (HMENU help = MenuBarItem(kHelpMenuPosition))
        ::DeleteMenu(help, gw::kAboutLanguageCommand, MF_BYCOMMAND);
}

void CKeyboardApp::RemoveProgramAboutItem() {
    if (HMENU help = MenuBarItem(kHelpMenuPosition))
        ::DeleteMenu(help, gw::kAboutProgramCommand, MF_BYCOMMAND);
}

void CKeyboardApp::AppendProgramAboutItem() {
    if (HMENU help = MenuBarItem(kHelpMenuPosition))
        ::AppendMenuW(help, MF_STRING, gw::kAboutProgramCommand, L"&About Glyphwell...");
}

// The view draws the language's characters (and finds its picture files by its name).
void CKeyboardApp::ReloadPictures() {
    settings_.language = languages_.GetLanguage();
    if (frame_)
        frame_->View().RedrawLayout();
}

// Another instance runs: it comes to the front and this one ends.
bool CKeyboardApp::ClaimSingleInstance() {
    if (instance_.Claim())
        return true;
    RestoreRunningInstance();
    return false;
}

bool CKeyboardApp::StartOle() {
    oleStarted_ = SUCCEEDED(::OleInitialize(nullptr));
    if (!oleStarted_) {
        const std::wstring text = ToWide(gw::kOleFailedText);
        const std::wstring caption = ToWide(gw::kMainWindowTitle);
        ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
    }
    return oleStarted_;
}

void CKeyboardApp::ShowFrame() {
    HWND frame = frame_->GetSafeHwnd();
    if (settings_.startMinimized) {
        ::SendMessageW(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    }
    ::ShowWindow(frame, SW_SHOWNOACTIVATE);
    ::UpdateWindow(frame);
}

// The engine gets its window, its view and the frame; the frame and the engine follow the hook
// events.
void CKeyboardApp::ConnectEngine() {
    HWND frame = frame_->GetSafeHwnd();
    if (!engine_.Create(frame, IDW_ENGINE_WINDOW))
        return;
    engine_.SetApplication(this);
    engine_.SetView(&frame_->View());
    frame_->SetEngineReady();
    SharedArea().SetMainWindow(frame);
    // Without the hooks the ring stays empty and the keyboard runs on; the macro store hears
    // of the keyboard's own typing then without its echo.
    targetProcesses_.SetHooksInstalled(InstallHooksAndHelper());
    targetProcesses_.SetOtherBitnessReported(HookHelperRunning());
    extensions_.LoadExtensions(engine_);
    typingEcho_.Start({[this] { return frame_->TargetWindow(); },
                       [this] { return frame_->View().FocusedWindow(); },
                       [this](bool paused) {
                           typingPaused_ = paused;
                           ApplyClicksWake();
                           frame_->View().SetTypingPaused(paused);
                       },
                       frame});
    engine_.Engine().Keystrokes().SetSentInput(&typingEcho_);
    suggestions_.SetChanged([this] {
        ApplyClicksWake();
        frame_->ShowSuggestions(suggestions_.Current());
    });
    AddHookEventListener(&typingEcho_);
    AddHookEventListener(frame_.get());
    AddHookEventListener(&engine_);
    FillLanguageMenu(MenuBarItem(kLanguageMenuPosition), languages_);
    SetLanguage(settings_.language);
}

bool CKeyboardApp::InitInstance() {
    if (!ClaimSingleInstance())
        return false;
    if (!CreateSharedArea())
        return false;
    if (!StartOle())
        return false;
    RemoveEarlierMachineSettings();

    frame_ = std::make_unique<CMainFrame>(*this, layout_, geometry_, engine_);
    if (!frame_->Create())
        return false;
    mainWindow = frame_->GetSafeHwnd();
    CSplashThread::Start(mainWindow);
    ShowFrame();
    ConnectEngine();
    // After the start's own moves, which would undock it.
    if (settings_.followCaret)
        ApplyFollowCaret();
    return true;
}

bool CKeyboardApp::OnIdle(long count) {
    typingEcho_.Deliver();
    return CHookClientApp::OnIdle(count);
}

int CKeyboardApp::ExitInstance() {
    // An open Macro Scribe offers to save its changes first.
    macroScribe_.Close();
    SaveSettings();
    suggestions_.SaveLearned();
    instance_.CloseOpenedMutex();
    if (!instance_.IsSecondInstance()) {
        ShutDownHooks();
        extensions_.Release();
        frame_.reset();
        if (oleStarted_)
            ::OleUninitialize();
    }
    return CWinApp::ExitInstance();
}
