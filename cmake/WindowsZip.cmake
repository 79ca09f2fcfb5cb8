# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# The Windows folder that runs as it is, its zip and the setup program made
# from it. `cmake --install BUILD --component windows --prefix FOLDER` lays the
# folder out: the two programs, the Qt, MinGW and zlib DLLs, the plugins, Qt's
# Chinese words, qt.conf, the licence, the read-me and the libraries' notices.
# The targets tirmuna-windows-folder, tirmuna-windows-zip (CPack) and
# tirmuna-setup (NSIS) make them in the build folder; the build preset windows
# builds all three. Debian's Qt has no windeployqt: the list is ours, and the
# test check_folder checks that every DLL the folder's files import is in it.

set(TIRMUNA_WINDOWS_NAME "tirmuna-${TIRMUNA_VERSION_TEXT}-win64")

# On Windows a program finds its DLLs beside itself: everything goes in the
# folder's top, the plugins in the folders Qt looks in.
install(TARGETS tirmuna tirmuna-query RUNTIME DESTINATION . COMPONENT windows)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION . COMPONENT windows)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms COMPONENT windows)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles COMPONENT windows)
install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_CN.qm"
    DESTINATION translations COMPONENT windows)

# The compiler's runtime and MinGW's zlib, from where the compiler finds them.
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll zlib1.dll)
    tirmuna_mingw_file(path ${dll})
    install(FILES "${path}" DESTINATION . COMPONENT windows)
endforeach()

# Qt looks for its plugins and translations beside the program.
file(WRITE ${CMAKE_BINARY_DIR}/windows/qt.conf
    "[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n")
install(FILES ${CMAKE_BINARY_DIR}/windows/qt.conf DESTINATION . COMPONENT windows)

# The notices name the Qt sources, Debian's qt6-base of the version the Linux
# build uses (the one scripts/windows.sh cross-builds), and the options Qt was
# built with, read from the stamp it keeps. (cmake/WindowsRun.cmake has made
# sure this is a Debian host.)
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev
    OUTPUT_VARIABLE QT_SOURCE_VERSION COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${QT6_INSTALL_PREFIX}/.tirmuna-qt-options" qt_options REGEX "^-D")
list(TRANSFORM qt_options PREPEND "      ")
list(JOIN qt_options "\n" QT_OPTIONS)
configure_file(dist/windows/NOTICES.txt ${CMAKE_BINARY_DIR}/windows/NOTICES.in.txt @ONLY)

# Every text in CR LF, with a byte-order mark where it is not plain ASCII.
set(windows_texts
    "${CMAKE_BINARY_DIR}/dist/README.txt|README.txt"
    "${CMAKE_SOURCE_DIR}/LICENSE|LICENSE.txt"
    "${CMAKE_BINARY_DIR}/windows/NOTICES.in.txt|licenses/NOTICES.txt"
    "/usr/share/common-licenses/LGPL-3|licenses/LGPL-3.0.txt"
    "/usr/share/common-licenses/GPL-3|licenses/GPL-3.0.txt"
    "/usr/share/doc/libqt6core6/copyright|licenses/qt6-base-copyright.txt"
    "/usr/share/doc/gcc-mingw-w64-base/copyright|licenses/gcc-runtime-copyright.txt"
    "/usr/share/doc/mingw-w64-common/copyright|licenses/mingw-w64-copyright.txt"
    "/usr/share/doc/libz-mingw-w64/copyright|licenses/zlib-copyright.txt")
set(converted)
foreach(pair IN LISTS windows_texts)
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 input)
    list(GET pair 1 output)
    get_filename_component(destination "${output}" DIRECTORY)
    if(destination STREQUAL "")
        set(destination .)
    endif()
    set(output ${CMAKE_BINARY_DIR}/windows/folder/${output})
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/WindowsText.cmake
        DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/WindowsText.cmake
        VERBATIM)
    list(APPEND converted ${output})
    install(FILES ${output} DESTINATION "${destination}" COMPONENT windows)
endforeach()
add_custom_target(tirmuna-windows-texts ALL DEPENDS ${converted})

# Shipped without symbols. strip writes a new time into each file's header:
# one time, the configure step's (or SOURCE_DATE_EPOCH), makes the folder and
# the zip's copy of it the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(strip_time "$ENV{SOURCE_DATE_EPOCH}")
else()
    string(TIMESTAMP strip_time "%s" UTC)
endif()
install(CODE "
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(binary IN LISTS binaries)
        execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=${strip_time}
            \"${CMAKE_STRIP}\" \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()" COMPONENT windows)

# The zip holds the folder under its own name, and nothing of the other
# install rules (the Linux desktop files).
set(CPACK_PACKAGE_NAME tirmuna)
set(CPACK_PACKAGE_VERSION "${TIRMUNA_VERSION_TEXT}")
set(CPACK_PACKAGE_FILE_NAME "${TIRMUNA_WINDOWS_NAME}")
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};windows;/")
include(CPack)

# The folder, the zip and the setup, each made afresh from the build when its
# target is built; the names come from the one version text.
set(windows_folder "${CMAKE_BINARY_DIR}/${TIRMUNA_WINDOWS_NAME}")
set(windows_zip "${CMAKE_BINARY_DIR}/${TIRMUNA_WINDOWS_NAME}.zip")
set(windows_setup "${CMAKE_BINARY_DIR}/${TIRMUNA_WINDOWS_NAME}-setup.exe")
add_custom_target(tirmuna-windows-folder
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${windows_folder}"
    COMMAND ${CMAKE_COMMAND} --install "${CMAKE_BINARY_DIR}" --component windows --prefix "${windows_folder}"
    COMMENT "Laying out ${windows_folder}"
    VERBATIM)
add_custom_target(tirmuna-windows-zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/cpack"
    COMMAND "${CMAKE_CPACK_COMMAND}" --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake" -B "${CMAKE_BINARY_DIR}/cpack"
    COMMAND ${CMAKE_COMMAND} -E rename "${CMAKE_BINARY_DIR}/cpack/${TIRMUNA_WINDOWS_NAME}.zip" "${windows_zip}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/cpack"
    COMMENT "Zipping ${windows_zip}"
    VERBATIM)
foreach(target IN ITEMS tirmuna-windows-folder tirmuna-windows-zip)
    add_dependencies(${target} tirmuna tirmuna-query tirmuna-windows-texts)
endforeach()

find_program(MAKENSIS_EXECUTABLE makensis)
if(NOT MAKENSIS_EXECUTABLE)
    message(FATAL_ERROR "The Windows setup program is made with makensis (Debian's nsis).")
endif()
set(setup_arguments "-DPRODUCT=${CMAKE_BINARY_DIR}/dist/setup-product.nsh"
    "-DNSI=${PROJECT_SOURCE_DIR}/dist/windows/tirmuna-setup.nsi" "-DMAKENSIS=${MAKENSIS_EXECUTABLE}"
    "-DFOLDER=${windows_folder}")
add_custom_target(tirmuna-setup
    COMMAND ${CMAKE_COMMAND} ${setup_arguments} "-DLISTS=${CMAKE_BINARY_DIR}/setup" "-DOUTFILE=${windows_setup}"
        -P "${PROJECT_SOURCE_DIR}/cmake/WindowsSetup.cmake"
    COMMENT "Making ${windows_setup}"
    VERBATIM)
add_dependencies(tirmuna-setup tirmuna-windows-folder)
# What the build preset windows builds besides everything.
add_custom_target(tirmuna-windows)
add_dependencies(tirmuna-windows tirmuna-windows-zip tirmuna-setup)

if(NOT BUILD_TESTING)
    return()
endif()

# The upgrade checks' older build: the folder with two files more.
set(older "${CMAKE_BINARY_DIR}/older-setup")
add_custom_target(tirmuna-older-setup
    COMMAND ${CMAKE_COMMAND} ${setup_arguments} "-DOLDER=${older}/folder" "-DLISTS=${older}/lists"
        "-DOUTFILE=${older}/older-setup.exe" -P "${PROJECT_SOURCE_DIR}/cmake/WindowsSetup.cmake"
    COMMENT "Making the older setup program for the upgrade checks"
    VERBATIM)
add_dependencies(tirmuna-older-setup tirmuna-windows-folder)

# The checks of what is shipped, label windows with the Windows suites.
set(wine_env ${CMAKE_CROSSCOMPILING_EMULATOR} --env)
set(linux_query "${CMAKE_BINARY_DIR}/linux/src/cli/tirmuna-query")
add_test(NAME compare_with_linux
    COMMAND ${wine_env} "${PROJECT_SOURCE_DIR}/tests/windows/compare_with_linux.sh"
        "${linux_query}" $<TARGET_FILE:tirmuna-query> "${CMAKE_BINARY_DIR}/compare-with-linux")
add_test(NAME check_folder
    COMMAND ${wine_env} "${PROJECT_SOURCE_DIR}/tests/windows/check_folder.sh"
        "${windows_folder}" "${TIRMUNA_VERSION_TEXT}" ${TIRMUNA_WINDOWS_DLLS})
add_test(NAME check_zip COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/check_zip.py" "${windows_zip}" "${windows_folder}")
# Each case in a Wine prefix of its own, on an X server of its own: the
# wizard's screenshot holds the setup's window alone.
add_test(NAME check_setup
    COMMAND "${PROJECT_SOURCE_DIR}/tests/run-on-xvfb.sh" ${wine_env} /usr/bin/python3
        "${PROJECT_SOURCE_DIR}/tests/windows/check_setup.py" "${windows_setup}" "${older}/older-setup.exe"
        "${windows_folder}" "${linux_query}" $<TARGET_FILE:lnkinfo> "${TIRMUNA_PUBLISHER_SITE_NAME}"
        "${CMAKE_BINARY_DIR}/setup-checks" $<TARGET_FILE:bait> $<TARGET_FILE:baitplatform>)
set_tests_properties(compare_with_linux check_folder check_zip check_setup PROPERTIES LABELS windows)
# Made by the target tirmuna-windows (the build preset windows builds it): a
# build of all alone leaves these tests not run, naming what is missing.
set_tests_properties(compare_with_linux PROPERTIES REQUIRED_FILES "${linux_query}")
set_tests_properties(check_folder PROPERTIES REQUIRED_FILES "${windows_folder}/tirmuna-query.exe")
set_tests_properties(check_zip PROPERTIES REQUIRED_FILES "${windows_zip}")
set_tests_properties(check_setup PROPERTIES REQUIRED_FILES "${windows_setup};${older}/older-setup.exe")
# The setup checks install, upgrade and remove some thirty times.
set_tests_properties(check_setup PROPERTIES TIMEOUT 3600 ENVIRONMENT "TIRMUNA_VERSION_TEXT=${TIRMUNA_VERSION_TEXT}")
tirmuna_tests_use_wine_session()

# The Linux build's tirmuna-query, the yardstick of the Windows one's output.
include(ExternalProject)
ExternalProject_Add(tirmuna-linux-query
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${CMAKE_BINARY_DIR}/linux"
    CMAKE_ARGS -DBUILD_TESTING=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target tirmuna-query
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL ON)
add_dependencies(tirmuna-windows tirmuna-older-setup tirmuna-linux-query)
