#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""Pinyin through fcitx5 into the window under Xvfb (Qt's fcitx input context).

usage: fcitx5.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR
"""

import os
import re
import sys

import desktop
import inputmethod
from desktop import Failure, require

# Pinyin is the group's second input method: off at first in every window, as
# on a user's desktop, and switched on with the trigger key.
PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

# Nothing here has a Wayland display, a tray or a network; the clipboard addon
# would otherwise take over the X clipboard. The window talks to fcitx5 over
# D-Bus only: the XIM server and the IBus and fcitx4 stand-ins would only claim
# X selections and bus names, and the XIM server retries for a second when the
# display is slow to answer.
DISABLED = ("clipboard,cloudpinyin,wayland,waylandim,kimpanel,notificationitem,notifications,"
            "xim,ibusfrontend,fcitx4frontend")

# fcitx5's capability flag for a field that takes no input method.
CAPABILITY_DISABLE = 1 << 40


def query_box_context_focused(dt):
    """fcitx5 has the window's input context focused, as a field that takes input.

    The window tells fcitx5 about its focus over the bus, after Qt has moved it;
    a trigger key pressed before fcitx5 has heard is the window's, not fcitx5's,
    and pinyin stays off."""
    info = dt.run(["dbus-send", "--session", "--print-reply", "--dest=org.fcitx.Fcitx5", "/controller",
                   "org.fcitx.Fcitx.Controller1.DebugInfo"], check=False).stdout.decode(errors="replace")
    return any(program == "tirmuna" and not int(capability, 16) & CAPABILITY_DISABLE
               for program, capability in re.findall(r"program:(\S+) frontend:\S+ cap:([0-9a-fA-F]+) focus:1", info))


def body(dt):
    args = sys.argv[1:]
    if len(args) != 3:
        raise Failure("usage: fcitx5.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR")
    tirmuna, tirmuna_query, plugins = args
    tirmuna = desktop.program(tirmuna, "TIRMUNA_PROGRAM")
    tirmuna_query = desktop.program(tirmuna_query, "TIRMUNA_QUERY_PROGRAM")
    require(programs=[("fcitx5", "fcitx5"), ("fcitx5-remote", "fcitx5"), ("xdotool", "xdotool")],
            files=[(os.path.join(plugins, "../../fcitx5/libpinyin.so"), "fcitx5-chinese-addons"),
                   (os.path.join(plugins, "platforminputcontexts/libfcitx5platforminputcontextplugin.so"),
                    "fcitx5-frontend-qt6")],
            modules=[("pyatspi", "python3-pyatspi")])
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()

    config = os.path.join(dt.env["XDG_CONFIG_HOME"], "fcitx5")
    os.makedirs(config)
    with open(os.path.join(config, "profile"), "w") as f:
        f.write(PROFILE)
    dt.spawn(["fcitx5", "-r", "--disable", DISABLED], name="fcitx5")
    desktop.poll("fcitx5 on the session bus", lambda: dt.run(["fcitx5-remote"], check=False).returncode == 0,
                 timeout=60)

    def switch_on():
        desktop.poll("fcitx5 to hear that the query box has the focus", lambda: query_box_context_focused(dt),
                     timeout=60)
        dt.keys("ctrl+space")
        desktop.poll("fcitx5 to switch pinyin on",
                     lambda: dt.run(["fcitx5-remote", "-n"], check=False).stdout.strip() == b"pinyin", timeout=60)

    return inputmethod.run_cases(dt, tirmuna, tirmuna_query, {"QT_IM_MODULE": "fcitx"}, switch_on)


if __name__ == "__main__":
    desktop.main("fcitx5", body)
