; SPDX-FileCopyrightText: 2026 Tirmuna developers
; SPDX-License-Identifier: MIT

; The Windows setup program: a per-user install (no administrator prompt) with
; a Start-menu shortcut and an entry in Settings > Apps, in Simplified Chinese.
;
; scripts/windows.sh builds it with makensis from the folder the zip is made of
; and hands over, with /D:
;   PRODUCT    setup-product.nsh written by CMake (version, publisher)
;   FILES      an INSTALL_FOLDER or INSTALL_FILE line for every folder and file
;   CHECKS     a CHECK_FOLDER or CHECK_FILE line for the same
;   REMOVALS   the Delete and RMDir lines that undo exactly those
;   OUTFILE    the setup program to write
;
; Nothing is written before the chosen folder has been checked: a folder that
; cannot be made or written, or a file of an installed copy that cannot be
; replaced, ends a silent install with status 4 and keeps the wizard on its
; folder page. A write that still fails undoes everything this run changed and
; puts back the copy it was replacing.
;
; A file of a shipped name that this program did not install (the user's own
; README.txt, another program's uninstall.exe) is never written over: into a
; folder without an installed copy it refuses, and over an installed copy it
; replaces only what that copy's own list in the entry names. One setup or
; uninstaller runs at a time.

Unicode true
; The 64-bit stub: the programs are 64-bit anyway, and 64-bit Wine runs it.
Target amd64-unicode
; Per user, as the programs' own manifest (asInvoker) expects.
RequestExecutionLevel user
SetCompressor /SOLID lzma
; A file that cannot be written is never skipped, and never meets NSIS's own
; box (its Chinese text names English buttons): "try" sets the error flag,
; which each INSTALL_FILE checks.
AllowSkipFiles off
SetOverwrite try

!include "${PRODUCT}"
!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include FileFunc.nsh

!define NAME "Tirmuna 食物相克查询"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tirmuna"
; Latin and Chinese, so Windows search finds it under either word.
!define SHORTCUT_NAME "${NAME}.lnk"
!define SHORTCUT "$SMPROGRAMS\${SHORTCUT_NAME}"
!define UNINSTALLER "uninstall.exe"
; The exit status when the chosen folder cannot be made or written (NSIS's own
; 2 stays "gave up", 3 is an older Windows).
!define CANNOT_WRITE 4
; NSIS's own status for a setup that gave up: also that of a second setup.
!define GAVE_UP 2
; The installed copy's own files, one relative path a value, numbered from 1.
!define FILES_KEY "${UNINSTALL_KEY}\Files"
; One setup or uninstaller at a time, per user session.
!define MUTEX "Local\Tirmuna.Setup"
; The switch with which a setup runs the installed copy's uninstaller, which
; then shares the setup's turn instead of waiting for it.
!define BY_SETUP "/BYSETUP"
; Windows' limit on a path, the terminating null included.
!define MAX_PATH 260

Name "${NAME}"
Caption "${NAME}安装程序"
UninstallCaption "${NAME}卸载程序"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tirmuna"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Tirmuna ${VERSION_TEXT}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; Sharp at any scaling; the setup names the Windows versions it knows.
ManifestDPIAware true
ManifestSupportedOS all

!define MUI_ICON "${__FILEDIR__}/tirmuna.ico"
!define MUI_UNICON "${__FILEDIR__}/tirmuna.ico"
; The program's icon on the skin's celadon (dist/icons/render.sh draws it).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/setup-side.bmp"
!define MUI_ABORTWARNING
!define MUI_ABORTWARNING_TEXT "确定要退出 ${NAME}的安装吗？"

; Every page's words are our own: the language file's put a space between the
; name and the Chinese after it, and speak of system files and restarts, which
; a per-user install never touches.
!define MUI_WELCOMEPAGE_TITLE "欢迎安装 ${NAME}"
!define MUI_WELCOMEPAGE_TEXT "本向导将为您安装 ${NAME} ${VERSION_TEXT}：输入一种或一对食物，查询哪些食物不宜同食，以及为什么。$\r$\n$\r$\n它只安装给当前用户：写入您选择的文件夹、“开始”菜单中的快捷方式和“应用”中的卸载项，不需要管理员权限，也不需要重新启动电脑。$\r$\n$\r$\n点击“下一步”继续。"
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_TEXT "选择安装位置"
!define MUI_PAGE_HEADER_SUBTEXT "选择安装 ${NAME}的文件夹。"
!define MUI_DIRECTORYPAGE_TEXT_TOP "${NAME}将安装到下面的文件夹。要安装到其他文件夹，请点击“浏览”另选一个，或者直接输入它的路径。已安装的版本会被替换，您自己的文件会保留。$\r$\n$\r$\n点击“安装”开始安装。"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "安装文件夹"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
; NSIS would grey out 安装 on a disk too small, without a word: the page's
; leave function says why instead.
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "正在安装"
!define MUI_PAGE_HEADER_SUBTEXT "正在安装 ${NAME}，请稍候。"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "安装完成"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NAME}已经安装好了。"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "安装未完成"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "这台电脑上的内容已恢复到安装之前的样子。"
!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "${NAME}已安装"
!define MUI_FINISHPAGE_TEXT "${NAME}已安装到“$INSTDIR”。以后可以在“开始”菜单中打开它。$\r$\n$\r$\n点击“完成”关闭安装向导。"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Tirmuna.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 ${NAME}"
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_HEADER_TEXT "卸载 ${NAME}"
!define MUI_PAGE_HEADER_SUBTEXT "从这台电脑上删除 ${NAME}。"
!define MUI_UNCONFIRMPAGE_TEXT_TOP "将从下面的文件夹中删除 ${NAME}，以及它在“开始”菜单中的快捷方式和“应用”中的卸载项。您自己放在这个文件夹里的文件会保留。$\r$\n点击“卸载”开始卸载。"
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "卸载文件夹"
!insertmacro MUI_UNPAGE_CONFIRM

!define MUI_PAGE_HEADER_TEXT "正在卸载"
!define MUI_PAGE_HEADER_SUBTEXT "正在卸载 ${NAME}，请稍候。"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "卸载完成"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NAME}已经卸载。"
; The page leaves its own abort header defined.
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "卸载未完成"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "${NAME}没有卸载。"
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

; The folder page's space lines, in Chinese punctuation.
LangString ^SpaceRequired ${LANG_SIMPCHINESE} "所需空间："
LangString ^SpaceAvailable ${LANG_SIMPCHINESE} "可用空间："
; NSIS's own boxes for a file it cannot write, with the buttons' own words:
; SetOverwrite try keeps the first two away, the last is a full disk's.
LangString ^FileError ${LANG_SIMPCHINESE} "无法写入文件：$\r$\n$\t“$0”$\r$\n点击“中止”停止安装，点击“重试”再写一次，点击“忽略”跳过这个文件。"
LangString ^FileError_NoIgnore ${LANG_SIMPCHINESE} "无法写入文件：$\r$\n$\t“$0”$\r$\n点击“重试”再写一次，或者点击“取消”停止安装。"
LangString ^ErrorWriting ${LANG_SIMPCHINESE} "无法写入文件（磁盘可能已满）："
; The Browse dialog and the progress line, in the wizard's own words.
LangString ^DirBrowseText ${LANG_SIMPCHINESE} "选择安装 ${NAME}的文件夹："
LangString ^Extract ${LANG_SIMPCHINESE} "正在安装："
LangString ^Delete ${LANG_SIMPCHINESE} "正在删除："

; A version record's numbers are 16 bits each, so the dated version goes in as text.
VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION_TEXT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${NAME}安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Copyright (c) 2026 Tirmuna developers, MIT License"

; The installed copy this one replaces ("" when none).
Var OldFolder
; Where that copy, its shortcut and its entry were saved ("" when not yet).
Var Backup
; 1 once this run has changed anything, so a failure must undo it.
Var Changed
; The nearest folder of $INSTDIR that was there before, which stays.
Var Existing
; Why the chosen folder cannot be used, as a sentence ("" when it can).
Var Cause
; The file or folder a write failed on.
Var Failed
; Why the /D= folder cannot be used before anything is looked at ("" when it can).
Var GivenCause
; The installed copy's list of files, saved with the backup ("" when it has none).
Var OldList
; The folder above $INSTDIR that was there before the first install into it.
Var MadeBelow

; Sets $1 to the Windows error of opening the existing file $1 for writing, 0
; when it opens.
!macro OPEN_ERROR_FUNCTION PREFIX
Function ${PREFIX}OpenError
    Push $2
    System::Call 'kernel32::CreateFileW(w r1, i 0x40000000, i 3, p 0, i 3, i 0, p 0) p .r2 ?e'
    ${If} $2 == -1
        Pop $1
    ${Else}
        Pop $1
        System::Call 'kernel32::CloseHandle(p r2)'
        StrCpy $1 0
    ${EndIf}
    Pop $2
FunctionEnd
!macroend
!insertmacro OPEN_ERROR_FUNCTION ""
!insertmacro OPEN_ERROR_FUNCTION "un."

!define ERROR_SHARING_VIOLATION 32
!define ERROR_LOCK_VIOLATION 33

; Sets $2 to PROGRAM when that program of the folder in $0 is running: a running
; program's file opens for writing with a sharing violation. Any other refusal
; (no right, a read-only file) is the folder check's to report.
!macro FIND_RUNNING PROGRAM
    ${If} $2 == ""
    ${AndIf} ${FileExists} "$0\${PROGRAM}"
        StrCpy $1 "$0\${PROGRAM}"
        Call ${PREFIX}OpenError
        ${If} $1 == ${ERROR_SHARING_VIOLATION}
        ${OrIf} $1 == ${ERROR_LOCK_VIOLATION}
            StrCpy $2 "${PROGRAM}"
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

; Sets $2 to the attributes of the path in $1, -1 when there is nothing there.
; A bare drive ("Q:") is asked for its root, never its current folder.
Function Attributes
    StrCpy $2 $1 1 -1
    ${If} $2 == ":"
        System::Call 'kernel32::GetFileAttributesW(w "$1\") i .r2'
    ${Else}
        System::Call 'kernel32::GetFileAttributesW(w "$1") i .r2'
    ${EndIf}
FunctionEnd

!define IS_FOLDER 0x10

; Sets $Cause unless a file can be made in the existing folder $1: a file made
; and deleted at once is the one test that holds for every reason a folder
; refuses (rights, a read-only medium, a locked folder).
Function ProbeFolder
    ; The probe's own file is no part of the progress line.
    SetDetailsPrint none
    StrCpy $3 $1 1 -1
    ${If} $3 == ":"
        StrCpy $3 "$1\"
    ${Else}
        StrCpy $3 $1
    ${EndIf}
    ; Wine hands back a name even when it could not make the file.
    ClearErrors
    GetTempFileName $3 $3
    ${If} ${Errors}
    ${OrIf} $3 == ""
    ${OrIfNot} ${FileExists} $3
        StrCpy $Cause "不能在“$1”中写入文件（没有权限，或者它是只读的）。"
    ${Else}
        Delete $3
    ${EndIf}
    SetDetailsPrint lastused
FunctionEnd

; 1 while the folder in $0 holds no installed copy of ours: a file of a shipped
; name there is someone else's.
Var Fresh

; For the lists of CHECKS, under the folder in $0. With VISIT_FOLDER or
; VISIT_FILE defined, each line inserts that macro instead, so the one list
; also records, and looks for, the files this setup installs.
!macro CHECK_FOLDER RELATIVE
    !ifdef VISIT_FOLDER
        !insertmacro ${VISIT_FOLDER} "${RELATIVE}"
    !else
    ${If} $Cause == ""
        StrCpy $1 "$0\${RELATIVE}"
        Call Attributes
        ${If} $2 != -1
            IntOp $2 $2 & ${IS_FOLDER}
            ${If} $2 == 0
                StrCpy $Cause "“$1”是一个文件，这里需要一个同名的文件夹。"
            ${Else}
                Call ProbeFolder
            ${EndIf}
        ${EndIf}
    ${EndIf}
    !endif
!macroend

!macro CHECK_FILE RELATIVE
    !ifdef VISIT_FILE
        !insertmacro ${VISIT_FILE} "${RELATIVE}"
    !else
    ${If} $Cause == ""
        StrCpy $1 "$0\${RELATIVE}"
        ; The Start menu and Explorer cannot open a longer path.
        StrLen $2 $1
        ${If} $2 >= ${MAX_PATH}
            StrCpy $Cause "路径太长：安装后的文件“$1”有 $2 个字符，Windows 只能打开少于 ${MAX_PATH} 个字符的路径。"
        ${EndIf}
    ${EndIf}
    ${If} $Cause == ""
        Call Attributes
        ${If} $2 != -1
            IntOp $2 $2 & ${IS_FOLDER}
            ${If} $2 != 0
                StrCpy $Cause "“$1”是一个文件夹，这里需要一个同名的文件。"
            ${ElseIf} $Fresh == 1
                StrCpy $Cause "这个文件夹里已经有“$1”，它不是 ${NAME}安装的文件，安装会覆盖它。"
            ${Else}
                Call OpenError
                ${If} $1 == ${ERROR_SHARING_VIOLATION}
                ${OrIf} $1 == ${ERROR_LOCK_VIOLATION}
                    StrCpy $Cause "不能替换“$0\${RELATIVE}”（它正被其他程序使用）。"
                ${ElseIf} $1 != 0
                    StrCpy $Cause "不能写入“$0\${RELATIVE}”（没有权限，或者它是只读的）。"
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${EndIf}
    !endif
!macroend

!macro NO_VISIT RELATIVE
!macroend

; Sets $Cause when a file this setup installs is already in $INSTDIR.
!macro FIND_LEFT RELATIVE
    ${If} $Cause == ""
    ${AndIf} ${FileExists} "$INSTDIR\${RELATIVE}"
        StrCpy $Cause "这个文件夹里已经有“$INSTDIR\${RELATIVE}”，它不是 ${NAME}安装的文件，安装会覆盖它。"
    ${EndIf}
!macroend

; The entry's value naming the nearest folder above the installed one that
; was there before the first install: the uninstaller removes the empty ones
; below it that the setup made.
!define MADE_BELOW "MadeBelow"

; Each file in the entry's list, as value $R1 + 1.
!macro RECORD_FILE RELATIVE
    IntOp $R1 $R1 + 1
    WriteRegStr HKCU "${FILES_KEY}" $R1 "${RELATIVE}"
!macroend

; Sets $Failed to the first file of the list that is still in $INSTDIR.
!macro FIND_KEPT RELATIVE
    ${If} $Failed == ""
    ${AndIf} ${FileExists} "$INSTDIR\${RELATIVE}"
        StrCpy $Failed "$INSTDIR\${RELATIVE}"
    ${EndIf}
!macroend

; Every file of the folder list, in the folder in $0.
Function CheckFiles
    !include "${CHECKS}"
    !insertmacro CHECK_FILE "${UNINSTALLER}"
FunctionEnd

!define VISIT_FOLDER NO_VISIT
!define VISIT_FILE FIND_LEFT
Function FindLeft
    !include "${CHECKS}"
    !insertmacro CHECK_FILE "${UNINSTALLER}"
FunctionEnd
!undef VISIT_FILE
!define VISIT_FILE RECORD_FILE
Function RecordFiles
    DeleteRegKey HKCU "${FILES_KEY}"
    StrCpy $R1 0
    !include "${CHECKS}"
    WriteRegStr HKCU "${FILES_KEY}" "${MADE_BELOW}" $MadeBelow
FunctionEnd
!undef VISIT_FILE
!define VISIT_FILE FIND_KEPT
Function un.FindKept
    StrCpy $Failed ""
    !include "${CHECKS}"
FunctionEnd
!undef VISIT_FILE
!undef VISIT_FOLDER

; Sets $Cause ("" when the install can go ahead) and $Existing, writing
; nothing: the chosen folder can be made or written, and every file this
; setup replaces, in it and in the installed copy, can be written.
Function CheckFolder
    StrCpy $Cause ""
    StrCpy $1 $INSTDIR
    ; A drive letter and a colon, or a network path.
    StrCpy $2 $1 2 1
    StrCpy $3 $1 2
    ${If} $2 != ":\"
    ${AndIf} $3 != "\\"
        StrCpy $Cause "“$1”不是完整的文件夹路径。"
        Return
    ${EndIf}
    ; "C:\New\..\Up" is C:\Up: made as written, it would also make C:\New.
    System::Call 'kernel32::GetFullPathNameW(w r1, i ${NSIS_MAX_STRLEN}, w .r2, p 0) i .r3'
    ${If} $3 > 0
    ${AndIf} $3 < ${NSIS_MAX_STRLEN}
        StrCpy $INSTDIR $2
        StrCpy $1 $2
    ${EndIf}
    ${Do}
        Call Attributes
        ${If} $2 != -1
            IntOp $2 $2 & ${IS_FOLDER}
            ${If} $2 == 0
                StrCpy $Cause "“$1”是一个文件，不是文件夹。"
                Return
            ${EndIf}
            ${Break}
        ${EndIf}
        ${GetParent} $1 $2
        ${If} $2 == ""
            StrCpy $Cause "找不到驱动器或网络位置“$1”。"
            Return
        ${EndIf}
        StrCpy $1 $2
    ${Loop}
    StrCpy $Existing $1
    Call ProbeFolder
    StrCpy $0 $INSTDIR
    StrCpy $Fresh 1
    ${If} $OldFolder == $INSTDIR
        StrCpy $Fresh 0
    ${EndIf}
    Call CheckFiles
    ${If} $OldFolder != ""
    ${AndIf} $OldFolder != $INSTDIR
        StrCpy $0 $OldFolder
        StrCpy $Fresh 0
        Call CheckFiles
    ${EndIf}
FunctionEnd

Function FindOldFolder
    ReadRegStr $OldFolder HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $OldFolder == ""
    ${OrIfNot} ${FileExists} "$OldFolder\${UNINSTALLER}"
        StrCpy $OldFolder ""
    ${EndIf}
FunctionEnd

; Nothing is written until neither program runs and the folder passes
; CheckFolder. Sets $Cause.
Function CanInstall
    Call FindOldFolder
    ${If} $OldFolder != ""
        StrCpy $0 $OldFolder
        Call WaitUntilClosed
    ${EndIf}
    StrCpy $0 $INSTDIR
    Call WaitUntilClosed
    Call CheckFolder
FunctionEnd

; The wizard says what is wrong and stays on the folder page.
Function DirectoryLeave
    GetInstDirError $0
    ${If} $0 == 2
        SectionGetSize 0 $1
        IntOp $1 $1 / 1024
        IntOp $1 $1 + 1
        MessageBox MB_OK|MB_ICONSTOP "“$INSTDIR”所在的磁盘空间不足：${NAME}需要约 $1 MB。$\r$\n$\r$\n请先腾出空间，或者另选一个文件夹。"
        Abort
    ${EndIf}
    Call CanInstall
    ${If} $Cause != ""
        MessageBox MB_OK|MB_ICONSTOP "无法安装到“$INSTDIR”：$Cause$\r$\n$\r$\n请另选一个文件夹。"
        Abort
    ${EndIf}
FunctionEnd

; Sets $1 to Windows' own words for the error $1, with its number.
Function SystemReason
    Push $2
    System::Call 'kernel32::FormatMessageW(i 0x1200, p 0, i r1, i 0, w .r2, i ${NSIS_MAX_STRLEN}, p 0) i'
    ; Its sentence ends in a line break.
    ${DoWhile} $2 != ""
        StrCpy $0 $2 1 -1
        ${If} $0 != "$\r"
        ${AndIf} $0 != "$\n"
        ${AndIf} $0 != " "
            ${Break}
        ${EndIf}
        StrCpy $2 $2 -1
    ${Loop}
    StrCpy $1 "$2（错误 $1）"
    Pop $2
FunctionEnd

; Copies the old copy's file $0 (relative) into the backup; sets $Cause when
; it cannot.
Function BackUpFile
    ${IfNot} ${FileExists} "$OldFolder\$0"
        Return
    ${EndIf}
    ${GetParent} "$Backup\folder\$0" $1
    CreateDirectory $1
    System::Call 'kernel32::CopyFileW(w "$OldFolder\$0", w "$Backup\folder\$0", i 0) i .r1 ?e'
    Pop $2
    ${If} $1 == 0
        StrCpy $1 $2
        Push $0
        Call SystemReason
        Pop $0
        StrCpy $Cause "不能把“$OldFolder\$0”复制到“$Backup”：$1"
    ${EndIf}
FunctionEnd

; The installed copy's files, its shortcut and its entry, saved before its
; uninstaller runs so that a failed upgrade can put them back. Only the files
; the copy's list names: the user's own in that folder are never touched.
Function BackUpOld
    SetDetailsPrint none
    InitPluginsDir
    StrCpy $Backup "$PLUGINSDIR\old"
    CreateDirectory "$Backup\folder"
    CreateDirectory "$Backup\shortcut"
    StrCpy $Cause ""
    StrCpy $OldList ""
    ReadRegStr $1 HKCU "${FILES_KEY}" "1"
    ${If} $1 == ""
        ; A copy whose entry has no list: all of its folder.
        ClearErrors
        CopyFiles /SILENT "$OldFolder\*.*" "$Backup\folder"
        ${If} ${Errors}
            StrCpy $Cause "不能复制“$OldFolder”中的文件。"
        ${EndIf}
    ${Else}
        StrCpy $OldList "$Backup\files.txt"
        FileOpen $4 $OldList w
        StrCpy $3 1
        ${Do}
            ReadRegStr $0 HKCU "${FILES_KEY}" $3
            ${If} $0 == ""
                ${Break}
            ${EndIf}
            FileWrite $4 "$0$\r$\n"
            Call BackUpFile
            ${If} $Cause != ""
                ${Break}
            ${EndIf}
            IntOp $3 $3 + 1
        ${Loop}
        FileClose $4
        ${If} $Cause == ""
            StrCpy $0 "${UNINSTALLER}"
            Call BackUpFile
        ${EndIf}
    ${EndIf}
    ${If} $Cause == ""
    ${AndIf} ${FileExists} "${SHORTCUT}"
        ClearErrors
        CopyFiles /SILENT "${SHORTCUT}" "$Backup\shortcut"
        ${If} ${Errors}
            StrCpy $Cause "不能复制“开始”菜单中的快捷方式。"
        ${EndIf}
    ${EndIf}
    ${If} $Cause == ""
        nsExec::Exec '"$SYSDIR\reg.exe" export "HKCU\${UNINSTALL_KEY}" "$Backup\entry.reg" /y'
        Pop $1
        ${If} $1 != 0
            StrCpy $Cause "不能导出“应用”中的卸载项。"
        ${EndIf}
    ${EndIf}
    ${If} $Cause != ""
        StrCpy $Backup ""
        MessageBox MB_OK|MB_ICONSTOP "无法备份已安装的版本（$OldFolder），未做任何更改：$Cause" /SD IDOK
        SetErrorLevel ${CANNOT_WRITE}
        Abort "无法备份已安装的版本，未做任何更改：$Cause"
    ${EndIf}
    SetDetailsPrint lastused
FunctionEnd

; Sets $Failed to the first file of the old copy's list that is still there.
Function FindOldKept
    StrCpy $Failed ""
    ${If} $OldList == ""
        Return
    ${EndIf}
    FileOpen $4 $OldList r
    ${Do}
        ClearErrors
        FileRead $4 $1
        ${If} ${Errors}
            ${Break}
        ${EndIf}
        StrCpy $1 $1 -2
        ${If} ${FileExists} "$OldFolder\$1"
            StrCpy $Failed "$OldFolder\$1"
            ${Break}
        ${EndIf}
    ${Loop}
    FileClose $4
FunctionEnd

; 1 once this run has written a file of its own list into $INSTDIR: before
; that, a file there of a shipped name is not this run's to remove.
Var Written

; Undoes what this run changed: the files and folders it wrote, then the
; installed copy it replaced, with that copy's shortcut and entry.
Function RollBack
    ${If} $Changed != 1
        Return
    ${EndIf}
    StrCpy $Changed 0
    SetDetailsPrint none
    ; A folder that is the current one cannot be removed. The shortcut and
    ; the entry are written after the last thing that can fail, so there are
    ; none of this run's to remove.
    SetOutPath $TEMP
    ${If} $Written == 1
        !include "${REMOVALS}"
        Delete "$INSTDIR\${UNINSTALLER}"
    ${EndIf}
    StrCpy $1 $INSTDIR
    ${Do}
        ${If} $1 == $Existing
        ${OrIf} $1 == ""
            ${Break}
        ${EndIf}
        RMDir $1
        ${GetParent} $1 $1
    ${Loop}
    ${If} $Backup != ""
        CreateDirectory $OldFolder
        CopyFiles /SILENT "$Backup\folder\*.*" "$OldFolder"
        CopyFiles /SILENT "$Backup\shortcut\*.*" "$SMPROGRAMS"
        nsExec::Exec '"$SYSDIR\reg.exe" import "$Backup\entry.reg"'
        Pop $1
    ${EndIf}
    SetDetailsPrint lastused
FunctionEnd

; For the lists of FILES: each write that fails ends the install.
!macro INSTALL_FOLDER FOLDER
    ClearErrors
    SetOutPath "${FOLDER}"
    ${If} ${Errors}
        StrCpy $Failed "${FOLDER}"
        Goto write_failed
    ${EndIf}
!macroend

!macro INSTALL_FILE SOURCE TARGET
    ClearErrors
    File "${SOURCE}"
    ${If} ${Errors}
        StrCpy $Failed "${TARGET}"
        Goto write_failed
    ${EndIf}
!macroend

; Sets $GivenCause unless the folder $1 is one Windows allows: NSIS would drop
; the characters it forbids and install into what is left.
Function CheckGivenCharacters
    StrLen $3 $1
    StrCpy $2 0
    ${DoWhile} $2 < $3
        StrCpy $4 $1 1 $2
        ; A colon only after the drive letter.
        ${If} $4 == ":"
        ${AndIf} $2 == 1
            StrCpy $4 ""
        ${EndIf}
        ${If} $4 == "/"
        ${OrIf} $4 == "*"
        ${OrIf} $4 == "?"
        ${OrIf} $4 == "$\""
        ${OrIf} $4 == "<"
        ${OrIf} $4 == ">"
        ${OrIf} $4 == "|"
        ${OrIf} $4 == ":"
            StrCpy $GivenCause "“$1”中有 Windows 不允许用在文件夹名中的字符“$4”。"
            Return
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
FunctionEnd

; NSIS quietly replaces a /D= folder it finds unusable (no such drive, a file
; in the way) with the default one before anything of ours runs, keeps /D=
; out of $CMDLINE, ignores a quoted "/D=..." and strips the characters Windows
; forbids: take the folder from the process's own command line, where /D= is
; the rest of the line, so that such a folder is refused, not swapped.
Function UseGivenFolder
    StrCpy $GivenCause ""
    System::Call 'kernel32::GetCommandLineW() w .r0'
    StrLen $1 $0
    IntOp $1 $1 - 4
    ; Set once /D= turns up anywhere, and once it is found in a form read here.
    StrCpy $5 ""
    StrCpy $6 ""
    ${DoWhile} $1 >= 0
        StrCpy $2 $0 4 $1
        StrCpy $3 $0 5 $1
        StrCpy $4 $0 3 $1
        ${If} $4 == "/D="
            StrCpy $5 1
        ${EndIf}
        ${If} $2 == " /D="
            StrCpy $6 1
            IntOp $1 $1 + 4
            StrCpy $1 $0 "" $1
            ${Break}
        ${ElseIf} $3 == " $\"/D="
            ; Quoted whole, as PowerShell passes it: up to the closing quote,
            ; with nothing after it.
            StrCpy $6 1
            IntOp $1 $1 + 5
            StrCpy $1 $0 "" $1
            StrLen $3 $1
            StrCpy $2 0
            ${DoWhile} $2 < $3
                StrCpy $4 $1 1 $2
                ${If} $4 == "$\""
                    ${Break}
                ${EndIf}
                IntOp $2 $2 + 1
            ${Loop}
            IntOp $4 $2 + 1
            StrCpy $4 $1 "" $4
            StrCpy $1 $1 $2
            ${If} $2 == $3
                StrCpy $GivenCause "“/D=$1”少了结尾的引号。"
                Return
            ${EndIf}
            ${DoWhile} $4 != ""
                StrCpy $2 $4 1
                ${If} $2 != " "
                    StrCpy $GivenCause "“/D=”必须是命令行的最后一项。"
                    Return
                ${EndIf}
                StrCpy $4 $4 "" 1
            ${Loop}
            ${Break}
        ${EndIf}
        IntOp $1 $1 - 1
    ${Loop}
    ${If} $6 != 1
        ${If} $5 == 1
            StrCpy $GivenCause "命令行中的“/D=”无法识别：它必须是最后一项，写成 /D=文件夹，或者整个加上引号。"
        ${EndIf}
        Return
    ${EndIf}
    ${DoWhile} $1 != ""
        StrCpy $2 $1 1 -1
        ${If} $2 != "\"
        ${AndIf} $2 != " "
            ${Break}
        ${EndIf}
        StrCpy $1 $1 -1
    ${Loop}
    Call CheckGivenCharacters
    StrCpy $INSTDIR $1
FunctionEnd

; One setup or uninstaller at a time: a second one would back up, replace or
; remove files the first is writing. The mutex is the process's until it ends.
!macro ONE_AT_A_TIME MESSAGE
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${MUTEX}") p .r0 ?e'
    Pop $1
    ${If} $1 == 183
        MessageBox MB_OK|MB_ICONEXCLAMATION "${MESSAGE}" /SD IDOK
        SetErrorLevel ${GAVE_UP}
        Quit
    ${EndIf}
!macroend

Function .onInit
    SetShellVarContext current
    ; Qt 6.4 needs Windows 10: on older systems the program would only show a
    ; bare "DLL missing" box.
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP \
            "${NAME}需要 64 位 Windows 10 或更新的版本，无法安装在这台电脑上。" /SD IDOK
        SetErrorLevel 3
        Quit
    ${EndIf}
    !insertmacro ONE_AT_A_TIME "${NAME}的安装程序已在运行（或者正在卸载它）。请等它结束后再试。"
    Call UseGivenFolder
    ${If} $GivenCause != ""
        MessageBox MB_OK|MB_ICONSTOP "无法安装到“/D=”给出的文件夹：$GivenCause" /SD IDOK
        SetErrorLevel ${CANNOT_WRITE}
        Quit
    ${EndIf}
FunctionEnd

; A write that failed where the section could not see it (NSIS ends the
; section itself when a disk fills up).
Function .onInstFailed
    ${If} $Changed == 1
        Call RollBack
        SetErrorLevel ${CANNOT_WRITE}
    ${EndIf}
FunctionEnd

Function un.onInit
    SetShellVarContext current
    ; A setup runs the installed copy's uninstaller in its own turn.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "${BY_SETUP}" $1
    ${If} ${Errors}
        !insertmacro ONE_AT_A_TIME "${NAME}的安装程序已在运行（或者正在卸载它）。请等它结束后再试。"
    ${EndIf}
FunctionEnd

Section
    Call CanInstall
    ${If} $Cause != ""
        MessageBox MB_OK|MB_ICONSTOP "无法安装到“$INSTDIR”：$Cause" /SD IDOK
        SetErrorLevel ${CANNOT_WRITE}
        Abort "无法安装到“$INSTDIR”，未做任何更改。"
    ${EndIf}

    ; Over a copy in the same folder, the folders the first install made.
    StrCpy $MadeBelow $Existing
    ${If} $OldFolder == $INSTDIR
        ReadRegStr $1 HKCU "${FILES_KEY}" "${MADE_BELOW}"
        ${If} $1 != ""
            StrCpy $MadeBelow $1
        ${EndIf}
    ${EndIf}

    ; An installed copy goes first, through its own uninstaller: that leaves
    ; one entry, and no file that this build no longer ships. _?= keeps the
    ; uninstaller in place, so this waits until it has finished.
    ${If} $OldFolder != ""
        Call BackUpOld
        StrCpy $Changed 1
        ClearErrors
        ExecWait '"$OldFolder\${UNINSTALLER}" /S ${BY_SETUP} _?=$OldFolder' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            StrCpy $Failed "$OldFolder"
            Goto delete_failed
        ${EndIf}
        ; A file it could not delete would stay for good, known to no
        ; later uninstaller.
        Call FindOldKept
        ${If} $Failed != ""
            Goto delete_failed
        ${EndIf}
        Delete "$OldFolder\${UNINSTALLER}"
        RMDir "$OldFolder"
    ${EndIf}
    ; What is left of a shipped name was never the old copy's: the user's own.
    StrCpy $Cause ""
    Call FindLeft
    ${If} $Cause != ""
        Call RollBack
        MessageBox MB_OK|MB_ICONSTOP "无法安装到“$INSTDIR”：$Cause安装没有完成，这台电脑上的内容已恢复到安装之前的样子。" /SD IDOK
        SetErrorLevel ${CANNOT_WRITE}
        Abort "无法安装到“$INSTDIR”，未做任何更改。"
    ${EndIf}

    StrCpy $Changed 1
    StrCpy $Written 1
    !include "${FILES}"
    ClearErrors
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    ${If} ${Errors}
        StrCpy $Failed "$INSTDIR\${UNINSTALLER}"
        Goto write_failed
    ${EndIf}

    ; The shortcut and the entry come last: they never point at a folder
    ; that is not complete.
    SetOutPath "$INSTDIR"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\Tirmuna.exe" "" "$INSTDIR\Tirmuna.exe" 0 \
        SW_SHOWNORMAL "" "哪些食物不宜同食，为什么"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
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
    ; What the next upgrade may replace, and back up.
    Call RecordFiles
    StrCpy $Changed 0
    Return

    delete_failed:
    Call RollBack
    MessageBox MB_OK|MB_ICONSTOP "无法删除已安装版本的文件“$Failed”。安装没有完成，这台电脑上的内容已恢复到安装之前的样子。" /SD IDOK
    SetErrorLevel ${CANNOT_WRITE}
    Abort "无法删除“$Failed”，安装已撤销。"

    write_failed:
    Call RollBack
    MessageBox MB_OK|MB_ICONSTOP "无法写入“$Failed”。安装没有完成，这台电脑上的内容已恢复到安装之前的样子。" /SD IDOK
    SetErrorLevel ${CANNOT_WRITE}
    Abort "无法写入“$Failed”，安装已撤销。"
SectionEnd

; Removes what the setup program put there and nothing else: a folder goes
; only once it is empty, so files the user keeps in it stay. A file it cannot
; delete keeps the uninstaller and the entry, so that it can be run again.
Section "Uninstall"
    StrCpy $0 $INSTDIR
    Call un.WaitUntilClosed
    !include "${REMOVALS}"
    Call un.FindKept
    ${If} $Failed != ""
        MessageBox MB_OK|MB_ICONSTOP "无法删除“$Failed”。${NAME}没有完全卸载，它在“应用”中的卸载项保留，以后可以再卸载一次。" /SD IDOK
        SetErrorLevel ${CANNOT_WRITE}
        Abort "无法删除“$Failed”，卸载未完成。"
    ${EndIf}
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; Then the folders above it that the setup made, while they are empty.
    ReadRegStr $1 HKCU "${FILES_KEY}" "${MADE_BELOW}"
    ${If} $1 != ""
        StrLen $3 $1
        ${GetParent} $INSTDIR $2
        ${Do}
            StrCpy $4 $2 $3
            ${If} $2 == $1
            ${OrIf} $2 == ""
            ${OrIf} $4 != $1
                ${Break}
            ${EndIf}
            RMDir $2
            ${GetParent} $2 $2
        ${Loop}
    ${EndIf}
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
