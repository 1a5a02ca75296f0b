; The Glyphwell installer, one script for the 64-bit and the 32-bit build. scripts/release.sh
; compiles it with makensis and these definitions:
;   ARCH     64 or 32
;   STAGE    the staged install folder (the files to install, laid out as installed)
;   FILES    the generated list of those files (InstallFiles and UninstallFiles macros)
;   VERSION  the generated Version.nsh of the build (the project's one version number)
;   ROOT     the source tree (icon, licence of the pages)
;   OUTFILE  the installer to write
; Silent installs and uninstalls take /S (and /D=folder for another install folder).

; The 64-bit installer is a 64-bit program itself (it runs where 32-bit programs cannot).
!if ${ARCH} == 64
Target amd64-unicode
!else
Unicode true
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "${VERSION}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "${FILES}"

!define PRODUCT "Glyphwell"
!define PUBLISHER "Vantorel"
!define WEB_SITE "https://www.vantorel.example/glyphwell/"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glyphwell"
!define SETTINGS_KEY "Software\Vantorel\Glyphwell"
!define GAME_SETTINGS_KEY "Software\Vantorel\Glyphwell Game"
; The keyboard holds this mutex while it runs (its single-instance guard).
!define KEYBOARD_MUTEX "Glyphwell Mutex"
!define MENU_FOLDER "$SMPROGRAMS\Glyphwell"

Name "${PRODUCT} ${GW_VERSION}"
OutFile "${OUTFILE}"
!if ${ARCH} == 64
InstallDir "$PROGRAMFILES64\Glyphwell"
!else
InstallDir "$PROGRAMFILES\Glyphwell"
!endif
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${GW_VERSION}"

VIProductVersion "${GW_VERSION_FOUR}"
VIFileVersion "${GW_VERSION_FOUR}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup (${ARCH}-bit)"
VIAddVersionKey /LANG=1033 "FileVersion" "${GW_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${GW_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) ${PUBLISHER}"

!define MUI_ICON "${ROOT}/resources/pictures/Glyphwell.ico"
!define MUI_UNICON "${ROOT}/resources/pictures/Glyphwell.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Glyphwell.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\ReadMe.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Installing over a running keyboard would leave its files in use and its hook library loaded in
; every program: the user closes it first (Retry), or Setup ends. A silent run just ends.
!macro RefuseWhileKeyboardRuns un
Function ${un}RefuseWhileKeyboardRuns
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${KEYBOARD_MUTEX}") p .r0'
        ${If} $0 P= 0
            Return
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Glyphwell is running.$\r$\n$\r$\nPlease end the keyboard (Exit in the menu of its \
            icon in the notification area) and choose Retry, or choose Cancel to leave Setup." \
            /SD IDCANCEL IDRETRY again
        SetErrorLevel 3
        Quit
        again:
    ${Loop}
FunctionEnd
!macroend
!insertmacro RefuseWhileKeyboardRuns ""
!insertmacro RefuseWhileKeyboardRuns "un."

Function .onInit
!if ${ARCH} == 64
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "This is the 64-bit Glyphwell. Please install the 32-bit \
            one on this computer." /SD IDOK
        SetErrorLevel 4
        Quit
    ${EndIf}
    SetRegView 64
!endif
    Call RefuseWhileKeyboardRuns
FunctionEnd

Function un.onInit
!if ${ARCH} == 64
    SetRegView 64
!endif
    Call un.RefuseWhileKeyboardRuns
FunctionEnd

Section "Glyphwell keyboard, game and help" SectionProgram
    SectionIn RO
    SetShellVarContext all
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The shortcuts start in the install folder: the programs find their files there.
    SetOutPath "$INSTDIR"
    CreateDirectory "${MENU_FOLDER}"
    CreateShortcut "${MENU_FOLDER}\Glyphwell.lnk" "$INSTDIR\Glyphwell.exe" "" \
        "$INSTDIR\Glyphwell.exe" 0 SW_SHOWNORMAL "" "On-screen keyboard for pen and touch"
    CreateShortcut "${MENU_FOLDER}\Glyphwell Game.lnk" "$INSTDIR\GW Game.exe" "" \
        "$INSTDIR\GW Game.exe" 0 SW_SHOWNORMAL "" "Practice the strokes"
    CreateShortcut "${MENU_FOLDER}\Glyphwell Help.lnk" "$INSTDIR\Glyphwell.chm" "" "" 0 \
        SW_SHOWNORMAL "" "Glyphwell Help"
    CreateShortcut "${MENU_FOLDER}\Uninstall Glyphwell.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${GW_VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Glyphwell.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${WEB_SITE}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; A shortcut rather than a Run entry, since only a shortcut gives the keyboard its folder as
; the working directory.
Section /o "Start with Windows" SectionStartUp
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMSTARTUP\Glyphwell.lnk" "$INSTDIR\Glyphwell.exe" "" \
        "$INSTDIR\Glyphwell.exe" 0 SW_SHOWNORMAL "" "On-screen keyboard for pen and touch"
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; The settings and macros are the user's: kept unless the user says otherwise.
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON1 \
        "Keep your Glyphwell settings and macros?$\r$\n$\r$\nChoose Yes to keep them for a \
        later installation, No to remove them too." /SD IDYES IDYES removeProgram
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegKey HKCU "${GAME_SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Vantorel"
    SetShellVarContext current
    Delete "$APPDATA\Vantorel\Glyphwell\macros.dat"
    Delete "$APPDATA\Vantorel\Glyphwell\words.txt"
    RMDir "$APPDATA\Vantorel\Glyphwell"
    RMDir "$APPDATA\Vantorel"
    SetShellVarContext all

    removeProgram:
    Delete "$SMSTARTUP\Glyphwell.lnk"
    Delete "${MENU_FOLDER}\Glyphwell.lnk"
    Delete "${MENU_FOLDER}\Glyphwell Game.lnk"
    Delete "${MENU_FOLDER}\Glyphwell Help.lnk"
    Delete "${MENU_FOLDER}\Uninstall Glyphwell.lnk"
    RMDir "${MENU_FOLDER}"
    ; A program the keyboard's hook library was loaded into lets it go at its next message; one
    ; that still holds it keeps the file until Windows restarts (UninstallFiles uses /REBOOTOK).
    System::Call 'user32::SendMessageTimeoutW(p 0xffff, i 0, p 0, p 0, i 2, i 2000, *p .r0)'
    !insertmacro UninstallFiles
    Delete "$INSTDIR\Uninstall.exe"
    RMDir /REBOOTOK "$INSTDIR"
    ; The Apps & features entry goes last: its end tells that the uninstall is done.
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${If} ${RebootFlag}
        MessageBox MB_OK|MB_ICONINFORMATION "A file of Glyphwell is still in use by another \
            program. It will be removed when Windows restarts." /SD IDOK
    ${EndIf}
SectionEnd
