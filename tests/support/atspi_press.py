# Presses objects of Quillora over the AT-SPI bus, for a desktop where no
# key or click can be sent (a compositor with no input seat). Each argument
# is WINDOW/NAME: in the shown window titled WINDOW, the object named NAME,
# or the window's example object when NAME is "example". Each press waits,
# up to a shared deadline, for its window and object to be there.
#   atspi_press.py "Quillora. By Brennik/Start Program" ...
import sys
import time

import pyatspi
from gi.repository import GLib

deadline = time.monotonic() + 40


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def shown_window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "quillora":
            continue
        for window in app:
            if (window is not None and window.name == title
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                return window
    return None


def target(window, name):
    """The object to press: a push button of that name, or for "example"
    the one push button whose actions include the example's Press and that
    has no name of a plain button (the lesson windows have no other)."""
    buttons = pyatspi.findAllDescendants(
        window, lambda o: o is not None and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if name == "example":
        return buttons[0] if len(buttons) == 1 else None
    named = [b for b in buttons if b.name == name]
    return named[0] if len(named) == 1 else None


def find(title, name):
    while time.monotonic() < deadline:
        try:
            window = shown_window(title)
            found = target(window, name) if window is not None else None
        except GLib.GError:
            found = None  # a window coming or going while read
        if found is not None:
            return found
        time.sleep(0.1)
    fail("no object %r in a shown window %r" % (name, title))


for step in sys.argv[1:]:
    title, _, name = step.rpartition("/")
    action = find(title, name).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail("%s has no Press action: %r" % (step, names))
    action.doAction(names.index("Press"))
    print("pressed " + step)
