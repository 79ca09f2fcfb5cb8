#!/usr/bin/python3
"""Pinyin through fcitx5 into the window under Xvfb (Qt's fcitx input context).

usage: fcitx5.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR
"""

import os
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
# would otherwise take over the X clipboard.
DISABLED = "clipboard,cloudpinyin,wayland,waylandim,kimpanel,notificationitem,notifications"


def body(dt):
    args = sys.argv[1:]
    if len(args) != 3:
        raise Failure("usage: fcitx5.py TIRMUNA TIRMUNA_QUERY QT_PLUGIN_DIR")
    tirmuna, tirmuna_query, plugins = args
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
    desktop.poll("fcitx5 on the session bus", lambda: dt.run(["fcitx5-remote"], check=False).returncode == 0)

    def switch_on():
        dt.keys("ctrl+space")
        desktop.poll("fcitx5 to switch pinyin on",
                     lambda: dt.run(["fcitx5-remote", "-n"], check=False).stdout.strip() == b"pinyin", timeout=20)

    return inputmethod.run_cases(dt, tirmuna, tirmuna_query, {"QT_IM_MODULE": "fcitx"}, switch_on)


if __name__ == "__main__":
    desktop.main("fcitx5", body)
