# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT

"""Reading and driving the live window through AT-SPI, as a screen reader does.

Import only after Desktop.enable_accessibility(): pyatspi takes the bus address
from the environment when it is first imported.
"""

import pyatspi
from gi.repository import GLib

from desktop import Failure, poll


# at-spi2-core 2.56 renamed some roles ("push button" became "button"); the
# role numbers stayed, so roles are read by number and named as before.
_ROLE_NAMES = {pyatspi.ROLE_PUSH_BUTTON: "push button"}


def role_name(accessible):
    return _ROLE_NAMES.get(accessible.getRole()) or accessible.getRoleName()


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def application(process, timeout=20.0):
    """The accessible application of the given process, once its window is there."""

    def found():
        if process.poll() is not None:
            raise Failure(f"the program exited with {process.returncode} before its window appeared")
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == process.pid and app.childCount > 0:
                    return app
            except Exception:  # an application going away mid-walk
                continue
        return None

    return poll("the window on the accessibility bus", found, timeout=timeout, pump=pump)


def walk(accessible):
    """Every accessible below this one; the rows of lists are not visited."""
    for child in accessible:
        if child is None:
            continue
        yield child
        if child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
            yield from walk(child)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def focused(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def find(root, role, name, visible=True):
    for acc in walk(root):
        if role_name(acc) == role and acc.name == name and (showing(acc) or not visible):
            return acc
    raise Failure(f"no {'visible ' if visible else ''}{role} named {name!r} on the accessibility bus")


def query_edit(app):
    """The edit inside the query box, which takes the typing; unnamed, the box names it."""
    combo = find(app, "combo box", "要查询的食物")
    edit = next((acc for acc in walk(combo) if role_name(acc) == "text"), None)
    if edit is None:
        raise Failure("the query box has no editable text on the accessibility bus")
    return edit


def spoken_name(accessible):
    """The name a screen reader says for it: an unnamed edit inside a combo box is the box's."""
    if not accessible.name and role_name(accessible) == "text":
        parent = accessible.parent
        if parent is not None and role_name(parent) == "combo box":
            return parent.name
    return accessible.name


def describe(accessible):
    return f"{role_name(accessible)} {accessible.name!r}" if accessible is not None else "nothing"


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def press(accessible, action_name="Press"):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        raise Failure(f"{describe(accessible)} has no {action_name!r} action, only {names}")
    action.doAction(names.index(action_name))


class FocusRecorder:
    """Collects the accessibles that report gaining the focus, in order."""

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self._on_event, "object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1 == 1:
            self.events.append(event.source)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_event, "object:state-changed:focused")

    def next_after(self, count, timeout):
        """The first focus event after the first `count` ones, or None when none comes."""
        try:
            poll("a focus event", lambda: len(self.events) > count, timeout=timeout, pump=pump)
        except Failure:
            return None
        return self.events[count]
