# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# The publisher's site name and host (TIRMUNA_PUBLISHER_* in src/app) reach
# the program as data, never as source text: the generated header holds them
# as hex-escaped UTF-8 bytes, so no quote, backslash or macro name in a value
# can turn into code.

# Stops the configure step unless host is a plain DNS host name: ASCII letters,
# digits, hyphens and dots, in labels of 1 to 63 characters that neither start
# nor end with a hyphen. Anything else (a scheme, a user part, a port, a path,
# spaces) would make a broken link, or worse, one that goes somewhere else.
function(tirmuna_check_publisher_host host)
    string(LENGTH "${host}" length)
    set(problem "")
    if(length EQUAL 0)
        set(problem "it is empty")
    elseif(NOT host MATCHES "^[A-Za-z0-9.-]+$")
        set(problem "only ASCII letters, digits, hyphens and dots may be used, with no scheme, user, port, path \
or spaces (write an international name in its xn-- form)")
    elseif(length GREATER 253)
        set(problem "it is longer than 253 characters")
    elseif(host MATCHES "^\\.|\\.\\.|\\.$")
        set(problem "it has an empty label (a leading, trailing or doubled dot)")
    else()
        string(REPLACE "." ";" labels "${host}")
        foreach(label IN LISTS labels)
            string(LENGTH "${label}" label_length)
            if(label_length GREATER 63)
                set(problem "the label \"${label}\" is longer than 63 characters")
            elseif(label MATCHES "^-|-$")
                set(problem "the label \"${label}\" starts or ends with a hyphen")
            endif()
        endforeach()
    endif()
    if(problem)
        message(FATAL_ERROR "TIRMUNA_PUBLISHER_HOST \"${host}\" is not a plain DNS host name: ${problem}. "
                            "Give the host alone, such as www.example.com.")
    endif()
endfunction()

# Sets out to a C++ string literal of hex escapes holding the UTF-8 bytes of value.
function(tirmuna_cxx_byte_literal out value)
    string(HEX "${value}" hex)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# Writes the header publisher.h to output from the site name and the host,
# after checking the host.
function(tirmuna_write_publisher_header output site_name host)
    tirmuna_check_publisher_host("${host}")
    tirmuna_cxx_byte_literal(site_name_bytes "${site_name}")
    tirmuna_cxx_byte_literal(host_bytes "${host}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/app/publisher.h.in ${output} @ONLY)
endfunction()
