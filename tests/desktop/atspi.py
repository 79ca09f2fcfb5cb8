#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""The window as a screen reader sees it, read and driven through AT-SPI.

Under Xvfb with a private session bus and the accessibility bus: every visible
control has a sensible role and its Chinese name, a shown text being its own
name; the query box keeps its name when it holds text; the page tabs count two
tabs; pressing 查询 through the
Action interface searches, and the result pane's text equals what tirmuna-query
prints; Tab and Shift+Tab from the start state announce each control of the
tab chain in turn.

usage: atspi.py TIRMUNA TIRMUNA_QUERY
"""

import subprocess
import sys

import desktop
from desktop import APP_CAPTION, Checks, Failure, require

# Role and name of every control a user can see on the lookup page.
CONTROLS = [
    ("frame", "Tirmuna1.0.20131128"),
    ("push button", "退出"),
    ("push button", "软件更新"),
    ("push button", "更多查询"),
    ("push button", "查询"),
    ("combo box", "要查询的食物"),
    ("list", "食物搭配列表"),
    ("text", "查询结果"),
    ("page tab", "Tirmuna"),
    ("page tab", "关于"),
    # Unnamed: Orca says its role word, 状态栏, then the line it shows.
    ("status bar", ""),
    # A text shown on screen is the name of its label, read as it is shown.
    ("label", "当前数据库版本:1.0.20131128.409"),
    ("label", "如：“猪肉”或“柿子和螃蟹”"),
]

# The fixed end of the About text, after the configurable site name and host.
ABOUT_TEXT_END = "      我为人人 人人为我"

# A food, a pair, a pair found only reversed, and nothing found, in this order;
# with the window title a screen reader reads after each (a pair sets it).
QUERIES = [
    ("猪肉", APP_CAPTION),
    ("柿子和螃蟹", "螃蟹+柿子"),
    ("鸡蛋和豆浆", "豆浆+鸡蛋"),
    ("石头", "豆浆+鸡蛋"),
]

# From the start state (focus on 退出) one Tab at a time, round to 退出 again.
TAB_CHAIN = ["软件更新", "Tirmuna", "食物搭配列表", "查询结果", "要查询的食物", "查询", "更多查询", "退出"]


def expected_pane(tirmuna_query, query):
    out = subprocess.run([tirmuna_query, query], capture_output=True, check=False).stdout.decode()
    if not out.strip():
        raise Failure(f"tirmuna-query printed nothing for {query!r}")
    return out


def same_text(pane, printed):
    # The pane ends where its last line ends; the terminal output ends with a newline.
    return pane.rstrip("\n") == printed.rstrip("\n")


def check_controls(a11y, app, checks):
    for role, name in CONTROLS:
        try:
            a11y.find(app, role, name)
            checks.check(f"visible {role} {name!r}", True)
        except Failure as e:
            checks.check(f"visible {role} {name!r}", False, str(e))

    # A control a screen reader can land on but cannot name is announced as just its role.
    unnamed = [a11y.describe(acc) for acc in a11y.walk(app)
               if a11y.showing(acc) and acc.getState().contains(a11y.pyatspi.STATE_FOCUSABLE)
               and not a11y.spoken_name(acc)]
    checks.check("every visible focusable control has a name", not unnamed, ", ".join(unnamed))
    # The edit inside the query box is named by the box only: Orca read an empty box by
    # its edit's name as the box's text, saying the name twice.
    edit = a11y.query_edit(app)
    checks.check("the query box's edit is unnamed and undescribed", not edit.name and not edit.description,
                 f"named {edit.name!r}, described {edit.description!r}")
    panels = [a11y.describe(acc) for acc in a11y.walk(app) if a11y.role_name(acc) == "panel" and acc.name
              and any(a11y.role_name(child) == "list" for child in acc)]
    checks.check("no named panel around the pair list", not panels, ", ".join(panels))

    tabs = a11y.find(app, "page tab list", "页面标签")
    children = [a11y.describe(child) for child in tabs]
    checks.check("the page tabs count two tabs", children == ["page tab 'Tirmuna'", "page tab '关于'"],
                 f"children {children}")

    # Named otherwise, a label's shown text is never read; a description is not read as the text either.
    # A hidden page is not on the bus: the About page is met once it shows.
    def labels():
        return [acc for acc in a11y.walk(app) if a11y.role_name(acc) == "label"]

    about = lambda: [acc.name for acc in labels() if acc.name.endswith(ABOUT_TEXT_END)]
    checks.check("the hidden About page is not on the bus", not about(), f"labels {[a.name for a in labels()]}")
    a11y.press(a11y.find(app, "page tab", "关于"))
    try:
        desktop.poll("the About page", about, timeout=20, pump=a11y.pump)
    except Failure:
        pass
    checks.check("the About text is its label's name", len(about()) == 1, f"labels {[a.name for a in labels()]}")
    described = [a11y.describe(acc) for acc in labels() if acc.description]
    checks.check("no label carries a description", not described, ", ".join(described))
    a11y.press(a11y.find(app, "page tab", "Tirmuna"))
    desktop.poll("the lookup page", lambda: any(acc.name == "查询结果" and a11y.showing(acc) for acc in a11y.walk(app)),
                 timeout=20, pump=a11y.pump)


def check_searches(a11y, app, tirmuna_query, checks):
    combo = a11y.find(app, "combo box", "要查询的食物")
    edit = a11y.query_edit(app)
    button = a11y.find(app, "push button", "查询")
    pane = a11y.find(app, "text", "查询结果")
    frame = a11y.find(app, "frame", APP_CAPTION)
    for query, caption in QUERIES:
        printed = expected_pane(tirmuna_query, query)
        edit.queryEditableText().setTextContents(query)
        desktop.poll(f"the query box to read {query!r}", lambda: a11y.text_of(edit) == query, timeout=20,
                     pump=a11y.pump)
        checks.check(f"the query box holding {query!r} keeps its name", combo.name == "要查询的食物",
                     f"named {combo.name!r}")
        a11y.press(button)
        try:
            desktop.poll(f"the result pane for {query!r}", lambda: same_text(a11y.text_of(pane), printed),
                         timeout=20, pump=a11y.pump)
            checks.check(f"查询 pressed through Action for {query!r}: pane equals tirmuna-query", True)
        except Failure:
            checks.check(f"查询 pressed through Action for {query!r}: pane equals tirmuna-query", False,
                         f"pane {a11y.text_of(pane)!r}\n      expected {printed!r}")
        checks.check(f"window title after {query!r} reads {caption!r}", frame.name == caption, f"read {frame.name!r}")


def walk_chain(dt, a11y, recorder, key, expected, checks, label):
    seen = []
    for name in expected:
        count = len(recorder.events)
        dt.keys(key)
        source = recorder.next_after(count, timeout=10)
        if source is None:
            seen.append("(no focus event)")
            continue
        # Some controls report focus twice: the control, then its inner part (the query box's
        # edit) or the child it hands the focus on to (the current tab). Take the last.
        try:
            desktop.poll(f"the focus on {name}", lambda: a11y.spoken_name(recorder.events[-1]) == name, timeout=5,
                         pump=a11y.pump)
        except Failure:
            pass
        seen.append(a11y.spoken_name(recorder.events[-1]))
    checks.check(f"{label} announces {' → '.join(expected)}", seen == expected, f"announced {' → '.join(seen)}")


def body(dt):
    args = sys.argv[1:]
    if len(args) != 2:
        raise Failure("usage: atspi.py TIRMUNA TIRMUNA_QUERY")
    tirmuna, tirmuna_query = args
    tirmuna = desktop.program(tirmuna, "TIRMUNA_PROGRAM")
    tirmuna_query = desktop.program(tirmuna_query, "TIRMUNA_QUERY_PROGRAM")
    require(modules=[("pyatspi", "python3-pyatspi")], programs=[("xdotool", "xdotool")])
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()
    import a11y

    checks = Checks()
    process = dt.spawn([tirmuna], name="tirmuna")
    app = a11y.application(process)
    check_controls(a11y, app, checks)
    check_searches(a11y, app, tirmuna_query, checks)
    dt.stop(process)

    # Focus from the start state of a fresh window, moved by real key presses only.
    recorder = a11y.FocusRecorder()
    for key, chain in (("Tab", TAB_CHAIN), ("shift+Tab", TAB_CHAIN[-2::-1] + ["退出"])):
        process = dt.spawn([tirmuna], name="tirmuna")
        app = a11y.application(process)
        dt.x_window(process)
        start = a11y.find(app, "push button", "退出")
        desktop.poll("退出 to have the focus at start", lambda: a11y.focused(start), timeout=20, pump=a11y.pump)
        walk_chain(dt, a11y, recorder, key, chain, checks, f"{key} from 退出")
        dt.stop(process)
    recorder.close()
    return checks.failed


if __name__ == "__main__":
    desktop.main("atspi", body)
