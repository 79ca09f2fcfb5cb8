#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""Pinyin through IBus (libpinyin) into the window under Xvfb (Qt's own IBus input context).

usage: ibus.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR
"""

import os
import sys

import desktop
import inputmethod
from desktop import Failure, require


def body(dt):
    args = sys.argv[1:]
    if len(args) != 3:
        raise Failure("usage: ibus.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR")
    tirmuna, tirmuna_query, plugins = args
    tirmuna = desktop.program(tirmuna, "TIRMUNA_PROGRAM")
    tirmuna_query = desktop.program(tirmuna_query, "TIRMUNA_QUERY_PROGRAM")
    require(programs=[("ibus-daemon", "ibus"), ("ibus", "ibus"), ("xdotool", "xdotool")],
            files=[("/usr/libexec/ibus-engine-libpinyin", "ibus-libpinyin"),
                   ("/usr/libexec/ibus-memconf", "ibus"),
                   (os.path.join(plugins, "platforminputcontexts/libibusplatforminputcontextplugin.so"),
                    "libqt6gui6")],
            modules=[("pyatspi", "python3-pyatspi")])
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()

    # Settings live in memory: no dconf, nothing left behind. No panel, no XIM, no emoji picker.
    dt.env["GSETTINGS_BACKEND"] = "memory"
    # Its bus in this desktop's runtime folder: nothing to find or replace
    # outside it, whatever else runs on the machine.
    dt.spawn(["ibus-daemon", "--replace", "--panel=disable", "--emoji-extension=disable",
              "--config=/usr/libexec/ibus-memconf", "--cache=none",
              f"--address=unix:path={dt.runtime}/ibus-bus"], name="ibus-daemon")
    desktop.poll("ibus-daemon", lambda: dt.run(["ibus", "address"], check=False).stdout.strip()
                 not in (b"", b"(null)"), timeout=60)
    address = dt.run(["ibus", "address"]).stdout.decode().strip()
    # libpinyin starts in Chinese mode, so the engine being the current one is pinyin on.
    # Setting it may report a failure while the engine process is still coming up; what counts is the result.
    desktop.poll("IBus to take libpinyin as its engine",
                 lambda: dt.run(["ibus", "engine", "libpinyin"], check=False)
                 and dt.run(["ibus", "engine"], check=False).stdout.strip() == b"libpinyin", timeout=60)

    known_faults = {}
    # Qt 6.8's IBus input context hides the preedit as the engine asks.
    if desktop.qt_version() < (6, 8):
        known_faults["Escape cancels the composition and types nothing"] = (
            "Qt before 6.8: its IBus input context ignores the engine's HidePreeditText: it keeps the cancelled "
            "猪肉 as its preedit and commits it when the line edit asks on the next Enter")
    return inputmethod.run_cases(dt, tirmuna, tirmuna_query, {"QT_IM_MODULE": "ibus", "IBUS_ADDRESS": address},
                                 lambda: None, known_faults)


if __name__ == "__main__":
    desktop.main("ibus", body)
