"""What a screen reader finds in the running viewer, through the real
accessibility bus (AT-SPI) and pyatspi: the window with the guide's title,
the text pane's text and caret, a new entry told, the link list's items,
and the names of the buttons, menu items and dialog controls.

  accessibility_check.py GUIDE TITLE DUMP

The viewer shows GUIDE (titled TITLE) on the X display of DISPLAY; keys are
typed with xdotool; DUMP (tomelens-dump) says what each entry shows.
Prints one line per fault and exits 1 when there was any.
"""
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

guide, title, dump = sys.argv[1:4]
faults = []


def fault(text):
    faults.append(text)
    print("FAIL: " + text, flush=True)


def wait_for(what, find, timeout=30.0):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fault("no " + what + " within %d s" % timeout)
    return None


def children(node):
    out = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            out.append(child)
    return out


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_all(root, role, name=None):
    return [n for n in walk(root) if n.getRole() == role and (name is None or n.name == name)]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "tomelens":
            return app
    return None


def entry(offset=None):
    args = [dump, "--json", "first", guide] if offset is None else [dump, "--json", "entry", guide, str(offset)]
    return json.loads(subprocess.run(args, check=True, capture_output=True, text=True).stdout)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50"] + list(names), check=True)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


# Events the reader is sent: taken as they come, read after each step.
events = []


def on_event(event):
    try:
        events.append((event.type, event.source.name, event.detail1, str(event.any_data)))
    except Exception:  # the source may be gone already
        pass


def pump(seconds):
    """Lets pyatspi take the events sent for `seconds`."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def settle(done, timeout=10.0):
    """Takes the events sent until `done()` holds (or `timeout` passes), as a
    busy machine may be slow to answer a key."""
    end = time.time() + timeout
    while time.time() < end:
        pump(0.05)
        if done():
            break
    pump(0.2)


for kind in ("object:text-changed:insert", "object:text-caret-moved"):
    pyatspi.Registry.registerEventListener(on_event, kind)

app = wait_for("application 'tomelens' on the accessibility bus", application)
if not app:
    sys.exit(1)
frame = wait_for("frame titled %r" % title, lambda: next(iter(find_all(app, pyatspi.ROLE_FRAME, title)), None))
if not frame:
    sys.exit(1)

# The text pane: read-only text holding what the entry shows, line
# characters (U+2500 and the rest) included, though the pane draws them.
panes = find_all(frame, pyatspi.ROLE_TEXT, "Text pane")
texts = find_all(frame, pyatspi.ROLE_TEXT)
if len(panes) != 1:
    fault("one text named 'Text pane' wanted, found %d: %r" % (len(panes), [t.name for t in texts]))
    if len(texts) != 1:
        sys.exit(1)
    panes = texts  # the rest is still worth checking
pane = panes[0]
pane_name = pane.name
if pane.getState().contains(pyatspi.STATE_EDITABLE):
    fault("the text pane says it is editable")
first = entry()
shown = "\n".join(first["lines"])
if text_of(pane).rstrip("\n") != shown:
    fault("the pane's accessible text is %r, not the entry's %r" % (text_of(pane)[:80], shown[:80]))
if not any(0x2500 <= ord(c) <= 0x257F for c in text_of(pane)):
    fault("the pane's accessible text has no line characters")

# The caret follows the cursor line, which starts on the first line that
# leads somewhere.
lines = first["lines"]
start_of = [sum(len(l) + 1 for l in lines[:i]) for i in range(len(lines))]
choice = next(i for i, link in enumerate(first["links"]) if link)
target = first["links"][choice]
if pane.queryText().caretOffset != start_of[choice]:
    fault("the caret starts at %d, not at the first choice's line %d" % (pane.queryText().caretOffset, start_of[choice]))
key("Down")
settle(lambda: pane.queryText().caretOffset == start_of[choice + 1])
key("Down")
settle(lambda: pane.queryText().caretOffset == start_of[choice + 2])
caret = pane.queryText().caretOffset
if caret != start_of[choice + 2]:
    fault("after Down Down the caret is at %d, not at line %d's start %d" % (caret, choice + 2, start_of[choice + 2]))
moves = [e[2] for e in events if e[0] == "object:text-caret-moved" and e[1] == pane_name]
if moves[-2:] != [start_of[choice + 1], start_of[choice + 2]]:
    fault("the caret moves told were %r, not %r" % (moves, [start_of[choice + 1], start_of[choice + 2]]))

# A new entry is told: Enter on the first line that leads somewhere.
key("Up")
key("Up")
settle(lambda: pane.queryText().caretOffset == start_of[choice])
events.clear()
key("Return")
second = entry(target)
settle(lambda: text_of(pane).rstrip("\n") == "\n".join(second["lines"]))
pump(0.3)
if second:
    new_text = "\n".join(second["lines"])
    told = [e[3] for e in events if e[0] == "object:text-changed:insert" and e[1] == pane_name]
    if not told or told[-1].replace("\u2029", "\n").rstrip("\n") != new_text:
        fault("the new entry was not told: %r" % [t[:40] for t in told])
    if text_of(pane).rstrip("\n") != new_text:
        fault("after Enter the pane's text is %r, not %r" % (text_of(pane)[:60], new_text[:60]))
    # The link list: named, its items the entry's see-also references.
    lists = find_all(frame, pyatspi.ROLE_LIST, "See also")
    if len(lists) != 1:
        fault("one list named 'See also' wanted, found %r" % [l.name for l in find_all(frame, pyatspi.ROLE_LIST)])
    else:
        items = [c.name for c in children(lists[0]) if c.getRole() == pyatspi.ROLE_LIST_ITEM]
        wanted = [s["title"] for s in second.get("seeAlso", [])]
        if items != wanted:
            fault("the link list's items are %r, not %r" % (items, wanted))

# The buttons, by their labels.
buttons = [b.name for b in find_all(frame, pyatspi.ROLE_PUSH_BUTTON)]
if buttons != ["Expand", "Back", "Forward", "<", ">", "Search", "Next", "Fonts", "Colors"]:
    fault("the buttons are %r" % buttons)


def key_binding(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return ""
    return ";".join(action.getKeyBinding(i) for i in range(action.nActions))


# The menu items: no "~" or tab in a name, the key of the item named apart.
menu_items = find_all(frame, pyatspi.ROLE_MENU_ITEM)
if not menu_items:
    fault("no menu items")
for item in menu_items:
    if any(c in item.name for c in "~&\t"):
        fault("menu item %r keeps its mnemonic or key text in its name" % item.name)
file_keys = {"Open...": "F2", "Search...": "F3", "Search next": "F4", "Search the guide...": "Shift+F3",
             "Copy": "Ctrl+Ins", "Print": "Alt+P", "Copy to file": "Alt+C", "Append to file": "Alt+A",
             "Fonts...": "F5", "Colors...": "F6", "Save Options": "Ctrl+V", "Help Index...": "F11",
             "Product information": "F12"}
named = {i.name: key_binding(i) for i in menu_items}
for name, wanted in file_keys.items():
    if name not in named:
        fault("no menu item %r (there are %r)" % (name, sorted(named)))
    elif wanted not in named[name].split(";"):
        fault("menu item %r names the keys %r, not %r" % (name, named[name], wanted))


def dialog(name):
    return wait_for("dialog %r" % name, lambda: next(
        (d for d in find_all(app, pyatspi.ROLE_DIALOG, name) if showing(d)), None), 10)


def controls(node, role):
    return sorted(c.name for c in walk(node) if c.getRole() == role and showing(c))


def close_dialog(d, keys=("Escape",)):
    key(*keys)
    wait_for("the dialog gone", lambda: not showing(d) or None, 10)


# The dialogs' controls, each named: the entry fields and lists by the
# group box around them (or the dialog's title), the rest by their texts.
dialogs = [
    ("F3", "Search", {pyatspi.ROLE_TEXT: ["Text"],
                      pyatspi.ROLE_CHECK_BOX: ["Case sensitive", "Search from top", "Search marked block"],
                      pyatspi.ROLE_PUSH_BUTTON: ["Cancel", "Help", "Search"]}),
    ("F5", "Fonts available", {pyatspi.ROLE_LIST: ["Fonts available"],
                               pyatspi.ROLE_CHECK_BOX: ["Bold", "Italic"],
                               pyatspi.ROLE_PUSH_BUTTON: ["Cancel", "Help", "Select"]}),
    ("F6", "Colors available", {pyatspi.ROLE_LIST: ["Background", "Foreground"],
                                pyatspi.ROLE_PUSH_BUTTON: ["Cancel", "Help", "Set"]}),
    ("F2", "Open a guide", {pyatspi.ROLE_LIST: ["Open a guide"],
                            pyatspi.ROLE_PUSH_BUTTON: ["Cancel", "Folder...", "Help", "Open", "Recent..."]}),
    ("shift+F3", "Search the guide", {pyatspi.ROLE_TEXT: ["Text"],
                                      pyatspi.ROLE_LIST: ["Search the guide"],
                                      pyatspi.ROLE_CHECK_BOX: ["Case sensitive", "Regular expression", "Whole words"],
                                      pyatspi.ROLE_RADIO_BUTTON: ["All guides in this folder", "This guide"],
                                      pyatspi.ROLE_PUSH_BUTTON: ["Close", "Help", "Search", "Stop"]}),
]
for keys, name, wanted in dialogs:
    key(keys)
    d = dialog(name)
    if not d:
        continue
    for role, names in wanted.items():
        got = controls(d, role)
        if got != names:
            fault("dialog %r: the %s controls are named %r, not %r" % (name, pyatspi.Role(role), got, names))
    if name == "Colors available":
        for l in find_all(d, pyatspi.ROLE_LIST):
            if len([c for c in children(l) if c.getRole() == pyatspi.ROLE_LIST_ITEM]) != 18:
                fault("the colour list %r has not the 18 colours" % l.name)
    close_dialog(d)

print("%d fault(s)" % len(faults))
sys.exit(1 if faults else 0)
