# The Windows layer, the deliverables and the tests that run under Wine.

# Not the common controls: the program loads that library when a dialog first needs it
# (framework/win/CommonControls.h).
set(GW_SYSTEM_LIBS user32 gdi32 shell32 ole32 oleaut32 uuid winmm imm32 advapi32 msimg32)

# Deliverables go to one folder laid out as the install folder.
set(GW_INSTALL_DIR ${CMAKE_BINARY_DIR}/Glyphwell)

# The one version number (project() in CMakeLists.txt) reaches the version resources, the
# manifests, the splash's build line and the installers through generated files.
include(cmake/Version.cmake)
configure_file(cmake/templates/Version.nsh.in ${GW_GENERATED_DIR}/Version.nsh)
# The UI-access build: the keyboard may type into elevated programs. Windows starts such a
# program only signed by a trusted certificate and installed under Program Files (see
# docs/ARCHITECTURE.md, "Where the keyboard's typing reaches").
option(GW_UI_ACCESS "Build the keyboard with UI access (sign it and install it into Program Files)"
       OFF)
if(GW_UI_ACCESS)
    set(GW_UI_ACCESS_MANIFEST true)
else()
    set(GW_UI_ACCESS_MANIFEST false)
endif()
configure_file(resources/Glyphwell.manifest.in ${GW_GENERATED_DIR}/Glyphwell.manifest)
configure_file(game/win/GWGame.manifest.in ${GW_GENERATED_DIR}/GWGame.manifest)

gw_collect_sources(GW_FRAMEWORK_SOURCES framework/win)
add_library(gw_framework STATIC ${GW_FRAMEWORK_SOURCES})
target_include_directories(gw_framework PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(gw_framework PUBLIC ${GW_SYSTEM_LIBS})
gw_strict(gw_framework)

gw_collect_sources(GW_WIN_SOURCES keyboard/win languages/win shell/win hook/win macros/win
                   extensions/win)
add_library(gw_win STATIC ${GW_WIN_SOURCES})
target_link_libraries(gw_win PUBLIC gw_core gw_framework)
gw_strict(gw_win)

# The practice game's windows: on the framework and the game's rules only.
gw_collect_sources(GW_GAME_WIN_SOURCES game/win)
add_library(gw_game_win STATIC ${GW_GAME_WIN_SOURCES})
target_link_libraries(gw_game_win PUBLIC gw_game gw_framework)
gw_strict(gw_game_win)

# windres does not report what a script includes, so name it here.
file(GLOB GW_RESOURCE_INPUTS CONFIGURE_DEPENDS resources/*.rc resources/*.h
     resources/pictures/*)
list(APPEND GW_RESOURCE_INPUTS ${GW_GENERATED_DIR}/Glyphwell.manifest)
set_source_files_properties(resources/Glyphwell.rc PROPERTIES OBJECT_DEPENDS
                                                              "${GW_RESOURCE_INPUTS}")
file(GLOB GW_GAME_RESOURCE_INPUTS CONFIGURE_DEPENDS game/win/*.h resources/VersionInfo.rc)
list(APPEND GW_GAME_RESOURCE_INPUTS ${GW_GENERATED_DIR}/GWGame.manifest)
set_source_files_properties(game/win/GWGame.rc PROPERTIES OBJECT_DEPENDS
                                                          "${GW_GAME_RESOURCE_INPUTS}")

# Windows tests: one program per source file, each run by CTest under Wine with the keyboard
# program's resources (the game's tests, Game*, with the game's). Tests that drive the desktop
# (input, focus, foreground) take the "desktop" lock so they never overlap.
file(GLOB GW_WIN_TEST_SOURCES CONFIGURE_DEPENDS tests/win/*.cpp)
foreach(source IN LISTS GW_WIN_TEST_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    if(name MATCHES "^Game")
        add_executable(win_${name} ${source} game/win/GWGame.rc)
        target_link_libraries(win_${name} PRIVATE gw_game_win GTest::gtest_main GTest::gmock)
    else()
        add_executable(win_${name} ${source} resources/Glyphwell.rc)
        target_link_libraries(win_${name} PRIVATE gw_win GTest::gtest_main GTest::gmock)
    endif()
    gw_strict(win_${name})
    gw_static_runtime(win_${name})
    add_test(NAME win.${name} COMMAND win_${name} --gtest_brief=1)
    set_tests_properties(win.${name} PROPERTIES RESOURCE_LOCK desktop)
endforeach()

# The focus hook library and the helper that sets its procedures for the other bitness: the
# 64-bit install folder carries the 32-bit pair in "x86", built by a 32-bit build of this
# project that makes only these two. The 64-bit helper stands in for the 32-bit one in the tests
# (Wine here runs no 32-bit programs). It lies beside the keyboard's own library (release.sh
# ships it not), so both load one module: a program that loaded the library through the
# helper's hooks has that copy called again by the keyboard's hooks, and it lets go at the end.
set(GW_HOOK_LIBRARY_DIR ${GW_INSTALL_DIR})
set(GW_HOOK_HELPER_DIR ${GW_INSTALL_DIR})
include(cmake/HookTargets.cmake)
add_dependencies(GWHookHelper GWOKHook)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    include(ExternalProject)
    ExternalProject_Add(GWHookX86
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/x86
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-i686.cmake
                   -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DGW_HOOK_ONLY=ON
                   -DGW_HOOK_OUTPUT_DIR=${GW_INSTALL_DIR}/x86
                   -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
endif()

# The keyboard program.
add_executable(Glyphwell WIN32 shell/win/GlyphwellMain.cpp resources/Glyphwell.rc)
target_link_libraries(Glyphwell PRIVATE gw_win)
gw_unicode_entry(Glyphwell)
set_target_properties(Glyphwell PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GW_INSTALL_DIR})
gw_strict(Glyphwell)
gw_static_runtime(Glyphwell)
gw_shipped(Glyphwell)
add_dependencies(Glyphwell GWOKHook GWLanguages)
if(TARGET GWHookX86)
    add_dependencies(Glyphwell GWHookX86)
endif()

# The languages we ship, installed beside the program in "Languages".
add_custom_target(GWLanguages
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/languages/files
            ${GW_INSTALL_DIR}/Languages
    COMMENT "Installing the languages")

# The practice game, "GW Game.exe", which the keyboard's menu starts from the install folder.
add_executable(GWGame WIN32 game/win/GameMain.cpp game/win/GWGame.rc)
target_link_libraries(GWGame PRIVATE gw_game_win)
gw_unicode_entry(GWGame)
set_target_properties(GWGame PROPERTIES OUTPUT_NAME "GW Game" RUNTIME_OUTPUT_DIRECTORY
                                                            ${GW_INSTALL_DIR})
gw_strict(GWGame)
gw_static_runtime(GWGame)
gw_shipped(GWGame)


include(cmake/ExtensionTargets.cmake)

# End-to-end tests: they start the real programs (and a small program to type into) from the
# build folder, as a user would, and drive them with real input.
add_executable(GWTypingTarget WIN32 tests/e2e/programs/TypingTargetMain.cpp)
gw_unicode_entry(GWTypingTarget)
gw_strict(GWTypingTarget)
gw_static_runtime(GWTypingTarget)
target_link_libraries(GWTypingTarget PRIVATE oleacc ole32 oleaut32 uuid)
# The hook library's test types into target programs through the installed library.
add_dependencies(win_HookLibraryTest GWOKHook GWTypingTarget)

file(GLOB GW_E2E_TEST_SOURCES CONFIGURE_DEPENDS tests/e2e/*Test.cpp)
foreach(source IN LISTS GW_E2E_TEST_SOURCES)
    get_filename_component(name ${source} NAME_WE)
    add_executable(e2e_${name} ${source})
    # With the Windows layer, so the tests measure the system as the program does.
    target_link_libraries(e2e_${name} PRIVATE gw_win GTest::gtest_main)
    gw_strict(e2e_${name})
    gw_static_runtime(e2e_${name})
    add_dependencies(e2e_${name} Glyphwell GWGame GWTypingTarget GWHookHelper)
    add_test(NAME e2e.${name} COMMAND e2e_${name} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.${name} PROPERTIES RESOURCE_LOCK desktop)
endforeach()
# The screen scaling tests change the prefix's DPI, which every program started meanwhile reads.
set_tests_properties(e2e.DpiE2ETest e2e.GameDpiE2ETest PROPERTIES RUN_SERIAL TRUE)

# The installed program's test, run by scripts/installer-test.sh in a Wine prefix of its own
# around the silent install and uninstall (not by CTest: it needs the installer).
add_executable(GWInstalledTest tests/install/InstalledGlyphwellTest.cpp)
target_link_libraries(GWInstalledTest PRIVATE gw_win GTest::gtest_main version)
gw_strict(GWInstalledTest)
gw_static_runtime(GWInstalledTest)

# Timing probe (not a test: performance goals live in the benchmarks, see scripts/bench.sh). It
# starts the keyboard from the install folder and types into a window of its own.
add_executable(GWTapLatencyProbe bench/win/TapLatencyProbe.cpp)
target_link_libraries(GWTapLatencyProbe PRIVATE gw_core ${GW_SYSTEM_LIBS} comctl32)
gw_strict(GWTapLatencyProbe)
gw_static_runtime(GWTapLatencyProbe)
add_dependencies(GWTapLatencyProbe Glyphwell GWLeastKeyboard GWNullHook)
# The floor any keyboard with global hooks pays: two hook procedures that only pass messages on.
add_library(GWNullHook SHARED bench/win/NullHookLibrary.cpp)
target_link_libraries(GWNullHook PRIVATE user32)
set_target_properties(GWNullHook PROPERTIES PREFIX "")
if(MINGW)
    target_link_options(GWNullHook PRIVATE -Wl,--kill-at)
endif()
gw_strict(GWNullHook)
gw_static_runtime(GWNullHook)
gw_shipped(GWNullHook) # built as the hook library is, so that the two compare fairly
# The probe's yardstick: the least possible on-screen keyboard.
add_executable(GWLeastKeyboard WIN32 bench/win/LeastKeyboardMain.cpp)
gw_unicode_entry(GWLeastKeyboard)
gw_strict(GWLeastKeyboard)
gw_static_runtime(GWLeastKeyboard)
gw_shipped(GWLeastKeyboard) # built as the keyboard is, so that the two compare fairly

# How fast a typed key shows its macro and a long macro is typed out (see scripts/bench.sh).
add_executable(GWMacroProbe bench/win/MacroProbe.cpp)
target_link_libraries(GWMacroProbe PRIVATE gw_core ${GW_SYSTEM_LIBS} comctl32)
gw_strict(GWMacroProbe)
gw_static_runtime(GWMacroProbe)
add_dependencies(GWMacroProbe Glyphwell)

# What the hook library costs inside other programs, and draining its ring (see scripts/bench.sh).
add_executable(GWHookProbe bench/win/HookProbe.cpp)
target_link_libraries(GWHookProbe PRIVATE gw_win)
gw_strict(GWHookProbe)
gw_static_runtime(GWHookProbe)
add_dependencies(GWHookProbe GWOKHook)

# Stand-ins for the hook library that lack its procedures (test-hooks/<set>/GWOKHOOK.DLL), for
# the keyboard's messages when a hook cannot be set.
function(gw_test_hook_library set)
    set(target test_hook_library_${set})
    add_library(${target} SHARED tests/win/hooklib/PartialHookLibrary.cpp)
    target_compile_definitions(${target} PRIVATE ${ARGN})
    target_link_libraries(${target} PRIVATE user32)
    set(folder ${CMAKE_BINARY_DIR}/test-hooks/${set})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME GWOKHOOK SUFFIX ".DLL"
                          RUNTIME_OUTPUT_DIRECTORY ${folder} ARCHIVE_OUTPUT_DIRECTORY ${folder})
    if(MINGW)
        target_link_options(${target} PRIVATE -Wl,--kill-at)
    endif()
    gw_strict(${target})
    gw_static_runtime(${target})
    add_dependencies(win_HookInstallTest ${target})
endfunction()
gw_test_hook_library(none)
gw_test_hook_library(message-only GW_TEST_MESSAGE_HOOK_ONLY)

# The fault tests put the 32-bit library of the install's x86 folder where the 64-bit one goes.
if(TARGET GWHookX86)
    add_dependencies(e2e_FaultsE2ETest GWHookX86)
endif()
