# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# The configure step's check of the publisher's host on its own, for
# tst_publisher: cmake -DHOST=<host> -P publisher-host.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Publisher.cmake)
tirmuna_check_publisher_host("${HOST}")
