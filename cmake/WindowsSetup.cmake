# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# cmake -DFOLDER=dir -DLISTS=dir -DPRODUCT=file -DNSI=file -DOUTFILE=file -DMAKENSIS=program
#       [-DOLDER=dir] -P WindowsSetup.cmake
# Makes the setup program from the Windows folder (the zip's): it installs
# exactly the folder's files, from lists written here from the folder, never
# kept by hand. files.nsh writes each folder and file, checks.nsh tests
# beforehand that each can be written, removals.nsh removes them again.
#
# With OLDER, the setup is made from a copy of the folder in OLDER that holds
# two files more, one in a folder of its own: an older build that shipped
# them, for the upgrade checks (tests/windows/check_setup.py).

if(OLDER)
    file(REMOVE_RECURSE "${OLDER}")
    get_filename_component(parent "${OLDER}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    execute_process(COMMAND cp -a "${FOLDER}" "${OLDER}" COMMAND_ERROR_IS_FATAL ANY)
    file(MAKE_DIRECTORY "${OLDER}/stale")
    file(WRITE "${OLDER}/stale/old.dll" "old\n")
    file(WRITE "${OLDER}/old-notes.txt" "old\n")
    set(FOLDER "${OLDER}")
endif()

if(EXISTS "${FOLDER}/uninstall.exe")
    message(FATAL_ERROR "The folder must not hold a file named like the uninstaller: ${FOLDER}/uninstall.exe")
endif()

# A relative path as NSIS text: Windows separators, and $ (which starts a
# variable there) doubled.
function(nsis_path out path)
    string(REPLACE "$" "$$" path "${path}")
    string(REPLACE "/" "\\" path "${path}")
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
set(dirs)
set(keys)
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${FOLDER}/${entry}")
        list(APPEND dirs "${entry}")
    else()
        # Files grouped by folder, top first, so each folder is entered once.
        get_filename_component(dir "${entry}" DIRECTORY)
        if(dir STREQUAL "")
            list(APPEND keys ".\t${entry}")
        else()
            list(APPEND keys "./${dir}\t${entry}")
        endif()
    endif()
endforeach()
list(SORT dirs)
list(SORT keys)

set(files "")
set(checks "")
set(removals "")
foreach(dir IN LISTS dirs)
    nsis_path(path "${dir}")
    string(APPEND checks "!insertmacro CHECK_FOLDER \"${path}\"\n")
endforeach()
set(outdir "\n")
foreach(key IN LISTS keys)
    string(REGEX REPLACE "^[^\t]*\t" "" entry "${key}")
    get_filename_component(dir "${entry}" DIRECTORY)
    if(NOT dir STREQUAL outdir)
        if(dir STREQUAL "")
            string(APPEND files [[!insertmacro INSTALL_FOLDER "$INSTDIR"]] "\n")
        else()
            nsis_path(path "${dir}")
            string(APPEND files [[!insertmacro INSTALL_FOLDER "$INSTDIR\]] "${path}\"\n")
        endif()
        set(outdir "${dir}")
    endif()
    nsis_path(path "${entry}")
    string(REPLACE "$" "$$" source "${FOLDER}/${entry}")
    string(APPEND files "!insertmacro INSTALL_FILE \"${source}\" " [["$INSTDIR\]] "${path}\"\n")
    string(APPEND checks "!insertmacro CHECK_FILE \"${path}\"\n")
    string(APPEND removals [[Delete "$INSTDIR\]] "${path}\"\n")
endforeach()
# Deepest folders first; each goes only when empty.
list(REVERSE dirs)
foreach(dir IN LISTS dirs)
    nsis_path(path "${dir}")
    string(APPEND removals [[RMDir "$INSTDIR\]] "${path}\"\n")
endforeach()

file(MAKE_DIRECTORY "${LISTS}")
file(WRITE "${LISTS}/files.nsh" "${files}")
file(WRITE "${LISTS}/checks.nsh" "${checks}")
file(WRITE "${LISTS}/removals.nsh" "${removals}")

execute_process(COMMAND "${MAKENSIS}" -V2 -INPUTCHARSET UTF8
        "-DPRODUCT=${PRODUCT}" "-DFILES=${LISTS}/files.nsh" "-DCHECKS=${LISTS}/checks.nsh"
        "-DREMOVALS=${LISTS}/removals.nsh" "-DOUTFILE=${OUTFILE}" "${NSI}"
    COMMAND_ERROR_IS_FATAL ANY)
