"""The tidying screens on the demo home. A sweep first leaves an older entry in Activity. Then
"Smart rename…" on the screenshots page previews names read from the text rendered in those
pictures, Rename gives the files those names on disk and Ctrl+Z gives the old ones back; Activity
lists the rename (undone) and the sweep, and puts the sweep back; Duplicates keeps the copy picked
in one group and sends the other copies to the Trash."""

import os
import re

from gui.driver import Failure, Session, run, wait_for
from gui import demo
import sweep_trash

SHOT_NAME = re.compile(r"^(Screenshot .*\.png), (.*)$")


def screenshot_files(home):
    return {os.path.basename(p): p for p in demo.files(home)
            if demo.SCREENSHOT.match(os.path.basename(p)) and p.lower().endswith(".png")}


def shot_captions(s, shot_list):
    """File name → the first line the page shows for it (typographic quotes taken off), for the
    tiles the list has built; None for a picture not read yet ("No text")."""
    captions = {}
    # Tiles scrolled just out of view are in the tree but not showing.
    for node in s.query("list item", within=shot_list, showing=False):
        found = SHOT_NAME.match(node.name or "")
        if found:
            caption = found.group(2)
            captions[found.group(1)] = caption.strip("“”") if caption.startswith("“") else None
    return captions


def words(text):
    return set(re.findall(r"[a-z0-9]{3,}", text.lower()))


def sweep_installers(s):
    """Trashes the whole installers pile through the confirmation; returns the paths that went."""
    s.click(s.find("push button", "Sweep"))
    sweep_trash.wait_scanned(s)
    sweep_trash.open_pile(s)
    names = wait_for(lambda: sorted(sweep_trash.rows(s)), timeout=20, what="the installers' rows")
    paths = [p for p in demo.files(s.home) if os.path.basename(p) in names]
    if len(paths) != len(names):
        raise Failure(f"pile rows {names} are not files of the home: {paths}")
    s.click(s.find("push button", contains="Trash all "))
    confirm = s.find("push button", "Move to Trash", timeout=10)
    sweep_trash.settled(s, confirm)
    s.click(s.find("push button", "Move to Trash"))
    wait_for(lambda: all(not os.path.exists(p) for p in paths), timeout=20, what="the installers to go")
    missing = set(paths) - sweep_trash.trashed_paths(s)
    if missing:
        raise Failure(f"not in the Trash: {sorted(missing)}")
    return paths


def smart_rename(s, shots):
    """Renames the screenshots by their text, checks the preview and the disk; returns name → new name."""
    s.click(s.find("push button", "Screenshots"))
    # Reading the pictures runs in the background: every tile shows its first line once it is done.
    # The page groups them by month and builds only the months near its view, so it is looked
    # through with the wheel, keeping the newest caption seen of each tile.
    shot_list = s.find("list", "Screenshots")
    seen = {}

    def every_one_read():
        seen.update(shot_captions(s, shot_list))
        return dict(seen) if all(seen.get(name) for name in shots) else None

    captions = s.scroll_until(shot_list, every_one_read, timeout=180,
                              what=lambda: f"the text of every screenshot read (seen: {seen})")
    s.screenshot("screenshots-read", "Sorvanta")

    s.click(s.find("push button", "Smart rename…"))
    rename_button = s.find("push button", contains="Rename ", timeout=15)
    sweep_trash.settled(s, rename_button)
    # The sheet's list also builds only the rows near its view.
    count = int(rename_button.name.rsplit(" ", 1)[-1])
    sheet_list = s.find("list", "Files to rename")
    found = {}

    def every_row():
        found.update((n.name, None) for n in s.query("list item", within=sheet_list, showing=False)
                     if " → " in (n.name or ""))
        return list(found) if len(found) >= count else None

    rows = s.scroll_until(sheet_list, every_row, timeout=15, what=lambda: f"the {count} preview rows (seen: {list(found)})")
    s.screenshot("rename-sheet", "Sorvanta")
    preview = dict(row.split(" → ", 1) for row in rows)
    wanted = {name: preview.get(name) for name in shots}
    if None in wanted.values():
        raise Failure(f"screenshots missing from the sheet: {sorted(n for n, v in wanted.items() if v is None)}")
    for name, new in wanted.items():
        # The new name is made from the line the page shows for that picture, and is a new name.
        stem = os.path.splitext(new)[0]
        if new == name or not new.endswith(".png") or not words(captions[name]) <= words(stem):
            raise Failure(f"{name}: previewed {new!r}, read {captions[name]!r}")
    if len(rows) != count:
        raise Failure(f"the button reads {rename_button.name!r} for {len(rows)} rows: {rows}")

    before = {name: os.path.getsize(path) for name, path in shots.items()}
    s.click(rename_button)
    new_paths = {name: os.path.join(os.path.dirname(shots[name]), new) for name, new in wanted.items()}
    wait_for(lambda: all(os.path.exists(p) for p in new_paths.values()) and
             not any(os.path.exists(p) for p in shots.values()), timeout=20, what="the files under their new names")
    for name, path in new_paths.items():
        if os.path.getsize(path) != before[name]:
            raise Failure(f"{path} is not the file that was {name}")
    wait_for(lambda: not s.query("list", "Files to rename"), timeout=10, what="the sheet to close")
    s.screenshot("renamed", "Sorvanta")

    s.activate_window("Sorvanta")
    s.key("ctrl+z")
    wait_for(lambda: all(os.path.exists(p) for p in shots.values()) and
             not any(os.path.exists(p) for p in new_paths.values()), timeout=20, what="the old names back")
    return wanted


def entry(s, title):
    found = [n for n in s.query("list item", within=s.find("list", "Activity")) if n.name == title]
    return found[0] if found else None


def activity(s, shot_count, swept):
    s.click(s.find("push button", "Activity"))
    renamed = f"Renamed {shot_count} files by the text inside — put back"
    wait_for(lambda: entry(s, renamed), timeout=15, what=f"the entry {renamed!r}")
    titles = [n.name for n in s.query("list item", within=s.find("list", "Activity"))]
    sweeps = [t for t in titles if t.startswith(f"Swept {len(swept)} ")]
    if len(sweeps) != 1 or titles.index(sweeps[0]) < titles.index(renamed):
        raise Failure(f"the sweep is not listed once below the rename: {titles}")
    s.screenshot("activity", "Sorvanta")

    label = "Put back" if len(swept) == 1 else f"Put back all {len(swept)}"
    button = s.find("push button", label, within=entry(s, sweeps[0]))
    s.click(button)
    wait_for(lambda: all(os.path.exists(p) for p in swept), timeout=20, what="the swept files back")
    wait_for(lambda: not set(swept) & sweep_trash.trashed_paths(s), timeout=10, what="the Trash to let go of them")
    wait_for(lambda: entry(s, sweeps[0] + " — put back"), timeout=10, what="the sweep marked put back")
    s.screenshot("activity-put-back", "Sorvanta")


def groups(s):
    """Each duplicate group's tile and its copies as {path: (button, keep)}."""
    found = []
    for tile in s.query("panel", within=s.find("list", "Duplicate groups")):
        copies = {}
        for button in s.query("push button", within=tile):
            state, _sep, name = (button.name or "").partition(": ")
            where = button.description or ""
            if state in ("Keep", "Trash") and name and where.endswith("/" + name):
                path = os.path.join(s.home, where[2:]) if where.startswith("~/") else where
                copies[path] = (button, state == "Keep")
        if len(copies) >= 2:
            found.append((tile, copies))
    return found


def duplicates(s):
    s.click(s.find("push button", "Duplicates"))
    _tile, copies = wait_for(lambda: (groups(s) or [None])[0], timeout=90, what="a group of copies")
    members = sorted(copies)
    missing = [p for p in members if not os.path.isfile(p)]
    if missing:
        raise Failure(f"copies listed that are not files of the home: {missing}")
    # Keep a copy the screen did not pick.
    keep = next(p for p, (_b, keeps) in copies.items() if not keeps)
    s.click(copies[keep][0])

    def this_group():
        return next(((t, c) for t, c in groups(s) if sorted(c) == members), None)

    wait_for(lambda: [p for p, (_b, keeps) in this_group()[1].items() if keeps] == [keep], timeout=10,
             what=f"{keep} chosen to keep")
    s.screenshot("duplicates-keep", "Sorvanta")
    gone = [p for p in members if p != keep]
    s.click(s.find("push button", f"Trash {len(gone)} {'copy' if len(gone) == 1 else 'copies'}",
                   within=this_group()[0]))
    # The store asks first unless that question was turned off.
    wait_for(lambda: s.query("push button", "Move to Trash") or not os.path.exists(gone[0]), timeout=10,
             what="the confirmation or the copies going")
    confirm = s.query("push button", "Move to Trash")
    if confirm:
        sweep_trash.settled(s, confirm[0])
        s.click(s.find("push button", "Move to Trash"))
    wait_for(lambda: all(not os.path.exists(p) for p in gone), timeout=20, what=f"the extras {gone} to go")
    if not os.path.isfile(keep):
        raise Failure(f"the copy kept is gone: {keep}")
    in_trash = sweep_trash.trashed_paths(s)
    if not set(gone) <= in_trash or keep in in_trash:
        raise Failure(f"the Trash holds {sorted(in_trash)}; trashed {gone}, kept {keep}")
    wait_for(lambda: this_group() is None, timeout=10, what="the group to leave the screen")
    s.screenshot("duplicates-trashed", "Sorvanta")


def main(build_dir):
    with Session(build_dir, name="tidying") as s:
        home = s.make_demo_home()
        s.write_settings(onboarded=True)
        shots = screenshot_files(home)
        if len(shots) < 2:
            raise Failure(f"the demo home has too few screenshots: {sorted(shots)}")
        s.start_app()
        s.activate_window("Sorvanta")

        swept = sweep_installers(s)
        smart_rename(s, shots)
        activity(s, len(shots), swept)
        duplicates(s)


if __name__ == "__main__":
    run(main)
