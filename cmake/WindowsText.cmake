# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

# cmake -DINPUT=file -DOUTPUT=file -P WindowsText.cmake
# Text for Windows readers: CR LF line ends and, when it is not plain ASCII, a
# UTF-8 byte-order mark, without which Notepad and other Windows editors read
# it in the system's code page ("Lainé" as "Lai茅" on a Chinese Windows).
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 1 first)
string(ASCII 127 last)
if(text MATCHES "[^${first}-${last}]")
    string(ASCII 239 187 191 bom)
    string(PREPEND text "${bom}")
endif()
file(WRITE "${OUTPUT}" "${text}")
