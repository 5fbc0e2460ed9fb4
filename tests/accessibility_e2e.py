"""The running program as a screen reader finds it on the accessibility bus (AT-SPI).

usage: accessibility_e2e.py PID PROGRAM WINDOW [empty]

Started by accessibility_e2e.sh with the program already showing the fixture's four entries on
10 March 2030, or with "empty" an empty list. Every wait polls with a deadline: nothing here depends on how fast the machine
is, only on the program getting there within the deadline.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
PROGRAM = sys.argv[2]
WINDOW = sys.argv[3]
DEADLINE = 20.0  # seconds for any one thing to happen

BY_PRIORITY = [
    "Ann Lee, 50 today, 10/03/80, card and gift",
    "Wedding anniversary, 20 years in 2 days, 12/03/10, task",
    "Zoe Brown, 40 in 10 days, 20/03/90",
    "Bob Adams, Birthday in 360 days, 05/03",
]
BY_NAME = [BY_PRIORITY[0], BY_PRIORITY[3], BY_PRIORITY[1], BY_PRIORITY[2]]

failures = 0


def check(name, expected, actual):
    global failures
    if expected == actual:
        print(f"ok - {name}")
        return
    failures += 1
    print(f"not ok - {name}: expected {expected!r}, got {actual!r}")


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe):
    """Polls probe() until it returns something true; None once the deadline has passed."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        pump()
        try:
            found = probe()
        except Exception:  # an object that went away while it was read: ask again
            found = None
        if found:
            return found
        time.sleep(0.05)
    print(f"# gave up waiting for {what}")
    return None


def states(accessible):
    return {pyatspi.stateToString(s) for s in accessible.getState().getStates()}


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for accessible in walk(root):
        if accessible.getRoleName() == role and (name is None or accessible.name == name):
            return accessible
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def row_names(rows):
    return [rows.getChildAtIndex(i).name for i in range(rows.childCount)]


def keys_to_focus(*names):
    subprocess.run(["xdotool", "key", *names], check=False)


class Events:
    """The AT-SPI events of some kinds, as they arrive."""

    def __init__(self, *kinds):
        self.seen = []
        self.kinds = kinds
        pyatspi.Registry.registerEventListener(self.seen.append, *kinds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.seen.append, *self.kinds)

    def find(self, kind, name, detail):
        for event in self.seen:
            try:
                if event.type == kind and event.source.name == name and event.detail1 == detail:
                    return event
            except Exception:
                continue
        return None


def labels_of(field):
    names = []
    for relation in field.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def menu_items(focused_item):
    menu = focused_item.parent
    return menu, [menu.getChildAtIndex(i) for i in range(menu.childCount)]


def open_menu(opening):
    """Opens a popup menu and makes its first item the active one; that item, or None.

    Keys wait until the menu shows: pressed sooner, they could still reach the list."""
    shown = Events("object:state-changed:showing")
    focus = Events("object:state-changed:focused")
    opening()
    menu = wait_for("a menu showing", lambda: next(
        (e.source for e in shown.seen
         if e.detail1 == 1 and e.source.getRoleName() == "popup menu"), None))
    item = None
    if menu:
        keys_to_focus("Down")
        item = wait_for("its first item active", lambda: next(
            (e.source for e in focus.seen if e.detail1 == 1 and e.source.parent == menu), None))
    shown.close()
    focus.close()
    return item


def main():
    app = wait_for("the program on the accessibility bus", application)
    if not app:
        check("program on the accessibility bus", True, False)
        return
    rows = wait_for("the list", lambda: find(app, "list", "Reminders"))
    if not rows:
        check("the list is a list named Reminders", True, False)
        return

    print("# the rows and their names")
    check("one child per row", 4, rows.childCount)
    check("rows named as they read, By Priority", BY_PRIORITY, row_names(rows))
    check("rows are list items", ["list item"] * 4,
          [rows.getChildAtIndex(i).getRoleName() for i in range(4)])
    check("rows selectable, none selected", [True, False],
          [all("selectable" in states(rows.getChildAtIndex(i)) for i in range(4)),
           any("selected" in states(rows.getChildAtIndex(i)) for i in range(4))])
    check("a list with rows has no hint", "", rows.description)

    print("# the bar")
    buttons = [find(app, "push button", name) for name in ("New", "Sort", "Tools", "Help")]
    check("four bar buttons", 4, sum(b is not None for b in buttons))
    check("bar buttons open menus", ["button menu"] * 4,
          [b.getLocalizedRoleName() if b else None for b in buttons])

    print("# the keyboard: one stop for the list, Down selects and is announced")
    subprocess.run(["xdotool", "windowfocus", WINDOW], check=False)
    check("the list has the keyboard", True,
          bool(wait_for("the list's focus", lambda: "focused" in states(rows))))
    events = Events("object:state-changed:selected", "object:state-changed:focused")

    def check_event(name, state, row, detail):
        kind = f"object:state-changed:{state}"
        check(name, True, bool(wait_for(name, lambda: events.find(kind, row, detail))))

    keys_to_focus("Down")
    check_event("Down announces the first row selected", "selected", BY_PRIORITY[0], 1)
    check_event("Down gives the first row the focus", "focused", BY_PRIORITY[0], 1)
    check("the first row reads selected and focused", True,
          {"selected", "focused"} <= states(rows.getChildAtIndex(0)))
    keys_to_focus("Down")
    check_event("the next Down announces the second row", "selected", BY_PRIORITY[1], 1)
    check_event("and the first row's selection going", "selected", BY_PRIORITY[0], 0)
    events.close()

    print("# the Menu key and Shift+F10 open the tap-and-hold menu for the selected row")
    for combination in ("Menu", "shift+F10"):
        item = open_menu(lambda: keys_to_focus(combination))
        check(f"{combination} opens the menu at its first item", "New Birthday",
              item.name if item else None)
        if item:
            _, items = menu_items(item)
            check(f"{combination}: the menu's items", ["New Birthday", "New Occasion", "Edit",
                                                         "Delete", "", "Import from contacts"],
                  [i.name for i in items])
            check(f"{combination}: Edit enabled for the selected row", True,
                  "enabled" in states(items[2]))
        keys_to_focus("Escape")
        wait_for("the list's focus back", lambda: "focused" in states(rows))

    print("# the Sort items are check items with their state")
    sort_button = buttons[1]
    for expected_checked, choose in (("By Priority", True), ("By Name", False)):
        item = open_menu(lambda: sort_button.queryAction().doAction(0))  # ShowMenu
        check(f"Sort menu opens ({expected_checked} checked)", "By Priority",
              item.name if item else None)
        if item:
            menu, items = menu_items(item)
            check("the menu is named Sort", "Sort", menu.name)
            check("sort items are check items", ["check box", "check box"],
                  [i.getRoleName() for i in items])
            check(f"only {expected_checked} checked", [expected_checked],
                  [i.name for i in items if "checked" in states(i)])
        keys_to_focus(*(("Down", "Return") if choose else ("Escape",)))
        if choose:
            check("rows By Name, read again", BY_NAME,
                  wait_for("the rows by name", lambda: row_names(rows) == BY_NAME and BY_NAME))
            check("the selected entry stays selected at its new row", True,
                  bool(wait_for("the selection moved",
                                lambda: "selected" in states(rows.getChildAtIndex(2)))))

    print("# a second launch with a command line drops the selection")
    events = Events("object:state-changed:selected")
    subprocess.run([PROGRAM, "reset"], check=False, timeout=DEADLINE)
    # The row object that was selected now holds another entry: its name is no test.
    check("the selection's going announced", True,
          bool(wait_for("the reset", lambda: next(
              (e for e in events.seen
               if e.type == "object:state-changed:selected" and e.detail1 == 0), None))))
    check("no row selected after the reset", [],
          [n for i, n in enumerate(row_names(rows))
           if "selected" in states(rows.getChildAtIndex(i))])
    check("rows By Priority again", BY_PRIORITY,
          wait_for("the rows by priority", lambda: row_names(rows) == BY_PRIORITY and BY_PRIORITY))
    events.close()

    print("# the editors: named by their title line, every field labelled")
    subprocess.run(["xdotool", "windowfocus", WINDOW], check=False)
    wait_for("the list's focus", lambda: "focused" in states(rows))
    item = open_menu(lambda: keys_to_focus("Menu"))
    if item:
        keys_to_focus("Return")  # New Birthday
    check_editor(app, "New Birthday", [["First Name:"], ["Last Name:"], ["Date of Birth:"],
                                       ["Date of Birth:"], ["Year:"]])
    # Xvfb has no window manager to give the keyboard back to the main window.
    subprocess.run(["xdotool", "windowfocus", WINDOW], check=False)
    wait_for("the list's focus", lambda: "focused" in states(rows))
    keys_to_focus("Down", "Down", "Return")  # the occasion, edited
    check_editor(app, "Edit Occasion", [["Description:"], ["Date:"], ["Date:"], ["Start year:"],
                                        ["Task text:"], ["Add task:"]])


def check_editor(app, name, labels):
    """The editor named `name` is open with its fields labelled so; OK closes it unchanged."""
    dialog = wait_for(f"the editor {name}", lambda: find(app, "dialog", name))
    check(f"the editor is named {name}", True, bool(dialog))
    if not dialog:
        return
    fields = [a for a in walk(dialog) if a.getRoleName() in ("text", "combo box")]
    check(f"{name}: every field labelled", labels, [labels_of(f) for f in fields])
    keys_to_focus("Return")  # OK: a new entry without a name is not kept, an edit is unchanged
    wait_for(f"the editor {name} closed", lambda: find(app, "dialog", name) is None)


def empty():
    app = wait_for("the program on the accessibility bus", application)
    rows = app and wait_for("the list", lambda: find(app, "list", "Reminders"))
    check("an empty list has no children", 0, rows.childCount if rows else None)
    check("an empty list describes itself with its hint", "Tap and hold to add new entries",
          rows.description if rows else None)


if len(sys.argv) > 4 and sys.argv[4] == "empty":
    empty()
else:
    main()
print(f"# {failures} failure(s) in the accessibility tree")
sys.exit(1 if failures else 0)
