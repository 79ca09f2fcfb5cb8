#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""Runs Debian's /usr/bin/orca with its debug log written line by line.

`orca --debug-file=FILE` writes the log through a block-buffered file, so a
test reading it would see what Orca spoke only in blocks, late. This opens the
log line-buffered instead and then runs /usr/bin/orca as it is.

Two things differ from a plain `orca`:
- NAME=VALUE arguments set Orca's defaults before it reads them (the test's
  preferences, as a user sets them in Orca's preferences dialog);
- the check for another Orca of the same user is skipped: it looks at every
  Orca of the user on the machine, and this one serves only the test's own
  private accessibility bus.

With --speech-only the log holds only what Orca speaks, each line after the
time it was written (seconds since the epoch): Orca then writes none of its
debug output, which costs it time a user's Orca does not spend, as a timing
of its speech wants. It also writes how long each of Orca's searches for a
list's focused row took ("ROW SEARCH: MS", after the time it began), the
share of the wait that a benchmark wants to tell apart from the rest.

usage: orca_logged.py LOG [--speech-only] [NAME=VALUE ...]   (VALUE a Python literal)
"""

import ast
import runpy
import sys
import time

log_path, preferences = sys.argv[1], sys.argv[2:]
speech_only = "--speech-only" in preferences
preferences = [p for p in preferences if p != "--speech-only"]
sys.argv = ["orca"]

from orca import debug  # noqa: E402  (Debian's python3 module of the orca package)

try:
    from orca import settings  # noqa: E402  (Orca 48 and before: module-level defaults)
except ImportError:
    settings = None  # Orca 51: GSettings keys, each declared with the name it had


def set_preferences_as_gsettings(preferences):
    """Orca 51: each preference becomes a run-time value of the GSettings key that names it as its old
    name, kept over Orca's clearing of run-time values when it loads its profile."""
    from orca import gsettings_registry, input_event_manager, speech_presenter  # noqa: F401  (declares its keys)

    registry = gsettings_registry.get_registry()
    overrides = {}
    for name, value in preferences:
        if name == "doubleClickTimeout":
            # Orca 51 has no setting for it, only this constant.
            input_event_manager._DOUBLE_CLICK_TIMEOUT = value
            continue
        key = next(((d.schema, d.gsettings_key) for d in registry._descriptors.values() if d.migration_key == name),
                   None)
        if key is None:
            sys.exit(f"orca_logged.py: Orca has no setting {name!r}")
        overrides[key] = value

    def set_overrides():
        for (schema, key), value in overrides.items():
            registry.set_runtime_value(schema, key, value)

    clear = registry.clear_runtime_values

    def clear_keeping_overrides():
        clear()
        set_overrides()

    registry.clear_runtime_values = clear_keeping_overrides
    set_overrides()


parsed = [(name, ast.literal_eval(value)) for name, _, value in (p.partition("=") for p in preferences)]
if settings is None:
    set_preferences_as_gsettings(parsed)
else:
    for name, value in parsed:
        if not hasattr(settings, name):
            sys.exit(f"orca_logged.py: Orca has no setting {name!r}")
        setattr(settings, name, value)

debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8", errors="replace")
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
if speech_only:
    def write_spoken(text):
        # One line an utterance, so that every line of the log starts with its time.
        debug.debugFile.write(f"{time.time():.6f} {text.replace(chr(10), ' ')}\n")

    def spoken_only(level, text="", timestamp=False, *more, **named):
        if text.startswith("SPEECH OUTPUT:"):
            write_spoken(text)

    def spoken_tokens_only(level, tokens, *more, **named):
        # Orca 51 logs an utterance as tokens: "SPEECH OUTPUT: '", the text, "'", the voice.
        if tokens and isinstance(tokens[0], str) and tokens[0].startswith("SPEECH OUTPUT:") and len(tokens) > 1:
            write_spoken(f"SPEECH OUTPUT: '{tokens[1]}'")

    debug.debugLevel = debug.LEVEL_OFF
    # Orca 43 writes every line through println, Orca 48 and 51 through print_message and
    # print_tokens.
    if hasattr(debug, "print_message"):
        debug.print_message = spoken_only
        debug.print_tokens = spoken_tokens_only
    else:
        debug.println = spoken_only

    # Orca 43 asks a list without a selection interface for its rows' states
    # one by one from the first, in this call; Orca 48 and 51 have no such
    # search. (Imported only here, after the preferences are set: the module
    # reads Orca's settings as it loads.)
    from orca import script_utilities

    search = getattr(script_utilities.Utilities, "focusedChild", None)

    def timed_search(self, obj):
        began = time.time()
        try:
            return search(self, obj)
        finally:
            debug.debugFile.write(f"{began:.6f} ROW SEARCH: {(time.time() - began) * 1000:.1f}\n")

    if search is not None:
        script_utilities.Utilities.focusedChild = timed_search

launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")["main"].__globals__
# Orca 51 calls it other_orcas.
launcher["otherOrcas" if "otherOrcas" in launcher else "other_orcas"] = lambda: []
sys.exit(launcher["main"]())
