# The focus hook library, GWOKHOOK.DLL, into GW_HOOK_LIBRARY_DIR, and the hook helper,
# GWHookHelper.exe, into GW_HOOK_HELPER_DIR. The system loads the library into every program
# with a user interface, so it links against nothing of ours but the ring's own code, and
# exports its two hook procedures by their plain names.
add_library(GWOKHook SHARED hook/library/HookLibrary.cpp hook/HookRing.cpp hook/win/RingLock.cpp
            hook/library/GWOKHook.rc)
target_include_directories(GWOKHook PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(GWOKHook PRIVATE user32 winmm)
set_target_properties(GWOKHook PROPERTIES PREFIX "" OUTPUT_NAME GWOKHOOK SUFFIX ".DLL"
                                          RUNTIME_OUTPUT_DIRECTORY ${GW_HOOK_LIBRARY_DIR})
if(MSVC)
    target_sources(GWOKHook PRIVATE hook/library/GWOKHook.def)
else()
    target_link_options(GWOKHook PRIVATE -Wl,--kill-at)
endif()
gw_strict(GWOKHook)
gw_static_runtime(GWOKHook)
gw_shipped(GWOKHook)

# Sets the library's procedures for the programs of its own bitness on behalf of a keyboard of
# the other bitness, and ends with that keyboard.
add_executable(GWHookHelper WIN32 hook/helper/HookHelperMain.cpp hook/HookHelperArguments.cpp
               hook/helper/GWHookHelper.rc)
target_include_directories(GWHookHelper PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(GWHookHelper PRIVATE user32)
set_target_properties(GWHookHelper PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GW_HOOK_HELPER_DIR})
gw_unicode_entry(GWHookHelper)
gw_strict(GWHookHelper)
gw_static_runtime(GWHookHelper)
gw_shipped(GWHookHelper)
