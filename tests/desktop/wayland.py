#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""The window on Wayland: a headless weston and Qt's wayland platform.

The compositor logs every request its clients make, so the caption is read
where a desktop reads it: the title the window hands to the compositor. The
widget tests run here too, and the window must end cleanly both ways a
session ends it.

usage: wayland.py TIRMUNA QT_PLUGIN_DIR WIDGET_TEST...
"""

import os
import re
import sys

import desktop
from desktop import APP_CAPTION, Checks, Failure, require


def titles(log_path):
    with open(log_path, errors="replace") as f:
        return re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', f.read())


def weston_version(dt):
    out = dt.run(["weston", "--version"], check=False).stdout.decode(errors="replace")
    match = re.search(r"(\d+)\.\d+", out)
    if not match:
        raise Failure(f"cannot read weston's version from {out!r}")
    return int(match.group(1))


def body(dt):
    args = sys.argv[1:]
    if len(args) < 3:
        raise Failure("usage: wayland.py TIRMUNA QT_PLUGIN_DIR WIDGET_TEST...")
    tirmuna, plugins, widget_tests = args[0], args[1], args[2:]
    tirmuna = desktop.program(tirmuna, "TIRMUNA_PROGRAM")
    # Qt 6.11 ships one wayland platform plugin where earlier ones had a generic one beside others.
    platform = next((path for path in (os.path.join(plugins, "platforms", name)
                                       for name in ("libqwayland.so", "libqwayland-generic.so"))
                     if os.path.exists(path)), os.path.join(plugins, "platforms/libqwayland-generic.so"))
    require(programs=[("weston", "weston")], modules=[("pyatspi", "python3-pyatspi")],
            files=[(platform, "qt6-wayland")])

    dt.start_dbus()
    dt.enable_accessibility()
    socket = f"tirmuna-wl-{os.getpid()}"
    weston_log = dt.log_path("weston")
    # From Qt 6.11 a window waits for the compositor to activate it, which weston's headless
    # backend does only with a seat; weston 16 can give it one.
    seat = ["--fake-seat"] if weston_version(dt) >= 16 else []
    weston = dt.spawn(["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0",
                       "--no-config", "--debug", "--logger-scopes=log,proto", *seat], name="weston")

    def listening():
        if weston.poll() is not None:
            raise Failure(f"weston exited with {weston.returncode}")
        return os.path.exists(os.path.join(dt.runtime, socket))

    desktop.poll("weston's socket", listening)
    # The headless compositor has no seat, no keyboard and no pointer, and Qt 6.4's Wayland
    # text-input context dereferences the missing seat when a line edit commits; every
    # real desktop has one. The compose context keeps the rest of the stack Wayland's own.
    wayland = {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": socket, "QT_IM_MODULE": "compose"}
    import a11y

    checks = Checks()
    for test in widget_tests:
        result = dt.run([test], env=wayland, timeout=120, check=False)
        out = result.stdout.decode(errors="replace")
        totals = next((line for line in out.splitlines() if line.startswith("Totals:")), "no totals")
        checks.check(f"{os.path.basename(test)} under QT_QPA_PLATFORM=wayland: {totals}", result.returncode == 0,
                     "\n      ".join(line for line in out.splitlines() if line.startswith(("FAIL", "   Loc")))
                     or out[-1500:] + result.stderr.decode(errors="replace")[-1500:])

    process = dt.spawn([tirmuna], name="tirmuna", env=wayland)
    app = a11y.application(process)
    try:
        desktop.poll("the window's title at the compositor", lambda: APP_CAPTION in titles(weston_log), timeout=10)
        checks.check(f"the compositor got the title {APP_CAPTION!r}", True)
    except Failure:
        checks.check(f"the compositor got the title {APP_CAPTION!r}", False, f"titles seen: {titles(weston_log)}")
    exit_button = a11y.find(app, "push button", "退出")
    checks.check("the window is showing on Wayland", a11y.showing(a11y.find(app, "frame", APP_CAPTION)))
    a11y.press(exit_button)
    try:
        desktop.poll("the program to end after 退出", lambda: process.poll() is not None, timeout=10)
        checks.check("退出 ends the program with status 0", process.returncode == 0, f"status {process.returncode}")
    except Failure as e:
        checks.check("退出 ends the program with status 0", False, str(e))

    # Logging out takes the compositor away under a running window; it must not linger.
    process = dt.spawn([tirmuna], name="tirmuna", env=wayland)
    a11y.application(process)
    dt.stop(weston)
    try:
        desktop.poll("the program to end with its compositor", lambda: process.poll() is not None, timeout=10)
        checks.check("the program ends when the compositor goes away", True)
    except Failure as e:
        checks.check("the program ends when the compositor goes away", False, str(e))
    return checks.failed


if __name__ == "__main__":
    desktop.main("wayland", body)
