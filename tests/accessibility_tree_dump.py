"""Prints the accessibility tree of a running fennimore as a screen reader receives it.

usage: accessibility_tree_dump.py PID
Each line: [role | role as read out] name, description, the states that matter to a listener,
the labels of a field (labelled-by) and the actions offered.
"""

import sys
import time

import pyatspi

SHOWN_STATES = ("focused", "selected", "checked", "selectable", "focusable", "expandable")


def line(accessible, depth):
    states = {pyatspi.stateToString(s) for s in accessible.getState().getStates()}
    text = f"{'  ' * depth}[{accessible.getRoleName()} | {accessible.getLocalizedRoleName()}]"
    text += f" {accessible.name!r}"
    if accessible.description:
        text += f" description={accessible.description!r}"
    shown = [s for s in SHOWN_STATES if s in states]
    if shown:
        text += f" ({', '.join(shown)})"
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names = [relation.getTarget(i).name for i in range(relation.getNTargets())]
            text += f" labelled by {names}"
    try:
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions) if action.getName(i) != "SetFocus"]
        if names:
            text += f" actions={names}"
    except NotImplementedError:
        pass
    return text


def dump(accessible, depth=0):
    print(line(accessible, depth))
    # A drop-down list's items are many and alike: the first two stand for them.
    shortened = accessible.getRoleName() == "list" and accessible.parent.getRoleName() == "combo box"
    count = accessible.childCount
    for index in range(min(count, 2) if shortened else count):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            dump(child, depth + 1)
    if shortened and count > 2:
        print(f"{'  ' * (depth + 1)}... {count - 2} more items")


pid = int(sys.argv[1])
# The program joins the bus a moment after its window shows: ask for a while.
for _ in range(100):
    apps = [a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.get_process_id() == pid]
    if apps:
        dump(apps[0])
        break
    time.sleep(0.1)
