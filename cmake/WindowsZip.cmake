# The Windows folder that runs as it is, and its zip. `cmake --install BUILD
# --component windows --prefix FOLDER` lays the folder out: the two programs,
# the Qt, MinGW and zlib DLLs, the plugins, Qt's Chinese words, qt.conf, the
# licence, the read-me and the libraries' notices. `cpack` zips that folder
# under its own name; scripts/windows.sh makes the setup program from it.
# Debian's Qt has no windeployqt: the list is ours, and scripts/windows.sh
# checks that every DLL the folder's files import is in it.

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
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
    endif()
    install(FILES "${path}" DESTINATION . COMPONENT windows)
endforeach()

# Qt looks for its plugins and translations beside the program.
file(WRITE ${CMAKE_BINARY_DIR}/windows/qt.conf
    "[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n")
install(FILES ${CMAKE_BINARY_DIR}/windows/qt.conf DESTINATION . COMPONENT windows)

# The notices name the Qt sources, Debian's qt6-base of the version the Linux
# build uses (the one scripts/windows.sh cross-builds), and the options Qt was
# built with, read from the stamp it keeps.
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
