#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""The window with a real screen reader: Orca, speaking Chinese, driven by real keys.

Under Xvfb with a private session bus and the accessibility bus, the window and
Orca (43, 48 or 51) run in a Chinese locale (built with localedef into a private LOCPATH),
Orca speaking through speech-dispatcher and espeak-ng into libao's null driver.
Each step of STEPS presses keys through the X server, as a user does, and waits
on Orca's debug log for the words Orca must speak; some steps also name words
it must not speak. What Orca speaks is read from the log's "SPEECH OUTPUT:"
lines as they are written.

Orca's preferences here are its defaults but two a user sets in its
preferences dialog: it speaks an object's place in its list or group ("2 的 1"
is Orca's Chinese for "1 of 2"), and a double key press may take up to two
seconds, so a loaded machine still makes one of the status-bar command.

usage: orca_speech.py TIRMUNA TIRMUNA_QUERY
"""

import os
import re
import select
import subprocess
import sys
import time

import desktop
from desktop import APP_CAPTION, VERSION_LINE, Checks, Failure, require

HERE = os.path.dirname(os.path.abspath(__file__))
ORCA_PREFERENCES = ["enablePositionSpeaking=True", "doubleClickTimeout=2.0"]
SPEECHD_CONF = 'AudioOutputMethod "libao"\nDefaultModule espeak-ng\n'

NO_RESULT = "对不起,没有查到您要的信息"
HINT = "如：“猪肉”或“柿子和螃蟹”"
ABOUT_TEXT_END = "我为人人 人人为我"


def reason(line):
    """What a pair row says after its label: its line without the line's own pair."""
    return line.split(" ", 1)[1]


def orca_version():
    """Orca's major version, from Debian's python3 module of the orca package."""
    out = subprocess.run([sys.executable, "-c", "from orca import orca_platform; print(orca_platform.version)"],
                         capture_output=True, check=True).stdout.decode().strip()
    return int(out.split(".")[0])


def place(n, of, orca):
    """How Orca says an object's place: "2 的 1" up to Orca 48, "2 项中第 1 项" from Orca 51."""
    return f"{of} 的 {n}" if orca < 51 else f"{of} 项中第 {n} 项"


def place_pattern(of, orca):
    return rf"\b{of} 的 [12]\b" if orca < 51 else rf"\b{of} 项中第 [12] 项"


def steps(lines, orca):
    """(what, keys, words Orca must speak in this order, words it must not speak).

    A key ("paste", TEXT, QUERY) pastes TEXT with Ctrl+V where the query box's cursor is, or
    over its selection, and the box then holds QUERY.

    A word to speak is a part of one spoken line, each after the one before, on the same
    line or a later one; a word not to speak is a whole line.
    lines: the knowledge base, line for line, as tirmuna-query --lines prints it.
    orca: Orca's major version, whose wording some words follow."""
    # Orca 51 names a frame by its title alone. From Orca 48 the AT-SPI library names roles in
    # the status-bar command, and has no Chinese for a status bar; nor does Orca 48 name the
    # default button there any more.
    frame = APP_CAPTION + " 框架" if orca < 51 else APP_CAPTION
    status_bar = "状态栏" if orca < 48 else "status bar"
    editable_box = "可编辑的组合框" if orca < 51 else "可编辑组合框"
    default_button = ["默认按钮为 查询"] if orca < 48 else []
    # Orca 51's Chinese calls flat review "平铺审查".
    leave_flat_review = "离开平铺浏览" if orca < 51 else "离开平铺审查"
    return [
        ("start: the window and the focus on 退出", [], [frame, "退出 按钮"], []),
        ("Tab to 软件更新", ["Tab"], ["软件更新 按钮"], []),
        # 4: the selected tab and its place among two tabs.
        ("Tab onto the page tabs", ["Tab"], ["Tirmuna 选项卡", place(1, 2, orca)],
         [place(1, 4, orca), place(1, 4, orca) + "."]),
        # 5, 6: no row selected, said so; no nameless pane on the way in.
        ("Tab into the pair list, no row selected", ["Tab"],
         ["食物搭配列表", "197 个项目的列表", "未选中任何搭配"], ["布局面板", "食物搭配与查询结果 面板."]),
        ("Tab to the result pane", ["Tab"], ["查询结果 文本"], []),
        # The box's name and hint, each once.
        ("Tab to the empty query box", ["Tab"], ["要查询的食物 " + editable_box, HINT], ["要查询的食物."]),
        ("paste 猪肉", [("paste", "猪肉", "猪肉")], [], []),
        # 1: the outcome where the user is.
        ("Enter: a search with 16 entries", ["Return"], ["查到 16 条信息"], []),
        ("paste 和柿子 after it", ["End", ("paste", "和柿子", "猪肉和柿子")], [], []),
        ("Enter: a search with none", ["Return"], [NO_RESULT], []),
        ("select the query", ["ctrl+a"], ["已选中"], []),
        ("paste 柿子和螃蟹 over it", [("paste", "柿子和螃蟹", "柿子和螃蟹")], [], []),
        ("Tab to 查询", ["Tab"], ["查询 按钮"], []),
        ("Space on 查询: a search with one line", ["space"], [lines[132]], []),
        # The same outcome again is said again: the user asked again.
        ("Space on 查询 again: the same line said again", ["space"], [lines[132]], []),
        # Orca's status-bar command names the window's default button: 查询 once a key was
        # pressed in the query box, never the focused 更多查询. (Qt 6.4 tells screen readers of
        # no change of a button's default state, so Orca may still name 查询, as it read it.)
        ("Orca's status-bar command on 查询", ["Insert+KP_Enter", "Insert+KP_Enter"],
         [status_bar, VERSION_LINE, *default_button], []),
        ("Tab to 更多查询", ["Tab"], ["更多查询 按钮"], []),
        ("Orca's status-bar command on 更多查询", ["Insert+KP_Enter", "Insert+KP_Enter"],
         [status_bar, VERSION_LINE], ["默认按钮为 更多查询", "默认按钮为 更多查询."]),
        ("Shift+Tab back to 查询", ["shift+Tab"], ["查询 按钮"], []),
        # 3: the box holding text keeps its name.
        ("Shift+Tab back to the filled query box", ["shift+Tab"],
         ["要查询的食物 " + editable_box, "柿子和螃蟹"],
         ["柿子和螃蟹 " + editable_box, "柿子和螃蟹 " + editable_box + "."]),
        ("Shift+Tab to the result pane", ["shift+Tab"], ["查询结果 文本"], []),
        ("Shift+Tab to the pair list", ["shift+Tab"], ["食物搭配列表", "未选中任何搭配"], []),
        # 1: a row says its pair, its place and the reason its line gives; the pair once.
        ("Down: the first row", ["Down"], ["菠菜+乳酪", place(1, 197, orca), reason(lines[0])], [lines[0]]),
        ("Down: the second row", ["Down"], ["菠菜+瘦肉", place(2, 197, orca), reason(lines[1])], [lines[1]]),
        ("Shift+Tab to the page tabs", ["shift+Tab"], ["Tirmuna 选项卡", place(1, 2, orca)], []),
        # 5: entering the list says the selected row and its place.
        ("Tab into the pair list, a row selected", ["Tab"],
         ["食物搭配列表", "菠菜+瘦肉", place(2, 197, orca), reason(lines[1])], ["布局面板", lines[1]]),
        ("Shift+Tab to the page tabs", ["shift+Tab"], ["Tirmuna 选项卡"], []),
        # 2: the hint reads as shown.
        ("review the lookup page (flat review, read all)", ["KP_Add", "KP_Add"],
         ["如：“猪肉”或“柿子和螃蟹”", VERSION_LINE], []),
        ("leave flat review", ["KP_Subtract"], [leave_flat_review], []),
        ("Right: the About tab", ["Right"], ["关于 选项卡", place(2, 2, orca)],
         [place(2, 4, orca), place(2, 4, orca) + "."]),
        # 2: reviewing the About page reads the About text as shown.
        ("review the About page (flat review, read all)", ["KP_Add", "KP_Add"],
         ["Tirmuna 关于", ABOUT_TEXT_END, VERSION_LINE], ["关于"]),
        ("leave flat review", ["KP_Subtract"], [leave_flat_review], []),
        # 2: Orca's status-bar command reads the version as shown.
        ("Orca's status-bar command (Insert+KP_Enter twice)", ["Insert+KP_Enter", "Insert+KP_Enter"],
         [status_bar, VERSION_LINE], ["数据库版本.", "状态.", "状态栏 状态栏."]),
    ]


class SpeechLog:
    """What Orca spoke, read from its debug log as it is written."""

    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*\}|\[.*\]|None)?\s*$", re.DOTALL)
    # Where a log entry begins: its time. Orca 51 writes an utterance with line breaks over
    # several lines, the later ones without one.
    ENTRY = re.compile(r"^(?:\d+\.\d+ |\d\d:\d\d:\d\d\.\d+ - )")

    def __init__(self, path):
        self.path = path
        self.spoken = []
        self._file = None
        self._partial = ""
        self._unfinished = None

    def read(self):
        if self._file is None:
            if not os.path.exists(self.path):
                return
            self._file = open(self.path, encoding="utf-8", errors="replace")
        self._partial += self._file.read()
        *complete, self._partial = self._partial.split("\n")
        for line in complete:
            if self._unfinished is not None:
                if self.ENTRY.match(line):
                    # A new entry: the unfinished one was no utterance after all.
                    self._unfinished = None
                else:
                    line = self._unfinished + "\n" + line
                    self._unfinished = None
            entry = self.entry(line)
            if entry is not None:
                self.spoken.append(entry)
            elif "SPEECH OUTPUT: '" in line and line.count("\n") < 100:
                self._unfinished = line

    def entry(self, line):
        """What the log line adds to `spoken`: the spoken text, or None."""
        match = self.LINE.search(line)
        return match.group(1).strip() if match else None

    def wait_for(self, words, start, timeout, process):
        """Waits until words are spoken in this order from spoken line `start` on."""

        def found():
            if process.poll() is not None:
                raise Failure(f"Orca exited with {process.returncode}")
            self.read()
            # Where the next word may start: a spoken line, and a place in it. Orca 43 says the
            # parts of an object in separate utterances, Orca 48 joins some into one.
            at, column = start, 0
            for word in words:
                while at < len(self.spoken) and word not in self.spoken[at][column:]:
                    at, column = at + 1, 0
                if at == len(self.spoken):
                    return False
                column = self.spoken[at].index(word, column) + len(word)
            return True

        desktop.poll(f"Orca to speak {words}", found, timeout=timeout)


def chinese_locale(dt):
    """A zh_CN.UTF-8 locale of our own, so nothing outside the test changes."""
    require(programs=[("localedef", "libc-bin")], files=[("/usr/share/i18n/locales/zh_CN", "locales")])
    path = os.path.join(dt.root, "locale")
    os.makedirs(path)
    dt.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(path, "zh_CN.UTF-8")], timeout=120)
    return {"LANG": "zh_CN.UTF-8", "LC_ALL": "zh_CN.UTF-8", "LANGUAGE": "zh_CN", "LOCPATH": path}


def silent_speech(dt):
    """speech-dispatcher speaking into libao's null driver: no sound device needed, none used.

    Without it, with no sound device, speech-dispatcher holds Orca up at start
    until Orca's own watchdog ends it."""
    config = os.path.join(dt.home, ".config", "speech-dispatcher")
    os.makedirs(config)
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write(SPEECHD_CONF)
    with open(os.path.join(dt.home, ".libao"), "w") as f:
        f.write("default_driver=null\n")


# Owns the X clipboard with the given text until it is ended; GTK comes with Orca.
CLIPBOARD_OWNER = """\
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(sys.argv[1], -1)
Gdk.Display.get_default().sync()
print("owned", flush=True)
Gtk.main()
"""


def paste(dt, a11y, edit, text, query):
    """Pastes text into the query box with Ctrl+V, as a user sends Chinese, until it holds query.

    Typed one character at a time, xdotool maps each Chinese character to a spare key for the
    moment and back again; Orca's log showed each such key pressed but never released, once the
    next one 30 s late, and a loaded machine lost characters. Ctrl+V is two keys of the keyboard
    map and a key press in the query box, as typing is; the box is read back, however long the
    window takes."""
    owner = dt.spawn([sys.executable, "-c", CLIPBOARD_OWNER, text], name="clipboard",
                     env={"NO_AT_BRIDGE": "1", "GSETTINGS_BACKEND": "memory"}, stdout=subprocess.PIPE,
                     stderr=open(dt.log_path("clipboard"), "ab"))
    try:
        ready, _, _ = select.select([owner.stdout], [], [], 60)
        if not ready or owner.stdout.readline().strip() != b"owned":
            raise Failure(f"the clipboard owner did not take the clipboard for {text!r}")
        dt.keys("ctrl+v")
        try:
            desktop.poll(f"the query box to read {query!r}", lambda: a11y.text_of(edit) == query,
                         timeout=90, pump=a11y.pump)
        except Failure:
            raise Failure(f"pasting {text!r}: the query box reads {a11y.text_of(edit)!r}, not {query!r}") from None
    finally:
        dt.stop(owner)


def press(dt, a11y, edit, key):
    if isinstance(key, tuple):
        paste(dt, a11y, edit, *key[1:])
    else:
        dt.keys(key)


def body(dt):
    args = sys.argv[1:]
    if len(args) != 2:
        raise Failure("usage: orca_speech.py TIRMUNA TIRMUNA_QUERY")
    tirmuna, tirmuna_query = args
    tirmuna = desktop.program(tirmuna, "TIRMUNA_PROGRAM")
    tirmuna_query = desktop.program(tirmuna_query, "TIRMUNA_QUERY_PROGRAM")
    require(programs=[("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"), ("xdotool", "xdotool")],
            files=[("/usr/lib/speech-dispatcher-modules/sd_espeak-ng", "speech-dispatcher-espeak-ng"),
                   ("/usr/lib/x86_64-linux-gnu/speech-dispatcher/spd_libao.so", "speech-dispatcher-audio-plugins"),
                   ("/usr/bin/espeak-ng", "espeak-ng")],
            modules=[("pyatspi", "python3-pyatspi")])
    lines = subprocess.run([tirmuna_query, "--lines"], capture_output=True, check=True).stdout.decode().split("\n")
    if len(lines) < 409:
        raise Failure(f"tirmuna-query --lines printed {len(lines)} lines")

    zh = chinese_locale(dt)
    silent_speech(dt)
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()
    import a11y

    process = dt.spawn([tirmuna], name="tirmuna", env=zh)
    app = a11y.application(process)
    dt.x_window(process)
    edit = a11y.query_edit(app)
    log = SpeechLog(os.path.join(dt.root, "orca-debug.log"))
    dt.log_path("orca-debug")  # printed with the others on failure
    # Qt sends a focus event only once it has heard that someone listens for it, which it hears
    # after the listener registers. Orca 48 speaks the first focus as it starts, registers its
    # listeners only then, and the first Tab's focus event can go out before Qt has heard; on a
    # desktop a listener is there long before. This one is registered before Orca starts.
    early_listener = a11y.FocusRecorder()
    orca = dt.spawn([sys.executable, os.path.join(HERE, "orca_logged.py"), log.path, *ORCA_PREFERENCES],
                    name="orca", env=zh)

    checks = Checks()
    orca_major = orca_version()
    for what, keys, words, never in steps(lines, orca_major):
        start = len(log.spoken)
        for key in keys:
            press(dt, a11y, edit, key)
        try:
            # Orca's start takes longest: loading its settings, speech and the accessibility tree.
            log.wait_for(words, start, timeout=90 if not keys else 30, process=orca)
            ok = True
        except Failure:
            ok = False
        heard = log.spoken[start:]
        wrong = [line for line in heard if line in never]
        print(f"      heard: {' | '.join(heard)}")
        checks.check(f"{what}: Orca speaks {' … '.join(words)}", ok, f"heard {heard}")
        if never:
            checks.check(f"{what}: Orca does not speak {' or '.join(never)}", not wrong, f"heard {wrong}")

    log.read()
    # No step presses Alt: a "左 Alt" is a key sent with a modifier it should not hold.
    for noise in ("布局面板", "查询示例", "食物搭配与查询结果", "状态栏 状态栏", "默认按钮为 更多查询", "左 Alt"):
        checks.check(f"never {noise!r}", not any(noise in line for line in log.spoken))
    checks.check("the page tabs never counted as four", not any(re.search(place_pattern(4, orca_major), line)
                                                             for line in log.spoken))
    early_listener.close()
    dt.stop(orca)
    dt.stop(process)
    return checks.failed


if __name__ == "__main__":
    desktop.main("orca_speech", body)
