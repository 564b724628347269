# A screen reader's view of Quillora over the real AT-SPI bus: what the
# program offers to assistive technology, read through pyatspi as Orca reads
# it. Started by atspi_reading.sh, which brings up the display, the buses
# and the program.
#   atspi_reader.py <file the page opener records into>
# Every wait is on something the bus or the desktop reports, up to a shared
# deadline; the first failed check ends the run with its reason.
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

opened_file = sys.argv[1]
deadline = time.monotonic() + 40


class Stale(Exception):
    """An object went away, or is not all there yet, while being read."""


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


# Events the program sends, as (type, source name, detail1, data) in
# arrival order.
events = []


def on_event(event):
    try:
        name = event.source.name
    except Exception:
        name = ""
    events.append((event.type, name, event.detail1, event.any_data))


def on_showing(event):
    try:
        role = event.source.getRole()
        name = event.source.name
    except Exception:
        return
    if role == pyatspi.ROLE_NOTIFICATION:
        events.append(("notification", name, event.detail1, None))


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
for kind in ("object:state-changed:focused", "object:property-change:accessible-name",
             "object:text-changed"):
    pyatspi.Registry.registerEventListener(on_event, kind)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, condition):
    """Lets the bus deliver until condition() gives a value, or fails."""
    context = GLib.MainContext.default()
    while True:
        pump()
        try:
            found = condition()
        except (GLib.GError, Stale):
            # An object that went away while it was being read: a window
            # closing, or not yet complete. Look again.
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
        # Wakes for the next bus message, or after a tenth of a second to
        # look at the tree again.
        fired = []
        wake = GLib.timeout_add(100, lambda: fired.append(True) or False)
        context.iteration(True)
        if not fired:
            GLib.source_remove(wake)


def children(accessible):
    """The children of an object being read; an object that went away
    counts its children as -1."""
    count = accessible.childCount
    if count < 0:
        raise Stale()
    return [accessible.getChildAtIndex(i) for i in range(count)]


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quillora":
            return app
    return None


def window(title):
    app = application()
    if app is None:
        return None
    for child in children(app):
        # Each window is a dialog, whose texts a screen reader reads out
        # when it opens.
        if child is not None and child.getRole() == pyatspi.ROLE_DIALOG and child.name == title:
            states = child.getState()
            if states.contains(pyatspi.STATE_SHOWING):
                return child
    return None


ROLES = {pyatspi.ROLE_LABEL: "text", pyatspi.ROLE_PUSH_BUTTON: "button",
         pyatspi.ROLE_IMAGE: "image"}


def grouped(group):
    """The buttons of a grouping, each as ("grouped", name): each must name
    the grouping as its parent, at its place among the grouping's children,
    so that a reader knows that the focus entered the group."""
    out = []
    for index, member in enumerate(children(group)):
        if member is None:
            raise Stale()
        if member.parent != group or member.getIndexInParent() != index:
            fail("%r is child %d of %r, but names %r (index %d) as its parent"
                 % (member.name, index, group.name, member.parent and member.parent.name,
                    member.getIndexInParent()))
        kind = "grouped" if member.getRole() == pyatspi.ROLE_PUSH_BUTTON else member.getRoleName()
        out.append((kind, member.name, member))
    return out


def reading(shown):
    """The client area of a window as a screen reader walks it: each child
    as (kind, text), where a text object gives its whole text, and a
    grouping is followed by its buttons."""
    parts = children(shown)
    if None in parts:
        raise Stale()
    client = [c for c in parts if c.getRole() == pyatspi.ROLE_FILLER]
    if len(client) != 1:
        raise Stale()
    out = []
    for child in children(client[0]):
        if child is None:
            raise Stale()
        kind = ROLES.get(child.getRole(), child.getRoleName())
        if child.getRole() == pyatspi.ROLE_FRAME:
            continue  # what the window announces, read as it appears
        if kind == "text":
            text = child.queryText()
            whole = text.getText(0, -1).strip()
            name = child.name
            if whole != name:
                # A window on its way out answers for its objects no more.
                if not name:
                    raise Stale()
                fail("text of %r differs from its name %r" % (whole[:40], name[:40]))
            out.append((kind, whole, child))
        elif child.getRole() == pyatspi.ROLE_PANEL:
            out.append(("group", child.name, child))
            out += grouped(child)
        else:
            out.append((kind, child.name, child))
    return out


def read_when_complete(title, expected):
    """Waits for the window and all of its objects, then reads it."""
    def complete():
        shown = window(title)
        got = shown and reading(shown)
        return got if got and len(got) == len(expected) else None
    got = wait_for("the window %r with %d objects" % (title, len(expected)), complete)
    check_reading(title, got, expected)
    check_word_extents(title, got)
    return got


def check_word_extents(title, got):
    """Every word of every text lies inside its text's box, on one line: a
    magnifier or a braille display's cursor routing goes where the word is
    painted, not past the box's edge where a text laid out on one line
    would put it."""
    for kind, whole, obj in got:
        if kind != "text":
            continue
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        text = obj.queryText()
        full = text.getText(0, -1)
        # No word is two lines tall; the first character's line is the
        # tallest a text has (a swatch's words stand over its square).
        line = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)[3]
        start = 0
        for word in full.split(" "):
            end = start + len(word)
            if word:
                x, y, w, h = text.getRangeExtents(start, end, pyatspi.DESKTOP_COORDS)
                # A last line may reach past the box's lower edge, which cuts it.
                inside = (x >= box.x and y >= box.y and x + w <= box.x + box.width
                          and y < box.y + box.height)
                if not inside or h >= 2 * line:
                    fail("%s: %r of %r is at (%d, %d) %dx%d, outside its box (%d, %d) %dx%d "
                         "or taller than a line of %d" % (title, word, full[:30], x, y, w, h,
                                                          box.x, box.y, box.width, box.height,
                                                          line))
            start = end + 1


def check_reading(title, got, expected):
    if len(got) != len(expected):
        fail("%s reads %d objects, expected %d: %s" %
             (title, len(got), len(expected), [g[1][:30] for g in got]))
    for (kind, text, _), (want_kind, start) in zip(got, expected):
        if kind != want_kind or not text.startswith(start):
            fail("%s reads %s %r where %s %r belongs" % (title, kind, text[:50], want_kind,
                                                         start))


def press(obj):
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            return
    fail("%s has no Press action" % obj.name)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


CLOSE = ("text", "Close this window to continue")

# What each window reads, from top to bottom: the kind of object and how its
# text or name begins.
WELCOME = [("image", "Quillora"), ("text", "For some people HTML is a very complicated"),
           ("image", "DUVRA logo"), ("text", "This program is brought to you by DUVRA."),
           ("text", "Version"), ("text", "By Brennik"), ("button", "Start Program"),
           ("button", "End")]

LESSON_ROWS = ["What is HTML?", "Starting (HTML, head, titel, body)",
               "Continuing (alignment, text, images)", "Links (text links, image links)",
               "Text (alignment, color, size, font)", "Optimize (alt text, faster image loading)"]
LATER_ROWS = ["Tabel's", "Frames", "Guestbook, counter", "Java",
              "How to put your page on the net"]
# A lesson's name is its button's, and is there once; each heading is
# there once too, as the name of the grouping of the lessons under it.
MENU = ([("image", "Quillora"), ("text", "Version: 1.0.0"), ("text", "by Brennik"),
         ("text", "Click om the button next to the lesson to read it."),
         ("group", "Introduction")] +
        [("grouped", row) for row in LESSON_ROWS] +
        [("group", "Advanced lessons (coming in a later version)")] +
        [("grouped", row) for row in LATER_ROWS] +
        [("button", "End")])

EXAMPLE = "homepage.html: example page, press Enter to open it"
LESSONS = [
    ("What is HTML?", "Introduction",
     [("text", "Introduction"), ("text", "HTML stands for HyperText Markup Language."), CLOSE]),
    ("Starting (HTML, head, titel, body)", "starting",
     [("text", "Starting"), ("text", "You can make HTML documents")] +
     [("text", colour + ", number " + code)
      for colour, code in (("red", "FF0000"), ("blue", "0000FF"), ("yellow", "FFFF00"),
                           ("green", "00FF00"), ("white", "FFFFFF"), ("black", "000000"))] +
     [("text", "The commands: BGCOLOR is background color"),
      ("text", "Delete the body tag in your page"),
      ("text", "Double click on the icon to view the example page."),
      ("button", "homepage1.html: example page, press Enter to open it"), CLOSE]),
    ("Continuing (alignment, text, images)", "Continuing",
     [("text", "Continuing"), ("text", "In this lesson you will continue"),
      ("text", "tag <B> and end tag: </B>"),
      ("text", "Double click on the icon to vieuw the example page."), ("button", EXAMPLE),
      ("text", "To view the HTML code of anny HTML page"), CLOSE]),
    ("Links (text links, image links)", "Links",
     [("text", "Links"), ("text", "This lesson goes on where the last one has ended."),
      ("text", "Double click on the icon to view the example page."), ("button", EXAMPLE),
      CLOSE]),
    ("Text (alignment, color, size, font)", "Text",
     [("text", "Text"), ("text", "Open your page again in notepad."),
      ("text", "To view the example of the page you made untill now"), ("button", EXAMPLE),
      CLOSE]),
    ("Optimize (alt text, faster image loading)", "Optimize",
     [("text", "Optimize"), ("text", "In this lesson you will learn how to load images faster"),
      ("text", "text to your image and let it load faster."),
      ("text", "This is how your document should look like."), ("button", EXAMPLE), CLOSE]),
]

# The welcome window, then About: the greeting's name and text change.
got = read_when_complete("Quillora. By Brennik", WELCOME)
welcome = window("Quillora. By Brennik")
greeting = got[1][2]


def menu_item(window, name):
    def find(obj):
        for child in obj:
            if child is None:
                continue
            if child.getRole() == pyatspi.ROLE_MENU_ITEM and child.name == name:
                return child
            found = find(child)
            if found:
                return found
        return None
    return find(window)


def focus_events():
    return [n for t, n, d, _ in events if t == "object:state-changed:focused" and d == 1]


def focused_objects(obj):
    """The objects under obj that say they have the focus, as (role, name)."""
    found = []
    for child in children(obj):
        if child is None:
            raise Stale()
        if child.getState().contains(pyatspi.STATE_FOCUSED):
            found.append((child.getRoleName(), child.name))
        found += focused_objects(child)
    return found


# F10 opens the menu on Start Program: while it is open, the menu item is
# the one thing that says it has the focus (not the menu bar's title, not
# the button beneath); when it closes, the button has it again.
events.clear()
key("F10")
wait_for("the focus on the menu item", lambda: "Start Program" in focus_events())
owners = wait_for("the menu item with the focus",
                  lambda: [f for f in focused_objects(welcome) if f[0] == "menu item"] and
                  focused_objects(welcome))
if owners != [("menu item", "Start Program")]:
    fail("with the menu open, these say they have the focus: %r" % owners)
events.clear()
key("Escape")
key("Escape")
wait_for("the focus back on the button", lambda: "Start Program" in focus_events())
owners = wait_for("the button with the focus", lambda: focused_objects(welcome))
if owners != [("push button", "Start Program")]:
    fail("with the menu closed, these say they have the focus: %r" % owners)

about = menu_item(welcome, "About")
if about is None:
    fail("no About in the menu")
events.clear()
about.queryAction().doAction(0)


def about_events():
    kinds = [(t, n) for t, n, _, _ in events]
    return (any(t == "object:property-change:accessible-name" and n.startswith("Hi, I'm")
                for t, n in kinds) and
            any(t.startswith("object:text-changed:delete") for t, n in kinds) and
            any(t.startswith("object:text-changed:insert") for t, n in kinds) and
            any(t == "notification" and n.startswith("Hi, I'm Brennik") for t, n in kinds))


# The greeting changes its name and text, and the new text appears as a
# notification, which a screen reader reads out.
wait_for("About's name, text and notification events", about_events)
inserted = [d for t, n, _, d in events if t.startswith("object:text-changed:insert")]
if not inserted or not inserted[-1].startswith("Hi, I'm Brennik"):
    fail("the inserted text is %r" % inserted[-1:])
if not greeting.queryText().getText(0, -1).startswith("Hi, I'm Brennik"):
    fail("the greeting's text did not change")


def reviewable(frame, parent, index, words):
    """The notification's frame, a window of its own (a frame to AT-SPI), so
    that a screen reader does not read the dialog around it first, is its
    parent's child at the index; the
    notification is the frame's only child, and its words can be reviewed
    through its text."""
    if frame is None or frame.getRole() != pyatspi.ROLE_FRAME or frame.childCount != 1:
        fail("%s has no notification's frame at %d" % (parent.name, index))
    if frame.parent != parent or frame.getIndexInParent() != index:
        fail("the notification's frame names %r as parent, at %d"
             % (frame.parent and frame.parent.name, frame.getIndexInParent()))
    notification = frame.getChildAtIndex(0)
    if notification is None or notification.getRole() != pyatspi.ROLE_NOTIFICATION:
        fail("the frame at %d of %s holds no notification" % (index, parent.name))
    if notification.parent != frame or notification.getIndexInParent() != 0:
        fail("the notification %r is not its frame's child" % notification.name[:30])
    if not notification.queryText().getText(0, -1).startswith(words):
        fail("the notification's text is %r" % notification.queryText().getText(0, -1)[:40])


# About's announcement stays the last child of the welcome window's client
# area.
client = greeting.parent
reviewable(client.getChildAtIndex(client.childCount - 1), client, client.childCount - 1,
           "Hi, I'm Brennik")

# Start Program by its Press action; the lesson menu opens and the welcome
# window goes.
start = [g[2] for g in got if g[1] == "Start Program"][0]
events.clear()
press(start)
menu = read_when_complete("Quillora. By Brennik", MENU)


# Tab through the whole lesson menu: every button gets the focus in Tab
# order, and the focus comes back round to the first.
def focused():
    return [n for t, n, d, _ in events if t == "object:state-changed:focused" and d == 1]


wait_for("the focus on the first lesson", lambda: "What is HTML?" in focused())
TAB_ORDER = LESSON_ROWS[1:] + LATER_ROWS[:4] + ["End", LATER_ROWS[4], LESSON_ROWS[0]]
for step, name in enumerate(TAB_ORDER):
    events.clear()
    key("Tab")
    got_focus = wait_for("the focus on %r after Tab %d" % (name, step + 1), focused)
    if got_focus[-1] != name:
        fail("Tab %d gave the focus to %r, not %r" % (step + 1, got_focus[-1], name))

# Every lesson window, opened from its button: its texts in reading order.
buttons = {g[1]: g[2] for g in menu if g[0] in ("button", "grouped")}
lessons = {}
for row, title, expected in LESSONS:
    press(buttons[row])
    lessons[title] = read_when_complete(title, expected)

# The opener fails for the page of "starting": its example object's Press
# shows the notice, a notification that appears with the page's path, and
# the notice stays as the object's description.
starting = [g[2] for g in lessons["starting"] if g[0] == "button"][0]
events.clear()
press(starting)
NOTICE_END = "/homepage1.html. Type this address into your web browser to see it."


def notice_shown():
    return [n for t, n, d, _ in events
            if t == "notification" and d == 1 and n.startswith("Your page is saved as /")
            and n.endswith(NOTICE_END)]


notice = wait_for("the notice's notification", notice_shown)[-1]
reviewable(wait_for("the notice as the object's child",
                    lambda: starting.childCount == 1 and starting.getChildAtIndex(0)),
           starting, 0, notice)
if starting.description != notice:
    fail("the example object's description is %r, not the notice" % starting.description)

# The example object's Press action opens the page, exactly as Enter does.
example = [g[2] for g in lessons["Continuing"] if g[0] == "button"][0]
press(example)


def recorded():
    try:
        with open(opened_file) as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return None


lines = wait_for("the page opener", recorded)
if len(lines) != 1 or not lines[0].endswith("/homepage.html"):
    fail("the opener got %r" % lines)
print("PASS: %d windows read in screen order, %d focus moves, About's events, the notice, "
      "Press opened %s"
      % (2 + len(LESSONS), len(TAB_ORDER), lines[0]))
