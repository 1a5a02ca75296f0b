// A small program to type into: one window with an edit control that has the focus. The
// end-to-end tests start it, type into it with the keyboard, and read its text back. Its one
// argument chooses the control:
//   (none)    a multi-line plain edit control, window class "GWTypingTarget"
//   rich      a multi-line rich-text control, window class "GWRichTypingTarget"
//   password  a single-line password edit control, window class "GWPasswordTypingTarget"
//   protected a multi-line plain edit control whose accessible object is marked protected (as a
//             browser's password field is), window class "GWProtectedTypingTarget"
#include <windows.h>

#include <oleacc.h>
#include <richedit.h>

#include <cwchar>

namespace {

HWND g_edit = nullptr;
WNDPROC g_editProc = nullptr;

// IAccessible's identifier (the import library's symbol is the accessibility library's data,
// which a plain reference does not reach).
constexpr IID kIidAccessible = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The edit control's standard accessible object, with the protected state added.
class ProtectedAccessible final : public IAccessible {
public:
    explicit ProtectedAccessible(IAccessible* standard) : standard_(standard) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --count_;
        if (left == 0) {
            standard_->Release();
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        return standard_->GetTypeInfoCount(n);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return standard_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l,
                                            DISPID* d) override {
        return standard_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v,
                                     EXCEPINFO* e, UINT* a) override {
        return standard_->Invoke(d, r, l, f, p, v, e, a);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override {
        return standard_->get_accParent(p);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
        return standard_->get_accChildCount(n);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** d) override {
        return standard_->get_accChild(c, d);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR* n) override {
        return standard_->get_accName(c, n);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override {
        return standard_->get_accValue(c, v);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* d) override {
        return standard_->get_accDescription(c, d);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override {
        return standard_->get_accRole(c, r);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF)
            return standard_->get_accState(child, state);
        state->vt = VT_I4;
        state->lVal = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_PROTECTED |
                      (::GetFocus() == g_edit ? STATE_SYSTEM_FOCUSED : 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override {
        return standard_->get_accHelp(c, h);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, long* t) override {
        return standard_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
        return standard_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        focus->vt = VT_I4;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override {
        return standard_->get_accSelection(s);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
        return standard_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override {
        return standard_->accSelect(f, c);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT c) override {
        return standard_->accLocation(x, y, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override {
        return standard_->accNavigate(d, s, e);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* c) override {
        return standard_->accHitTest(x, y, c);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override {
        return standard_->accDoDefaultAction(c);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override {
        return standard_->put_accName(c, n);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override {
        return standard_->put_accValue(c, v);
    }

private:
    IAccessible* standard_;
    ULONG count_ = 1;
};

LRESULT CALLBACK ProtectedEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        IAccessible* standard = nullptr;
        if (SUCCEEDED(::CreateStdAccessibleObject(window, OBJID_CLIENT, kIidAccessible,
                                                  reinterpret_cast<void**>(&standard)))) {
            auto* accessible = new ProtectedAccessible(standard);
            const LRESULT result = ::LresultFromObject(kIidAccessible, wParam, accessible);
            accessible->Release();
            return result;
        }
    }
    return ::CallWindowProcW(g_editProc, window, message, wParam, lParam);
}

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (g_edit)
            ::MoveWindow(g_edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (g_edit)
            ::SetFocus(g_edit);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

struct Kind {
    const wchar_t* argument;
    const wchar_t* windowClass;
    const wchar_t* title;
    const wchar_t* controlClass;
    DWORD controlStyle;
    int top;
};

const Kind kKinds[] = {
    {L"", L"GWTypingTarget", L"Glyphwell typing target", L"EDIT",
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 40},
    {L"rich", L"GWRichTypingTarget", L"Glyphwell rich-text target", RICHEDIT_CLASSW,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 260},
    {L"password", L"GWPasswordTypingTarget", L"Glyphwell password target", L"EDIT",
     ES_PASSWORD | ES_AUTOHSCROLL, 480},
    {L"protected", L"GWProtectedTypingTarget", L"Glyphwell protected target", L"EDIT",
     ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 480},
};

const Kind& KindFor(const wchar_t* argument) {
    for (const Kind& kind : kKinds)
        if (std::wcscmp(kind.argument, argument) == 0)
            return kind;
    return kKinds[0];
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    const Kind& kind = KindFor(commandLine);
    if (&kind == &kKinds[1])
        ::LoadLibraryW(L"riched20.dll");
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kind.windowClass;
    ::RegisterClassW(&wc);
    HWND frame = ::CreateWindowExW(0, wc.lpszClassName, kind.title, WS_OVERLAPPEDWINDOW, 40,
                                   kind.top, 480, 200, nullptr, nullptr, instance, nullptr);
    g_edit = ::CreateWindowExW(0, kind.controlClass, L"", WS_CHILD | WS_VISIBLE | kind.controlStyle,
                               0, 0, 480, 200, frame, nullptr, instance, nullptr);
    if (&kind == &kKinds[3]) {
        ::CoInitialize(nullptr);
        g_editProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
            g_edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ProtectedEditProc)));
    }
    ::ShowWindow(frame, SW_SHOW);
    ::SetForegroundWindow(frame);
    ::SetFocus(g_edit);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}
