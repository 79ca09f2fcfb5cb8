# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# Targets `format` (lays out every C++ file git tracks as .clang-format says)
# and `check-format` (fails on any difference, changes nothing). The file list
# is read when the target runs, so files added since configuring are included.
# Included by the top-level CMakeLists.txt only when clang-format is found;
# the same file is the script the targets run (cmake -P).

if(CMAKE_SCRIPT_MODE_FILE)
    execute_process(COMMAND git ls-files -- *.cpp *.h *.h.in
        WORKING_DIRECTORY "${SOURCE_DIR}"
        OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" files "${files}")
    if(MODE STREQUAL "check-format")
        set(arguments --dry-run --Werror)
    else()
        set(arguments -i)
    endif()
    execute_process(COMMAND "${CLANG_FORMAT}" ${arguments} ${files}
        WORKING_DIRECTORY "${SOURCE_DIR}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0 AND MODE STREQUAL "check-format")
        message(FATAL_ERROR "Some C++ files differ from .clang-format; the target format lays them out.")
    elseif(NOT result EQUAL 0)
        message(FATAL_ERROR "clang-format failed: ${result}")
    endif()
    return()
endif()

foreach(target IN ITEMS format check-format)
    add_custom_target(${target}
        COMMAND "${CMAKE_COMMAND}" -DMODE=${target} "-DCLANG_FORMAT=${CLANG_FORMAT_EXECUTABLE}"
                "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" -P "${CMAKE_CURRENT_LIST_FILE}"
        COMMENT "clang-format: ${target}"
        VERBATIM)
endforeach()
