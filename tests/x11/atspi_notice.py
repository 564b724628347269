# Prints what a screen reader hears as the notice of Quillora's example
# object: the accessible description of the one push button of the shown
# window titled by the argument, once it has one (20 seconds at most).
#   atspi_notice.py Continuing
import sys
import time

import pyatspi
from gi.repository import GLib


def description(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "quillora":
            continue
        for window in app:
            if (window is None or window.name != title
                    or not window.getState().contains(pyatspi.STATE_SHOWING)):
                continue
            buttons = pyatspi.findAllDescendants(
                window, lambda o: o is not None and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
            if len(buttons) == 1:
                return buttons[0].description
    return ""


deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    try:
        said = description(sys.argv[1])
    except GLib.GError:
        said = ""  # a window coming or going while read
    if said:
        print(said)
        sys.exit(0)
    time.sleep(0.1)
print("no notice on the example object of %r" % sys.argv[1], file=sys.stderr)
sys.exit(1)
