#pragma once
// The keyboard program's side of the focus hook library: the application base class that owns
// the shared area, loads the library and installs its two global hooks, drains the ring in the
// idle processing of the message loop and hands every event whose window still exists to the
// registered listeners, in the order they were added.
#include "framework/win/WinApp.h"
#include "hook/HookEvent.h"
#include "hook/win/HookHelperProcess.h"
#include "hook/win/SharedAreaOwner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CHookClientApp : public CWinApp {
public:
    CHookClientApp();
    ~CHookClientApp() override;

    // Adds a listener at the end of the list; removes every occurrence of one. Any thread.
    void AddHookEventListener(CHookEventListener* listener);
    void RemoveHookEventListener(CHookEventListener* listener);

    // True: loads "GWOKHOOK.DLL" (asking the user to browse for it when it cannot be found)
    // and installs both hooks on every thread of the desktop. False: removes the hooks. False
    // when the library could not be loaded or a hook could not be set.
    bool InstallHooks(bool install);
    // InstallHooks(true), and the hook helper for the programs of the other bitness: in the
    // 64-bit program, the 32-bit "x86\GWHookHelper.exe" beside it. A helper named by the
    // environment variable GW_HOOK_HELPER_INSTEAD is started in place of the keyboard's own
    // hooks (how the tests run a helper of the keyboard's own bitness on machines that run no
    // 32-bit programs); the keyboard's own hooks are installed when it cannot start. A helper
    // that cannot start, or ends within a few seconds, is told of once (OnHookHelperFailed).
    bool InstallHooksAndHelper();
    // True while a started hook helper has not been found ended.
    bool HookHelperRunning() const { return hookHelper_.Started() && !hookHelper_.HasEnded(); }
    // Takes the oldest event out of the ring without ever waiting for its lock; false when
    // there is none, when a writer holds the lock, or when the ring had to be emptied (the main
    // window is then sent the overflow message).
    bool GetNextHookEvent(gw::HookEvent& event);

    CSharedAreaOwner& SharedArea() { return sharedArea_; }

    // Hands every event waiting in the ring to the listeners now.
    void DrainHookEvents();

protected:
    // Creates the shared area; false ends the program.
    bool CreateSharedArea() { return sharedArea_.Create(); }
    // Marks the area inactive, runs the library's copies with a message to every top-level
    // window and gives them 100 ms to let go, removes the hooks, ends the hook helper, releases
    // the area and frees the library.
    void ShutDownHooks();
    // The hook helper could not be started, or ended soon after it was.
    virtual void OnHookHelperFailed() {}
    // Drains the ring after a rest of drainRestMs_ (see DrainAfterRest), dispatching each event
    // to the listeners, then runs the framework's idle work. True (more idle time wanted) when a
    // writer held the ring's lock, so the ring is tried again: a writer wakes the keyboard only for
    // a record written into an empty ring.
    bool OnIdle(long count) override;
    // A hot key or a button pressed on the keyboard's windows first hands out the events
    // waiting, without the rest, so it acts on the focus and typing the other programs told of.
    bool PreTranslateMessage(MSG& msg) override;
    // How long waiting events rest before the idle processing hands them out; 0: no rest.
    DWORD drainRestMs_ = 2;

private:
    bool LoadHookLibrary();
    bool StartHookHelper(const std::wstring& program);
    static void CALLBACK CheckHookHelper(HWND, UINT, UINT_PTR timer, DWORD);
    bool TakeEventsFromRing();
    bool EventsWaiting() const;
    void DrainAfterRest();
    bool SetHook(int type, const char* procedure, HHOOK& hook, std::uint32_t& storedHandle);
    void RemoveHooks();
    void Dispatch(const gw::HookEvent& event);

    CSharedAreaOwner sharedArea_;
    HMODULE library_ = nullptr;
    HHOOK messageHook_ = nullptr;
    HHOOK callHook_ = nullptr;
    CHookHelperProcess hookHelper_;
    UINT_PTR helperCheckTimer_ = 0;
    // Events taken out of the ring and not yet handed out.
    std::array<gw::HookEvent, 2048> taken_{};
    std::size_t takenCount_ = 0;
    std::size_t takenNext_ = 0;
    bool ringBusy_ = false; // the last try found the lock held by a writer

    // Recursive, so a listener may add or remove listeners while it is called.
    CRITICAL_SECTION listenersLock_;
    std::vector<CHookEventListener*> listeners_;
};
