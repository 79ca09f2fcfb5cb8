; The Windows setup program: a per-user install (no administrator prompt) with
; a Start-menu shortcut and an entry in Settings > Apps, in Simplified Chinese.
;
; scripts/windows.sh builds it with makensis from the folder the zip is made of
; and hands over, with /D:
;   PRODUCT    setup-product.nsh written by CMake (version, publisher)
;   FILES      the File lines for every file of that folder
;   REMOVALS   the Delete and RMDir lines that undo exactly those
;   OUTFILE    the setup program to write

Unicode true
; The 64-bit stub: the programs are 64-bit anyway, and 64-bit Wine runs it.
Target amd64-unicode
; Per user, as the programs' own manifest (asInvoker) expects.
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "${PRODUCT}"
!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tirmuna"
; Latin and Chinese, so Windows search finds it under either word.
!define SHORTCUT "$SMPROGRAMS\Tirmuna 食物相克查询.lnk"
!define UNINSTALLER "uninstall.exe"

Name "Tirmuna 食物相克查询"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tirmuna"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tirmuna ${VERSION_TEXT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${__FILEDIR__}/tirmuna.ico"
!define MUI_UNICON "${__FILEDIR__}/tirmuna.ico"
; The program's icon on the skin's celadon (dist/icons/render.sh draws it).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/setup-side.bmp"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tirmuna.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 Tirmuna 食物相克查询"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; A version record's numbers are 16 bits each, so the dated version goes in as text.
VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Tirmuna 食物相克查询"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Tirmuna 食物相克查询 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (c) 2026 Tirmuna developers, MIT License"

; Sets $2 to NAME when that program of the folder in $0 is running: a running
; program's file cannot be opened for writing.
!macro FIND_RUNNING NAME
    ${If} $2 == ""
    ${AndIf} ${FileExists} "$0\${NAME}"
        ClearErrors
        FileOpen $1 "$0\${NAME}" a
        ${If} ${Errors}
            StrCpy $2 "${NAME}"
        ${Else}
            FileClose $1
        ${EndIf}
    ${EndIf}
!macroend

; Waits until neither program runs from the folder in $0, asking the user to
; close it; gives up (and so installs or removes nothing more) on Cancel, and
; at once when silent.
!macro WAIT_UNTIL_CLOSED_FUNCTION PREFIX
Function ${PREFIX}WaitUntilClosed
    Push $1
    Push $2
    retry:
    StrCpy $2 ""
    !insertmacro FIND_RUNNING "Tirmuna.exe"
    !insertmacro FIND_RUNNING "tirmuna-query.exe"
    ${If} $2 != ""
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "食物相克查询正在运行（$0\$2）。$\r$\n$\r$\n请先关闭它，然后点击“重试”。" \
            /SD IDCANCEL IDRETRY retry
        Abort "食物相克查询正在运行，未做任何更改。"
    ${EndIf}
    Pop $2
    Pop $1
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED_FUNCTION ""
!insertmacro WAIT_UNTIL_CLOSED_FUNCTION "un."

Function .onInit
    SetShellVarContext current
    ; Qt 6.4 needs Windows 10: on older systems the program would only show a
    ; bare "DLL missing" box.
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP \
            "Tirmuna 食物相克查询需要 64 位 Windows 10 或更新的版本，无法安装在这台电脑上。" /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section
    ; An installed copy goes first, through its own uninstaller: that leaves
    ; one entry, and no file that this build no longer ships. _?= keeps the
    ; uninstaller in place, so this waits until it has finished.
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        StrCpy $0 $R0
        Call WaitUntilClosed
        ClearErrors
        ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            Abort "无法卸载已安装的版本（$R0）。"
        ${EndIf}
        Delete "$R0\${UNINSTALLER}"
        RMDir "$R0"
    ${EndIf}
    ; A copy unpacked from the zip may be running from the chosen folder.
    StrCpy $0 $INSTDIR
    Call WaitUntilClosed

    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Tirmuna.exe" "" "$INSTDIR\Tirmuna.exe" 0 \
        SW_SHOWNORMAL "" "哪些食物不宜同食，为什么"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tirmuna 食物相克查询"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tirmuna.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; Removes what the setup program put there and nothing else: a folder goes
; only once it is empty, so files the user keeps in it stay.
Section "Uninstall"
    StrCpy $0 $INSTDIR
    Call un.WaitUntilClosed
    !include "${REMOVALS}"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
