#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""What one pair row costs a screen reader, without the screen reader: tirmuna's
pair list against Qt's stock list of the same rows, over AT-SPI.

Both programs run side by side under one Xvfb and accessibility bus. In each the
bottom row is selected by keys (Tab into the list, End), then each pass walks
the list's 197 rows and asks each what Orca asks a row while it looks for the
list's focused one before speaking (the row, its state, its child count) and,
in a second walk, what it reads of a row it speaks (name, role, description,
place in its list, attributes). The programs take turns in every pass, and
the table gives the median walk of each.

With --instructions each program runs under callgrind instead, counting only
during three walks of each kind, and the table gives the instructions the
program spends per row (repeatable to a fraction of a percent; valgrind is
which compare-atspi-rows.sh installs).

usage: atspi_rows.py TIRMUNA STOCK_LIST [PASSES] [--instructions]
"""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))

import desktop  # noqa: E402
from desktop import Failure, require  # noqa: E402


def state_walk(lst):
    """Orca's search for the focused row, over every row."""
    for i in range(lst.childCount):
        row = lst.getChildAtIndex(i)
        row.getState()
        row.childCount


def read_walk(lst):
    for i in range(lst.childCount):
        row = lst.getChildAtIndex(i)
        row.name
        row.getRole()
        row.description
        row.getIndexInParent()
        row.getAttributes()


WALKS = [("state", state_walk), ("read", read_walk)]
# The window's list has no current row until a key makes the first one current.
PROGRAMS = [("tirmuna", desktop.APP_CAPTION, ["Tab"] * 3 + ["Down", "End"]),
            ("stock", "stock pair list", ["Tab", "End"])]


def open_list(dt, kind, command, caption, keys):
    """Starts a program, selects its list's bottom row; returns (process, list)."""
    import a11y
    import pyatspi

    process = dt.spawn(command, name=kind)
    app = a11y.application(process, timeout=180)
    dt.x_window(process, caption=caption, timeout=180)
    lst = next((acc for acc in a11y.walk(app)
                if acc.getRole() == pyatspi.ROLE_LIST and acc.name == "食物搭配列表"), None)
    if lst is None:
        raise Failure(f"{kind}: no list named 食物搭配列表 on the accessibility bus")
    dt.keys(*keys)
    desktop.poll(f"{kind}: the bottom row focused", lambda: lst.getChildAtIndex(
        lst.childCount - 1).getState().contains(pyatspi.STATE_FOCUSED), timeout=120, pump=a11y.pump)
    return process, lst


def timed(dt, programs, passes):
    lists = {kind: open_list(dt, kind, [program], caption, keys)[1]
             for (kind, caption, keys), program in zip(PROGRAMS, programs)}
    import a11y

    times = {(kind, walk): [] for kind in lists for walk, _ in WALKS}
    kinds = list(lists)
    for n in range(passes):
        for kind in (kinds if n % 2 == 0 else kinds[::-1]):
            for walk, fn in WALKS:
                a11y.pump()
                start = time.perf_counter()
                fn(lists[kind])
                times[kind, walk].append((time.perf_counter() - start) * 1000)

    print("| walk of 197 rows | tirmuna, median ms | stock list, median ms | tirmuna ÷ stock |")
    print("|---|---|---|---|")
    for walk, _ in WALKS:
        t, s = statistics.median(times["tirmuna", walk]), statistics.median(times["stock", walk])
        print(f"| {walk} | {t:.1f} | {s:.1f} | {t / s:.2f} |")
    print(f"({passes} alternating passes)")


def counted(dt, programs):
    require(programs=[("valgrind", "valgrind"), ("callgrind_control", "valgrind")])
    rounds = 3
    counts = {}
    for (kind, caption, keys), program in zip(PROGRAMS, programs):
        for walk, fn in WALKS:
            out = os.path.join(dt.root, f"callgrind-{kind}-{walk}.out")
            process, lst = open_list(dt, kind, ["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                                f"--callgrind-out-file={out}", program], caption, keys)
            dt.run(["callgrind_control", "-i", "on", str(process.pid)], timeout=60)
            rows = lst.childCount
            for _ in range(rounds):
                fn(lst)
            dt.run(["callgrind_control", "-i", "off", str(process.pid)], timeout=60)
            dt.stop(process, timeout=60)
            with open(out) as f:
                total = next(int(line.split()[1]) for line in f if line.startswith("totals:"))
            counts[kind, walk] = total / (rounds * rows)

    print("| instructions per row | tirmuna | stock list | tirmuna ÷ stock |")
    print("|---|---|---|---|")
    for walk, _ in WALKS:
        t, s = counts["tirmuna", walk], counts["stock", walk]
        print(f"| {walk} | {t:,.0f} | {s:,.0f} | {t / s:.3f} |")
    print(f"({rounds} walks of every row each, counted in the program's own process, all threads)")


def body(dt):
    args = [a for a in sys.argv[1:] if a != "--instructions"]
    if len(args) not in (2, 3):
        raise Failure("usage: atspi_rows.py TIRMUNA STOCK_LIST [PASSES] [--instructions]")
    require(programs=[("xdotool", "xdotool")], modules=[("pyatspi", "python3-pyatspi")])
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()
    if "--instructions" in sys.argv:
        counted(dt, args[:2])
    else:
        timed(dt, args[:2], int(args[2]) if len(args) == 3 else 20)
    return 0


if __name__ == "__main__":
    desktop.TIME_LIMIT = 1800
    desktop.main("atspi_rows", body)
