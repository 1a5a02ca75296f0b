#include "shell/win/TargetProcess.h"

#include "framework/win/Handles.h"
#include "framework/win/WideString.h"
#include "framework/win/Window.h"
#include "hook/HookRing.h"

#include <oleacc.h>

#include <optional>
#include <vector>

namespace {

// A token's mandatory integrity level (its label's last sub-authority).
std::optional<DWORD> IntegrityLevel(HANDLE token) {
    DWORD size = 0;
    ::GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0)
        return std::nullopt;
    std::vector<BYTE> buffer(size);
    if (!::GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size))
        return std::nullopt;
    PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    const UCHAR count = *::GetSidSubAuthorityCount(sid);
    if (count == 0)
        return std::nullopt;
    return *::GetSidSubAuthority(sid, count - 1u);
}

bool TokenFlag(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    return ::GetTokenInformation(token, kind, &value, size, &size) && value != 0;
}

UniqueHandle ProcessToken(HANDLE process) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return UniqueHandle();
    return UniqueHandle(token);
}

bool IsWow64(HANDLE process) {
    BOOL wow64 = FALSE;
    return ::IsWow64Process(process, &wow64) && wow64;
}

// IAccessible's identifier, declared here: linking the accessibility library would load it at
// start.
constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The state of an accessible object's focused child (or of the object itself).
bool FocusedStateProtected(IAccessible* object) {
    VARIANT focus;
    ::VariantInit(&focus);
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT child = self;
    IAccessible* focused = nullptr;
    if (SUCCEEDED(object->get_accFocus(&focus))) {
        if (focus.vt == VT_I4)
            child = focus;
        else if (focus.vt == VT_DISPATCH && focus.pdispVal)
            focus.pdispVal->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&focused));
    }
    VARIANT state;
    ::VariantInit(&state);
    const HRESULT asked =
        focused ? focused->get_accState(self, &state) : object->get_accState(child, &state);
    if (focused)
        focused->Release();
    ::VariantClear(&focus);
    return SUCCEEDED(asked) && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_PROTECTED) != 0;
}

} // namespace

bool CWin32TargetProcess::IsConsole(HWND window) {
    wchar_t name[64]{};
    ::GetClassNameW(window, name, 64);
    return std::wstring_view(name) == L"ConsoleWindowClass" ||
           std::wstring_view(name) == L"WineConsoleClass";
}

CWin32TargetProcess::~CWin32TargetProcess() {
    if (accessibility_)
        ::FreeLibrary(accessibility_);
}

bool CWin32TargetProcess::IsPasswordField(std::uintptr_t handle) {
    HWND focus = reinterpret_cast<HWND>(handle);
    if (!::IsWindow(focus))
        return false;
    if (::GetWindowLongW(focus, GWL_STYLE) & ES_PASSWORD) {
        wchar_t name[64]{};
        ::GetClassNameW(focus, name, 64);
        if (gw::IsEditClassName(reinterpret_cast<const char16_t*>(name)))
            return true;
    }
    if (!accessibility_)
        accessibility_ = ::LoadLibraryW(L"oleacc.dll");
    using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
    const auto objectFromWindow =
        accessibility_ ? reinterpret_cast<ObjectFromWindow>(reinterpret_cast<void*>(
                             ::GetProcAddress(accessibility_, "AccessibleObjectFromWindow")))
                       : nullptr;
    IAccessible* object = nullptr;
    if (!objectFromWindow ||
        FAILED(objectFromWindow(focus, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                reinterpret_cast<void**>(&object))) ||
        !object)
        return false;
    const bool isProtected = FocusedStateProtected(object);
    object->Release();
    return isProtected;
}

gw::TargetReach CWin32TargetProcess::ReachOf(std::uintptr_t handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == ::GetCurrentProcessId())
        return gw::TargetReach::kReported;
    const UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (process.Get()) {
        const UniqueHandle own = ProcessToken(::GetCurrentProcess());
        const UniqueHandle theirs = ProcessToken(process.Get());
        if (own.Get() && theirs.Get()) {
            const std::optional<DWORD> ownLevel = IntegrityLevel(own.Get());
            const std::optional<DWORD> theirLevel = IntegrityLevel(theirs.Get());
            // A keyboard with UI access types into any level, but no hook copy is loaded into
            // a program above its own.
            if (ownLevel && theirLevel && *theirLevel > *ownLevel)
                return TokenFlag(own.Get(), TokenUIAccess) ? gw::TargetReach::kSilent
                                                           : gw::TargetReach::kUnreachable;
            if (TokenFlag(theirs.Get(), TokenIsAppContainer))
                return gw::TargetReach::kSilent;
        }
        if (!otherBitnessReported_ && IsWow64(process.Get()) != IsWow64(::GetCurrentProcess()))
            return gw::TargetReach::kSilent;
    }
    if (!hooksInstalled_ || IsConsole(window))
        return gw::TargetReach::kSilent;
    return gw::TargetReach::kReported;
}

std::u16string CWin32TargetProcess::TitleOf(std::uintptr_t handle) {
    HWND window = reinterpret_cast<HWND>(handle);
    std::wstring title = WindowText(window);
    if (title.empty()) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        const UniqueHandle process(
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        wchar_t path[MAX_PATH]{};
        DWORD length = MAX_PATH;
        if (process.Get() && ::QueryFullProcessImageNameW(process.Get(), 0, path, &length)) {
            title.assign(path, length);
            title.erase(0, title.find_last_of(L'\\') + 1);
        }
    }
    return FromWide(title);
}
