# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# cmake -DVERSION_TEXT=text -DCHANGELOG=debian/changelog -P changelog-version.cmake
# The Debian changelog's newest upstream version, up to its first "+" (a
# Debian repack or a snapshot suffix), must be the build's version text: the
# package is named by one and the program shows the other.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^[a-z0-9][a-z0-9+.-]* \\(([^)]+)\\)")
    message(FATAL_ERROR "FAIL  ${CHANGELOG}: no version on its first line: ${first}")
endif()
set(version "${CMAKE_MATCH_1}")
# Without the epoch and the Debian revision.
string(REGEX REPLACE "^[0-9]+:" "" upstream "${version}")
string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
string(REGEX REPLACE "\\+.*$" "" upstream "${upstream}")
if(NOT upstream STREQUAL VERSION_TEXT)
    message(FATAL_ERROR "FAIL  ${CHANGELOG}: version ${version}, upstream ${upstream}; the build's version "
                        "text (CMakeLists.txt) is ${VERSION_TEXT}")
endif()
message(STATUS "ok    ${CHANGELOG}: ${version} is the build's version text ${VERSION_TEXT}")
