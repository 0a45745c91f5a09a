; The per-user installer of Dedovo zadav, built by the "installer" target (installer/CMakeLists.txt).
; It needs no administrator rights: the release folder goes under the user's programs folder, with
; a Start-menu shortcut and an uninstall entry of the current user. /S installs silently.
;
;   makensis -DARCH=x64|x86 -DVERSION=2013.1.10 -DLISTS=<folder of install.nsh, uninstall.nsh>
;            -DICON=<vuzedo.ico> -DHOMEPAGE=<address> -DOUTFILE=<setup.exe>
;            [-DRESOURCES=<the program's resource folder>] vuzedo.nsi

Unicode true
!if "${ARCH}" == "x64"
    Target amd64-unicode
!else
    Target x86-unicode
!endif
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma
; A file that cannot be replaced stops the installation instead of being skipped silently.
AllowSkipFiles off

!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include MUI2.nsh

!define PRODUCT "Dedovo zadav"
!define PUBLISHER "HKZ"
!define EXE "vuzedo.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\DedovoZadav"
; The program's start-with-Windows value, and its main window: the class and the start of the
; title ("Dedovo zadav ver.: " and the version) by which a second start finds a running copy.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Dedovo zadav Mifare"
!define WINDOW_CLASS "TfrmHlavni"
!define WINDOW_TITLE "Dedovo zadav ver.: "
!define SYNCHRONIZE 0x00100000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_CZECH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileDescription" "Instalace programu ${PRODUCT}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "LegalCopyright" "© ${PUBLISHER}"

LangString StillRunning ${LANG_CZECH} "Program ${PRODUCT} stále běží, a proto jej nelze nahradit ani odebrat.$\r$\n$\r$\nUkončete jej (nabídka jeho ikony v oznamovací oblasti, příkaz Ukončit) a zkuste to znovu."

Var Ended        ; a running copy was ended before the files were touched
Var EndedShown   ; its window was shown then (1) or it sat in the notification area (0)

; The first top-level window of the program after $0 (0: from the start), or 0 when there is none.
; Windows of the class are the program's only when their title starts as its title does.
!macro FIND_PROGRAM_WINDOW un
Function ${un}FindProgramWindow
    Exch $0
    Push $1
    Push $2
    StrLen $2 "${WINDOW_TITLE}"
    ${Do}
        FindWindow $0 "${WINDOW_CLASS}" "" 0 $0
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        System::Call "user32::GetWindowTextW(p r0, w .r1, i ${NSIS_MAX_STRLEN}) i"
        StrCpy $1 $1 $2
        ${If} $1 S== "${WINDOW_TITLE}"
            ${Break}
        ${EndIf}
    ${Loop}
    Pop $2
    Pop $1
    Exch $0
FunctionEnd
!macroend

; Ends every running copy the way its user does: a close request to the main window hides a shown
; window into the notification area, and a close request to the hidden window ends the program,
; which saves its settings and gives the machine's sound and smart-card settings back on the way.
; A copy that does not end keeps its files: the user is asked to end it (a silent run gives up).
!macro END_RUNNING_PROGRAM un
Function ${un}EndRunningProgram
    Push $0
    Push $1
    Push $2
    Push $3
    StrCpy $2 0   ; close requests sent
    StrCpy $3 0   ; the process of the window last asked to close
    ${Do}
        Push 0
        Call ${un}FindProgramWindow
        Pop $0
        ${If} $0 = 0
            ${Break}
        ${EndIf}
        ${If} $2 >= 20
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY +2
            Abort
            StrCpy $2 0
        ${EndIf}
        ${If} $Ended != 1
            System::Call "user32::IsWindowVisible(p r0) i .r1"
            ${If} $1 <> 0
                StrCpy $EndedShown 1
            ${Else}
                StrCpy $EndedShown 0
            ${EndIf}
            StrCpy $Ended 1
        ${EndIf}
        ${If} $3 <> 0
            System::Call "kernel32::CloseHandle(p r3)"
        ${EndIf}
        System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1)"
        System::Call "kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r3"
        SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
        IntOp $2 $2 + 1
        System::Call "kernel32::WaitForSingleObject(p r3, i 1000) i"
    ${Loop}
    ; The window goes before the process does, and the files are free only once it has ended.
    ${If} $3 <> 0
        System::Call "kernel32::WaitForSingleObject(p r3, i 15000) i"
        System::Call "kernel32::CloseHandle(p r3)"
    ${EndIf}
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend

!insertmacro FIND_PROGRAM_WINDOW ""
!insertmacro FIND_PROGRAM_WINDOW "un."
!insertmacro END_RUNNING_PROGRAM ""
!insertmacro END_RUNNING_PROGRAM "un."

Section
    Call EndRunningProgram
    !include "${LISTS}/install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "Čtečka karet jako klávesnice"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

    ; A copy that was ended for the installation runs again as it ran: shown, or in the
    ; notification area.
    ${If} $Ended == 1
        ${If} $EndedShown == 1
            Exec '"$INSTDIR\${EXE}"'
        ${Else}
            Exec '"$INSTDIR\${EXE}" /hide'
        ${EndIf}
    ${EndIf}
SectionEnd

Section Uninstall
    Call un.EndRunningProgram
    ; What the program writes beside itself goes with it: its settings (with the copy a save
    ; writes first and a damaged file it put aside), its error log and the copies of its sprite
    ; sheets scaled for the screen.
    Delete "$INSTDIR\nastaveni.ini"
    Delete "$INSTDIR\nastaveni.ini.tmp"
    Delete "$INSTDIR\nastaveni.ini.poskozeny"
    Delete "$INSTDIR\error_log.txt"
!ifdef RESOURCES
    Delete "$INSTDIR\${RESOURCES}\i*"
!endif
    !include "${LISTS}/uninstall.nsh"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Anything else that the user put into the folder stays, and so does the folder then.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    ; Start with Windows, when it starts this copy (a value that names another copy is that one's).
    ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
    StrCpy $1 '"$INSTDIR\${EXE}"'
    StrLen $2 $1
    StrCpy $0 $0 $2
    ${If} $0 == $1
        DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ${EndIf}

    ; The entry goes last: while it is there, the uninstallation has not finished.
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
