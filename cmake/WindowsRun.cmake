# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# Running the Windows programs of a cross build on the build machine: the skin
# packer during the build, the tests under CTest. Every one goes through Wine,
# by way of cmake/wine-run.sh, which sets Wine's environment from the settings
# written here. Included by the top-level CMakeLists.txt when cross-compiling
# for Windows, after Qt is found and before any target exists.

# The folder's notices and licence texts are Debian's: the Qt sources' version
# from dpkg, the licences from /usr/share/common-licenses and the packages'
# copyright files.
find_program(DPKG_QUERY_EXECUTABLE dpkg-query)
if(NOT DPKG_QUERY_EXECUTABLE OR NOT EXISTS /usr/share/common-licenses/LGPL-3)
    message(FATAL_ERROR "The Windows build is made on a Debian host (Debian 12): it reads dpkg-query and "
                        "/usr/share/common-licenses, which this machine does not have.")
endif()

# The DLLs the Windows folder ships, plugins included, as Wine names them:
# Wine is told to load each from the folder rather than its own copy.
set(TIRMUNA_WINDOWS_DLLS Qt6Core Qt6Gui Qt6Widgets qwindows qwindowsvistastyle
    libstdc++-6 libgcc_s_seh-1 libwinpthread-1 libssp-0 zlib1)

# Where the compiler finds its runtime DLLs and MinGW's zlib.
function(tirmuna_mingw_file out name)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${name}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

find_program(WINE_EXECUTABLE wine)
find_program(WINESERVER_EXECUTABLE wineserver)
find_program(XVFB_EXECUTABLE Xvfb)
find_program(LOCALEDEF_EXECUTABLE localedef)
if(NOT WINE_EXECUTABLE OR NOT WINESERVER_EXECUTABLE OR NOT XVFB_EXECUTABLE OR NOT LOCALEDEF_EXECUTABLE)
    message(FATAL_ERROR "The Windows build runs its skin packer and tests under Wine, on an X server of their "
                        "own: it needs wine, wineserver, Xvfb and localedef (Debian's wine, wine64, xvfb and "
                        "locales; bash scripts/deps.sh windows installs them).")
endif()

tirmuna_mingw_file(stdcxx_dll libstdc++-6.dll)
tirmuna_mingw_file(winpthread_dll libwinpthread-1.dll)
get_filename_component(stdcxx_dir "${stdcxx_dll}" DIRECTORY)
get_filename_component(winpthread_dir "${winpthread_dll}" DIRECTORY)
list(JOIN TIRMUNA_WINDOWS_DLLS "," shipped_dlls)
set(TIRMUNA_WINE_SETTINGS "${CMAKE_BINARY_DIR}/wine-settings.sh")
file(CONFIGURE OUTPUT "${TIRMUNA_WINE_SETTINGS}" CONTENT [[
# Written by the configure step (cmake/WindowsRun.cmake) for cmake/wine-run.sh.
tirmuna_wine_prefix='@CMAKE_BINARY_DIR@/wine'
tirmuna_wine_session='@CMAKE_BINARY_DIR@/wine-session/display'
tirmuna_locale_dir='@CMAKE_BINARY_DIR@/locale'
tirmuna_wine_dll_dirs=('@QT6_INSTALL_PREFIX@/@QT6_INSTALL_BINS@' '@stdcxx_dir@' '@winpthread_dir@')
tirmuna_shipped_dlls='@shipped_dlls@'
]] @ONLY)

# A plain variable, read by each target as it is made, so the settings file
# goes with the wrapper; a preset or -D needs give none.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${TIRMUNA_WINE_SETTINGS}")

# Wine's user32 imports a zlib1.dll: found in System32 (Wine's own) before
# PATH, unless the program's folder has ours, as the shipped one does.
tirmuna_mingw_file(zlib_dll zlib1.dll)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/zlib1.dll"
    COMMAND ${CMAKE_COMMAND} -E copy "${zlib_dll}" "${CMAKE_BINARY_DIR}/zlib1.dll"
    DEPENDS "${zlib_dll}" VERBATIM)
add_custom_target(tirmuna-wine-zlib ALL DEPENDS "${CMAKE_BINARY_DIR}/zlib1.dll")

# Every test of the directory it is called in shares one X server and one
# Wine server (the fixture wine_session); call it at the end of each
# directory that adds tests.
function(tirmuna_tests_use_wine_session)
    get_property(tests DIRECTORY PROPERTY TESTS)
    list(REMOVE_ITEM tests wine_session_start wine_session_stop)
    if(tests)
        set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED wine_session)
    endif()
endfunction()

if(BUILD_TESTING)
    set(session "${CMAKE_CURRENT_LIST_DIR}/wine-session.sh")
    add_test(NAME wine_session_start COMMAND "${session}" start "${TIRMUNA_WINE_SETTINGS}")
    add_test(NAME wine_session_stop COMMAND "${session}" stop "${TIRMUNA_WINE_SETTINGS}")
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session)
    set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)
endif()
