# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# The hardening Debian builds its own packages with (dpkg-buildflags with
# hardening=+all), for the code we ship: position-independent executables,
# a stack protector, checked string and memory calls, and a relocation table
# that is read-only from the start (-z relro with -z now).

include(CheckPIESupported)
check_pie_supported()

# _FORTIFY_SOURCE works only with optimisation, and the sanitizer and fuzz
# builds want the plain library calls, which their runtimes watch.
set(tirmuna_fortify ON)
if(TIRMUNA_FUZZ OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(tirmuna_fortify OFF)
endif()

# Applies the flags to each target named; executables also get the linker's.
function(tirmuna_harden)
    foreach(target IN LISTS ARGN)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            target_compile_options(${target} PRIVATE -fstack-protector-strong -Wformat -Werror=format-security)
            if(MINGW)
                # MinGW's C runtime has neither the stack protector's nor the
                # checked calls' functions: with the flag at link time GCC adds
                # its libssp, to every program the code ends up in.
                target_link_options(${target} PUBLIC -fstack-protector-strong)
            endif()
            if(tirmuna_fortify)
                target_compile_definitions(${target} PRIVATE
                    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
            endif()
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE" AND NOT APPLE AND NOT WIN32)
                target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
            endif()
        endif()
    endforeach()
endfunction()
