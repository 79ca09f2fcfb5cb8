#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""Orca's wait from an arrow key to a pair row's speech, at the top, the middle and
the bottom of the list: tirmuna's pair list against Qt's stock list of the same rows.

Orca runs as the desktop tests run it (Xvfb, a private accessibility bus, a
Chinese locale, speech into libao's null driver, the row's place spoken) but
writes only its speech to its log, each line with the time it was written.
Each key goes through the X server; the wait is from just before the key is
sent to the first line Orca speaks of the row the key reaches, read from the
row's place ("197 的 N"). Both lists are reached from a 退出 button by Tab.
Orca's log also times its searches for the list's focused row (it asks the
rows one by one from the first), so each wait splits into that search and the
rest of Orca's work.
Every pass runs each program under a fresh Orca, in turn, so a busy machine
slows them alike.

Measured keys: Down and Up over rows 1-5 (8 keys), 98-102 (8) and 190-197 (14),
after reaching each region with unmeasured keys.

With TIRMUNA_BEFORE naming another build's tirmuna, each pass runs it too, in
turn with the others, as "before": the change against what it changes. With
ORCA_ROWS_PANE=1 each pass also runs the stock list with a stock text pane
that shows the selected row's line, as the window's result pane does
("stock+pane").

usage: orca_rows.py TIRMUNA STOCK_LIST TIRMUNA_QUERY [PASSES]
"""

import os
import re
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "desktop"))

import desktop  # noqa: E402
import orca_speech  # noqa: E402
from desktop import Failure, require  # noqa: E402

REGIONS = [("1–5", 1, ["Down"] * 4 + ["Up"] * 4),
           ("98–102", 98, ["Down"] * 4 + ["Up"] * 4),
           ("190–197", 197, ["Up"] * 7 + ["Down"] * 7)]
# A row's place as Orca says it: "197 的 N" up to Orca 48, "197 项中第 N 项" from Orca 51;
# Orca 43 says it alone, Orca 48 and 51 within the row's utterance. Orca 48 and 51 count
# only the rows on screen when a list gives no set size ("18 的 5"), so the row reached is
# told by its label, and the place only says that Orca has spoken it.
POSITION = re.compile(r"(?:^|\s)(\d+) (?:的 \d+\b|项中第 \d+ 项)")


class TimedSpeechLog(orca_speech.SpeechLog):
    """What Orca spoke, with the time each line was written."""

    STAMPED = re.compile(r"^(\d+\.\d+) (.*)$")
    SEARCH = re.compile(r"^ROW SEARCH: (\d+\.\d+)$")

    def __init__(self, path):
        super().__init__(path)
        self.searches = []  # (time it began, ms)

    def entry(self, line):
        match = self.STAMPED.match(line)
        search = self.SEARCH.match(match.group(2)) if match else None
        if search:
            self.searches.append((float(match.group(1)), float(search.group(1))))
            return None
        text = super().entry(match.group(2)) if match else None
        return None if text is None else (float(match.group(1)), text)

    def texts(self, start=0):
        return [text for _, text in self.spoken[start:]]


class Walker:
    """Moves through the list by keys, each time waiting until Orca has spoken the row reached."""

    def __init__(self, dt, log, orca, labels, reasons):
        self.dt, self.log, self.orca = dt, log, orca
        self.labels, self.reasons = labels, reasons
        self.rows = {label: i for i, label in enumerate(labels)}
        self.sizes = set()  # the list sizes Orca gave in the rows' places
        self.row = None

    def key(self, key):
        """Presses key; returns the row it reached, the wait in ms to that row's first speech and
        the ms of it that Orca spent searching the list for its focused row."""
        start, searches = len(self.log.spoken), len(self.log.searches)
        sent = time.time()
        self.dt.keys(key)

        def reached():
            if self.orca.poll() is not None:
                raise Failure(f"Orca exited with {self.orca.returncode}")
            self.log.read()
            texts = self.log.texts(start)
            for i, text in enumerate(texts):
                place = POSITION.search(text)
                if place:
                    # Orca 43 ends each utterance with a full stop.
                    words = [word.rstrip(".") for line in texts[:i + 1] for word in line.split()]
                    rows = [self.rows[word] for word in words if word in self.rows]
                    if rows:
                        self.sizes.add(int(place.group(1)))
                        return start + i, rows[-1] + 1
            return None

        at, row = desktop.poll(f"Orca to speak a row's place after {key}", reached, timeout=60, interval=0.01)
        label, reason = self.labels[row - 1], self.reasons[row - 1]
        first = next(t for t, text in self.log.spoken[start:at + 1] if label in text or POSITION.search(text))
        # Orca is done with the row once it has said why.
        desktop.poll(f"Orca to speak row {row}'s reason", lambda: self.log.read()
                     or any(reason in text for text in self.log.texts(at)), timeout=60, interval=0.01)
        self.row = row
        search = sum(ms for began, ms in self.log.searches[searches:] if began < first)
        return row, (first - sent) * 1000, search

    def go_to(self, target):
        if self.row is None:
            self.key("Down")
        while self.row != target:
            if target == 197 and self.row < 190:
                self.key("End")
            elif target == 1 and self.row > 10:
                self.key("Home")
            elif target - self.row > 15:
                self.key("Next")
            elif self.row - target > 15:
                self.key("Prior")
            else:
                self.key("Down" if target > self.row else "Up")


def run(dt, kind, command, caption, zh, labels, reasons, number):
    """One program under a fresh Orca (run `number`, for its own log):
    ({region: [wait in ms, ...]}, {region: [ms of it searching for the focused row, ...]})."""
    process = dt.spawn(command, name=kind, env=zh)
    orca = None
    try:
        import a11y
        a11y.application(process)
        dt.x_window(process, caption=caption)
        # As in the Orca test: Orca 48 registers its listeners only after speaking the first
        # focus, and Qt sends focus events only once it has heard of a listener.
        early_listener = a11y.FocusRecorder()
        # Named among the logs printed on failure.
        log = TimedSpeechLog(dt.log_path(f"orca-{kind}-{number}"))
        orca = dt.spawn([sys.executable, os.path.join(HERE, "..", "tests", "desktop", "orca_logged.py"), log.path,
                         "--speech-only", *orca_speech.ORCA_PREFERENCES], name="orca", env=zh)

        def spoke(word, start=0):
            if orca.poll() is not None:
                raise Failure(f"Orca exited with {orca.returncode}")
            log.read()
            return any(word in text for text in log.texts(start))

        # From 退出 by Tab into the list, as a user goes. Orca 51 reads the stock window by
        # its title alone, without the focused button.
        desktop.poll("Orca to read the window", lambda: spoke("退出 按钮") or caption in log.texts(), timeout=90)
        start = len(log.spoken)
        dt.keys(*["Tab"] * (1 if kind.startswith("stock") else 3))
        desktop.poll("Orca to read the pair list", lambda: spoke("食物搭配列表", start), timeout=60)
        walker = Walker(dt, log, orca, labels, reasons)
        waits, searches = {}, {}
        for region, first_row, keys in REGIONS:
            walker.go_to(first_row)
            measured = [walker.key(key)[1:] for key in keys]
            waits[region] = [wait for wait, _ in measured]
            searches[region] = [search for _, search in measured]
        print(f"{kind}: Orca gave the list's size as " + ", ".join(map(str, sorted(walker.sizes))), flush=True)
        return waits, searches
    finally:
        if orca is not None:
            early_listener.close()
            dt.stop(orca)
        dt.stop(process)


def body(dt):
    args = sys.argv[1:]
    if len(args) not in (3, 4):
        raise Failure("usage: orca_rows.py TIRMUNA STOCK_LIST TIRMUNA_QUERY [PASSES]")
    tirmuna, stock, tirmuna_query = args[:3]
    passes = int(args[3]) if len(args) == 4 else 5
    require(programs=[("orca", "orca"), ("speech-dispatcher", "speech-dispatcher"), ("xdotool", "xdotool")],
            modules=[("pyatspi", "python3-pyatspi")])
    labels = subprocess.run([tirmuna_query, "--pairs"], capture_output=True, check=True).stdout.decode().split("\n")
    lines = subprocess.run([tirmuna_query, "--lines"], capture_output=True, check=True).stdout.decode().split("\n")
    reasons = [orca_speech.reason(line) for line in lines[:197]]

    zh = orca_speech.chinese_locale(dt)
    orca_speech.silent_speech(dt)
    dt.start_xvfb()
    dt.start_dbus()
    dt.enable_accessibility()

    programs = {"tirmuna": ([tirmuna], desktop.APP_CAPTION), "stock": ([stock], "stock pair list")}
    if os.environ.get("ORCA_ROWS_PANE") == "1":
        programs["stock+pane"] = ([stock, "--pane"], "stock pair list with pane")
    if os.environ.get("TIRMUNA_BEFORE"):
        programs["before"] = ([os.environ["TIRMUNA_BEFORE"]], desktop.APP_CAPTION)
    results = {kind: [] for kind in programs}
    searched = {kind: [] for kind in programs}
    kinds = list(programs)
    for n in range(passes):
        order = kinds[n % len(kinds):] + kinds[:n % len(kinds)] if len(kinds) > 2 or n % 2 == 0 else kinds[::-1]
        for kind in order:
            waits, searches = run(dt, kind, *programs[kind], zh, labels, reasons, n)
            results[kind].append(waits)
            searched[kind].append(searches)
            print(f"pass {n + 1} {kind:10}" + "".join(
                f"  rows {region}: median {statistics.median(w):4.0f} ms (max {max(w):4.0f}; "
                + " ".join(f"{x:.0f}" for x in w) + ")" for region, w in waits.items()), flush=True)

    names = {"tirmuna": "tirmuna", "stock": "stock list", "stock+pane": "stock list + pane", "before": "before"}
    others = [kind for kind in programs if kind != "tirmuna"]
    print("\n| rows | " + " | ".join(f"{names[kind]}, median / max" for kind in programs) + " | "
          + " | ".join(f"tirmuna ÷ {names[kind]} (median)" for kind in others) + " |")
    print("|---" * (1 + len(programs) + len(others)) + "|")
    medians = {}
    for region, _, _ in REGIONS:
        cells = []
        for kind in programs:
            every = [x for waits in results[kind] for x in waits[region]]
            medians[kind, region] = statistics.median(every)
            cells.append(f"{statistics.median(every):.0f} / {max(every):.0f} ms")
        cells += [f"{medians['tirmuna', region] / medians[kind, region]:.2f}" for kind in others]
        print(f"| {region} | " + " | ".join(cells) + " |")
    for kind in programs:
        print(f"{kind}: bottom ÷ top median {medians[kind, '190–197'] / medians[kind, '1–5']:.2f}")
    print(f"({passes} alternating passes; each pass's waits are in the lines above)")

    # Each wait split into Orca's search for the focused row and the rest of its work.
    print("\n| rows | " + " | ".join(f"{names[kind]}: search / rest" for kind in programs) + " | "
          + " | ".join(f"search, rest: tirmuna ÷ {names[kind]}" for kind in others) + " |")
    print("|---" * (1 + len(programs) + len(others)) + "|")
    for region, _, _ in REGIONS:
        cells, split = [], {}
        for kind in programs:
            search = statistics.median(x for s in searched[kind] for x in s[region])
            rest = statistics.median(w - x for waits, s in zip(results[kind], searched[kind])
                                     for w, x in zip(waits[region], s[region]))
            split[kind] = search, rest
            cells.append(f"{search:.0f} / {rest:.0f} ms")
        # Orca 48 and 51 do not search, so there is no ratio of searches.
        cells += [(f"{split['tirmuna'][0] / split[kind][0]:.2f}" if split[kind][0] else "–")
                  + f", {split['tirmuna'][1] / split[kind][1]:.2f}" for kind in others]
        print(f"| {region} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    desktop.TIME_LIMIT = 7200
    desktop.main("orca_rows", body)
