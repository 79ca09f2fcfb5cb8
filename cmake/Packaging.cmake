# Debian package: `cpack -G DEB` in the build directory.
# Included at the end of the top-level CMakeLists.txt, once every install() rule exists.

set(CPACK_PACKAGE_NAME tirmuna)
set(CPACK_PACKAGE_VENDOR "Tirmuna developers")
set(CPACK_PACKAGE_VERSION "${TIRMUNA_VERSION_TEXT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "look up which foods should not be eaten together")
set(CPACK_PACKAGE_DESCRIPTION
"Tirmuna is a small desktop lookup program for Chinese-speaking users.
Type one food, or a pair of foods, and it lists the entries of its
built-in knowledge base that say which foods should not be eaten
together, and why. Nothing is downloaded.

The package also holds tirmuna-query, which runs the same search in a
terminal.

Tirmuna 食物相克查询：哪些食物不宜同食，为什么。")
set(CPACK_PACKAGE_CONTACT "Tirmuna developers <dev@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build type may keep debug info; users do not need it.
set(CPACK_STRIP_FILES ON)
# strip keeps the compilers' version notes in .comment; Debian's own packages
# drop them too.
if(CMAKE_STRIP)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(program tirmuna tirmuna-query)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.com/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (dpkg-dev) finds the Qt 6 and C++ runtime libraries.
# The xcb platform plugin is loaded at run time, so it has to be named here;
# without it the window program cannot start on X11.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own words (context menus, the error box's button) in Chinese. All text
# is Chinese: without a CJK font every character is an empty box, so a font is
# a dependency, not a recommendation.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei")
# On a Wayland desktop qt6-wayland gives a native window instead of one
# through Xwayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

if(NOT CPACK_GENERATOR)
    set(CPACK_GENERATOR DEB)
endif()

include(CPack)
