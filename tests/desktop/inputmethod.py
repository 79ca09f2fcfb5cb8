# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

"""Typing pinyin into the query box through a real input-method daemon.

Shared by the fcitx5 and IBus scripts: each brings up its daemon and says how
pinyin is switched on; the cases are the same. Keys go through the X server
(xdotool); the query box and the result pane are read through AT-SPI.
"""

import subprocess
import time

import desktop
from desktop import Checks, Failure

# Each case starts from a fresh window: Shift+Tab three times from 退出 reaches
# the query box, pinyin is switched on, then each step's keys are pressed and
# the query box and the pane must read as given. A pane of None must stay as it
# was: no search ran.
CASES = [
    ("Space commits 猪肉 and that alone makes the next Enter search", [
        (["z", "h", "u", "r", "o", "u", "space"], "猪肉", None),
        (["Return"], "猪肉", "猪肉"),
    ]),
    ("Enter in an open composition commits the letters and does not search", [
        (["z", "h", "u", "r", "o", "u", "Return"], "zhurou", None),
        (["Return"], "zhurou", "zhurou"),
    ]),
    ("Escape cancels the composition and types nothing", [
        (["z", "h", "u", "r", "o", "u", "Escape"], "", None),
        # Nothing was typed, so this Enter is the query box's first key: no search yet.
        (["Return"], "", None),
        (["Return"], "", ""),
    ]),
]

# A search that should not happen would show up within this; every wait for
# something that should happen polls instead.
SETTLE = 0.4


def expected_pane(tirmuna_query, query):
    return subprocess.run([tirmuna_query, query], capture_output=True, check=False).stdout.decode()


def confirm_focus(a11y, app, box, after):
    """Keys go wherever the focus is: the query box must have it before each burst."""
    try:
        desktop.poll("the query box to have the focus", lambda: a11y.focused(box), timeout=20, pump=a11y.pump)
    except Failure:
        where = [a11y.describe(acc) for acc in a11y.walk(app)
                 if a11y.focused(acc) and a11y.role_name(acc) != "page tab"]
        raise Failure(f"{after}, the focus is on {', '.join(where) or 'nothing'}, not on the query box") from None


def to_query_box(dt, a11y, app, switch_on):
    """From the start state to the query box by Tab presses, then pinyin on."""
    box = a11y.query_edit(app)
    desktop.poll("退出 to have the focus at start", lambda: a11y.focused(a11y.find(app, "push button", "退出")),
                 timeout=20, pump=a11y.pump)
    dt.keys("shift+Tab", "shift+Tab", "shift+Tab")
    confirm_focus(a11y, app, box, "after Shift+Tab three times from 退出")
    switch_on()
    confirm_focus(a11y, app, box, "after switching pinyin on")
    return box


def wait_for_pinyin(dt, a11y, tirmuna, im_env, switch_on, timeout=60.0):
    """Input methods load their dictionaries on first use; until then pinyin stays letters."""
    process = dt.spawn([tirmuna], name="tirmuna", env=im_env)
    try:
        app = a11y.application(process)
        dt.x_window(process)
        box = to_query_box(dt, a11y, app, switch_on)

        def converts():
            confirm_focus(a11y, app, box, "before typing zhurou")
            dt.keys("z", "h", "u", "r", "o", "u", "space")
            try:
                desktop.poll("a commit", lambda: a11y.text_of(box), timeout=3, pump=a11y.pump)
            except Failure:
                pass
            if a11y.text_of(box) == "猪肉":
                return True
            dt.keys("ctrl+a", "BackSpace")
            return False

        desktop.poll("pinyin to turn zhurou into 猪肉", converts, timeout=timeout, interval=0.3)
    finally:
        dt.stop(process)


def run_case(dt, a11y, tirmuna, tirmuna_query, im_env, switch_on, steps):
    process = dt.spawn([tirmuna], name="tirmuna", env=im_env)
    try:
        app = a11y.application(process)
        dt.x_window(process)
        pane = a11y.find(app, "text", "查询结果")
        box = to_query_box(dt, a11y, app, switch_on)

        for keys, query, searched in steps:
            before = a11y.text_of(pane)
            want = before if searched is None else expected_pane(tirmuna_query, searched)
            try:
                confirm_focus(a11y, app, box, f"before {' '.join(keys)}")
            except Failure as e:
                return str(e)
            dt.keys(*keys)

            def reads():
                return a11y.text_of(box) == query and a11y.text_of(pane).rstrip("\n") == want.rstrip("\n")

            try:
                desktop.poll("the window", reads, timeout=20, pump=a11y.pump)
                if searched is None:
                    time.sleep(SETTLE)
                    a11y.pump()
                    if not reads():
                        raise Failure("a search ran")
            except Failure:
                return (f"after {' '.join(keys)}: query box {a11y.text_of(box)!r}, pane "
                        f"{a11y.text_of(pane)[:80]!r}; expected {query!r} and "
                        f"{'no search' if searched is None else f'the lines for {searched!r}'}")
        return ""
    finally:
        dt.stop(process)


def run_cases(dt, tirmuna, tirmuna_query, im_env, switch_on, known_faults=None):
    """known_faults: case title -> why the input-method stack gets it wrong, out of this program's reach.
    Such a case is reported but does not fail; once it passes it fails, so the entry gets dropped."""
    import a11y

    known_faults = known_faults or {}
    checks = Checks()
    wait_for_pinyin(dt, a11y, tirmuna, im_env, switch_on)
    for title, steps in CASES:
        problem = run_case(dt, a11y, tirmuna, tirmuna_query, im_env, switch_on, steps)
        if title in known_faults:
            if problem:
                print(f"known {title}\n      {problem}\n      {known_faults[title]}")
            else:
                checks.check(title, False, "passes now: drop it from the known faults")
        else:
            checks.check(title, not problem, problem)
    return checks.failed
