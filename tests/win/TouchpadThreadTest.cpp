// The touchpad extension (GWExt000.dll of the install folder) over the simulated touchpad: the
// device reports on a thread of its own, yet every call the extension makes into the engine
// comes on the thread that installed it, the keyboard's user-interface thread, since the engine
// has no lock. The engine here records the thread of each call.
#include "extensions/win/GWMainEngineInterface.h"

#include "tests/win/RedirectedHive.h"
#include "tests/win/SimulatedTouchpad.h"
#include "tests/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using touchpadtest::SimulatedTouchpad;

// Records which thread made each call, and the strokes.
class ThreadRecordingEngine : public CGWMainEngineInterface {
public:
    void StrokeStart(int, int, int, unsigned char) override { Record(&strokeStarts_); }
    void StrokeMove(int, int, unsigned char) override { Record(nullptr); }
    void StrokeEnd(int, int, unsigned char) override { Record(&strokeEnds_); }
    void RestartIdleTimer() override { Record(nullptr); }
    void SetStateAllowed(int, unsigned char) override { Record(nullptr); }
    void SetKeyboardStateHorizontal() override { Record(nullptr); }
    void SetKeyboardStateVertical() override { Record(nullptr); }
    void SetKeyboardStateNormal() override { Record(nullptr); }
    unsigned char GetLetterSide() override {
        Record(nullptr);
        return 1;
    }
    void SetLetterSide(unsigned char) override { Record(nullptr); }
    void SetExternalPointer(unsigned char external) override {
        Record(nullptr);
        external_ = external;
    }
    unsigned char GetExternalPointer() override {
        Record(nullptr);
        return external_;
    }
    void* GetApplication() override {
        Record(nullptr);
        return nullptr;
    }
    void SetViewCursor(HCURSOR) override { Record(nullptr); }

    int StrokeEnds() {
        const std::lock_guard hold(lock_);
        return strokeEnds_;
    }
    std::vector<DWORD> Threads() {
        const std::lock_guard hold(lock_);
        return threads_;
    }
    int StrokeStarts() {
        const std::lock_guard hold(lock_);
        return strokeStarts_;
    }

private:
    void Record(int* counter) {
        const std::lock_guard hold(lock_);
        threads_.push_back(::GetCurrentThreadId());
        if (counter)
            ++*counter;
    }

    std::mutex lock_;
    std::vector<DWORD> threads_;
    int strokeStarts_ = 0;
    int strokeEnds_ = 0;
    unsigned char external_ = 0;
};

std::wstring InstallFolder() {
    wchar_t program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder = program;
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + L"Glyphwell";
}

template <typename Function> Function Bind(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The placement goes to a private hive, so the real settings stay as they are.
class TouchpadThreadTest : public RedirectedHive {};

TEST_F(TouchpadThreadTest, EveryEngineCallComesOnTheThreadThatInstalledTheExtension) {
    SimulatedTouchpad pad;
    ASSERT_TRUE(pad.Ready());
    ::SetDllDirectoryW(InstallFolder().c_str()); // where Touchpad.dll is
    HMODULE extension = ::LoadLibraryW((InstallFolder() + L"\\GWExt000.dll").c_str());
    ASSERT_NE(extension, nullptr);
    const auto install = Bind<InstallKeyboardFunction>(extension, "InstallKeyboard");
    const auto setEngine = Bind<SetGWEngineFunction>(extension, "SetGWEngine");
    const auto uninstall = Bind<UninstallKeyboardFunction>(extension, "UninstallKeyboard");
    ASSERT_TRUE(install && setEngine && uninstall);
    ASSERT_TRUE(install());
    ThreadRecordingEngine engine;
    setEngine(&engine);

    // Taps on keys 1 and 9 and a drag across key 5 of the default placement (the keyboard from
    // (50, 75), cells 480 x 374).
    pad.Tap({50 + 240, 75 + 187});
    pad.Tap({50 + 2 * 480 + 240, 75 + 2 * 374 + 187});
    pad.Stroke({{50 + 480 + 100, 75 + 374 + 187},
                {50 + 480 + 240, 75 + 374 + 187},
                {50 + 480 + 380, 75 + 374 + 187}});
    EXPECT_TRUE(wintest::PumpUntil([&] { return engine.StrokeEnds() == 3; }, 5000))
        << engine.StrokeEnds() << " strokes ended";
    EXPECT_EQ(engine.StrokeStarts(), 3);

    const DWORD uiThread = ::GetCurrentThreadId();
    const DWORD deviceThread = pad.Control().deliveringThread;
    EXPECT_NE(deviceThread, 0u);
    EXPECT_NE(deviceThread, uiThread) << "the device reports on its own thread";
    const std::vector<DWORD> threads = engine.Threads();
    EXPECT_GT(threads.size(), 6u);
    for (std::size_t i = 0; i < threads.size(); ++i)
        EXPECT_EQ(threads[i], uiThread) << "call " << i << " came on thread " << threads[i];

    setEngine(nullptr);
    uninstall();
    ::FreeLibrary(extension);
    ::SetDllDirectoryW(nullptr);
}

} // namespace
