"""Sweep a pile through the confirmation (Escape cancels it, Return confirms it), find the files in
the Trash, put them back with Ctrl+Z; then turn the confirmation off for the pile and see the next
request go through at once. Edit ▸ Undo by pointer in a focused field then undoes the typing and
leaves the pile in the Trash."""

import hashlib
import os
import subprocess

from gui.driver import Failure, Session, run, wait_for

PILE = "Old installers"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def trashed_paths(s):
    """The original paths of the items in the home's Trash, as the freedesktop tools list them."""
    env = s.app_env()
    out = subprocess.run(["trash-list"], env=env, capture_output=True, text=True).stdout
    # Each line: "YYYY-MM-DD HH:MM:SS /original/path"
    return {line.split(" ", 2)[2] for line in out.splitlines() if line.count(" ") >= 2}


def chip(s):
    found = [n for n in s.query("push button") if (n.name or "").startswith(PILE + ", ")]
    return found[0] if found else None


def ticked(s, box):
    return box.getState().contains(s._pyatspi.STATE_CHECKED)


def wait_scanned(s):
    """The chip shows the pile's size once a scan has finished."""
    wait_for(lambda: chip(s) is not None and not s.query("label", "…"), timeout=90,
             what="the scan to finish and the chips to show sizes")


def open_pile(s):
    s.click(wait_for(lambda: chip(s), timeout=30, what=f"the {PILE} chip"))
    s.find("label", PILE)


def settled(s, node):
    """Waits until the node stays where it is (a sheet moves to the window's centre as it opens)."""
    last = [None]

    def still():
        position = node.queryComponent().getPosition(s._pyatspi.DESKTOP_COORDS)
        same, last[0] = position == last[0], position
        return same

    wait_for(still, timeout=5, interval=0.2, what="the sheet to settle")


def rows(s):
    """The pile's rows' tick boxes, by file name."""
    lists = s.query("list", PILE)
    if not lists:
        return {}
    return {box.name: box for box in s.query("check box", within=lists[0])}


def main(build_dir):
    with Session(build_dir, name="sweep-trash") as s:
        home = s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.activate_window("Sorvanta")
        s.click(s.find("push button", "Sweep"))
        wait_scanned(s)
        open_pile(s)

        boxes = wait_for(lambda: rows(s) if len(rows(s)) >= 2 else None, timeout=20,
                         what=f"at least two rows in {PILE}")
        names = sorted(boxes)[:2]
        paths = {}
        for name in names:
            found = [os.path.join(root, name) for root, _d, files in os.walk(home) if name in files]
            if len(found) != 1:
                raise Failure(f"{name} is not one file of the home: {found}")
            paths[name] = found[0]
        before = {name: digest(path) for name, path in paths.items()}

        # Tick exactly those two: untick whatever the pile preselected.
        for name, box in rows(s).items():
            if ticked(s, box) != (name in names):
                s.click(box)
        wait_for(lambda: all(ticked(s, rows(s)[n]) for n in names), timeout=10, what="both rows ticked")
        s.screenshot("two-ticked", "Sorvanta")

        # Escape cancels the sheet and Return confirms it, without a click into it first.
        s.click(s.find("push button", "Trash selected (2)"))
        s.find("push button", "Move to Trash", timeout=10)
        s.key("Escape")
        wait_for(lambda: not s.query("push button", "Move to Trash"), timeout=10, what="Escape to close the sheet")
        if not all(os.path.exists(p) for p in paths.values()):
            raise Failure("Escape moved files")
        s.click(s.find("push button", "Trash selected (2)"))
        s.find("push button", "Move to Trash", timeout=10)
        s.screenshot("confirmation", "Sorvanta")
        s.key("Return")

        wait_for(lambda: all(not os.path.exists(p) for p in paths.values()), timeout=20,
                 what="the two files to leave their folder")
        in_trash = trashed_paths(s)
        missing = [p for p in paths.values() if p not in in_trash]
        if missing:
            raise Failure(f"not in the Trash: {missing} (trash-list: {sorted(in_trash)})")
        wait_for(lambda: s.query("label", f"{PILE} are cleared") or s.query("push button", contains="Trash all "),
                 timeout=10, what="the cleared panel or the smaller pile")
        if not s.query("label", f"{PILE} are cleared"):
            left = set(rows(s))
            if left & set(names):
                raise Failure(f"trashed rows still listed: {sorted(left & set(names))}")
        s.screenshot("after-trash", "Sorvanta")

        # Ctrl+Z puts them back with the same content.
        s.key("ctrl+z")
        wait_for(lambda: all(os.path.exists(p) for p in paths.values()), timeout=20,
                 what="the two files back at their paths")
        after = {name: digest(path) for name, path in paths.items()}
        if after != before:
            raise Failure("a file came back with other content")
        wait_for(lambda: not (set(paths.values()) & trashed_paths(s)), timeout=10, what="the Trash to let go of them")

        # The quiet rescan refills the pile; trash all of it with the confirmation turned off.
        wait_for(lambda: chip(s) is not None and not chip(s).name.endswith("All clear"), timeout=60,
                 what=f"{PILE} to fill again")
        open_pile(s)
        wait_for(lambda: len(rows(s)) >= 2, timeout=20, what="the rows back in the pile")
        s.click(s.find("push button", contains="Trash all "))
        box = s.find("check box", "Don’t ask again for installers", timeout=10)
        settled(s, box)
        s.click(box)
        wait_for(lambda: ticked(s, box), timeout=5, what="the don’t-ask box ticked")
        s.click(s.find("push button", "Move to Trash"))
        wait_for(lambda: all(not os.path.exists(p) for p in paths.values()), timeout=20,
                 what="the pile to go to the Trash")

        s.key("ctrl+z")
        wait_for(lambda: all(os.path.exists(p) for p in paths.values()), timeout=20, what="the pile back")
        wait_for(lambda: chip(s) is not None and not chip(s).name.endswith("All clear"), timeout=60,
                 what=f"{PILE} to fill again")
        open_pile(s)
        wait_for(lambda: len(rows(s)) >= 2, timeout=20, what="the rows back once more")

        # No sheet this time: the request goes straight through.
        s.click(s.find("push button", contains="Trash all "))
        wait_for(lambda: all(not os.path.exists(p) for p in paths.values()), timeout=20,
                 what="the pile to go to the Trash without a sheet")
        if s.query("push button", "Move to Trash"):
            raise Failure("the confirmation showed although it was turned off for this pile")
        if not set(paths.values()) <= trashed_paths(s):
            raise Failure("the second request did not reach the Trash")
        s.screenshot("trashed-without-sheet", "Sorvanta")

        # Edit ▸ Undo chosen with the pointer while the question field has the focus undoes the
        # typing, as Ctrl+Z there would, and leaves the pile in the Trash.
        s.key("ctrl+f")
        field = s.find("text", "Ask for a file")
        s.click(field)
        s.type("abc")
        typed = lambda: field.queryText().getText(0, -1)
        wait_for(lambda: typed() == "abc", timeout=10, what="the typing in the question field")
        s.click(s.find("menu bar", "Edit"))
        s.click(s.find("menu item", "Undo", timeout=10))
        wait_for(lambda: typed() != "abc", timeout=10, what=f"the typing to be undone (field: {typed()!r})")
        if any(os.path.exists(p) for p in paths.values()) or not set(paths.values()) <= trashed_paths(s):
            raise Failure("Edit ▸ Undo put the pile back instead of undoing the typing")
        # The field has the keyboard again once the menu has closed.
        before_key = typed()
        s.type("d")
        wait_for(lambda: typed() == before_key + "d", timeout=10, what=f"typing after the menu (field: {typed()!r})")
        s.screenshot("menu-undo-typing", "Sorvanta")


if __name__ == "__main__":
    run(main)
