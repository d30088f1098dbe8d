"""The library pages of the real app on the demo home: Home counts every shelf as the files on disk
do; a shelf's tiles follow the Name, Size and Date orders; a clip shows its play time; the Downloads
page lists that folder and the Documents page then shows Documents' rows instead; a double click on
an app's tile starts the app."""

import collections
import os
import re
import stat

from gui.demo import FOLDERS, has_birth_times
from gui.driver import Failure, Session, run, wait_for

# The shelves' extensions, as the catalogue sorts files onto them.
SHELVES = {
    "Pictures": {"png", "jpg", "jpeg", "heic", "gif", "webp", "tiff", "bmp", "svg", "psd", "raw", "dng"},
    "Clips": {"mov", "mp4", "m4v", "avi", "mkv", "webm"},
    "Audio": {"mp3", "wav", "m4a", "aif", "aiff", "flac", "ogg", "aac"},
    "Docs": {"pdf", "doc", "docx", "pages", "key", "ppt", "pptx", "xls", "xlsx", "numbers", "csv", "txt", "md",
             "rtf", "epub"},
    "Bundles": {"zip", "rar", "7z", "xip", "tar", "gz", "tgz", "dmg", "pkg", "iso"},
}
APP_NAME = "Marker Writer"


def shelf_files(home, shelf):
    out = []
    for folder in FOLDERS:
        for root, _dirs, names in os.walk(os.path.join(home, folder)):
            out += [os.path.join(root, n) for n in names if os.path.splitext(n)[1][1:].lower() in SHELVES[shelf]]
    return out


def natural(name):
    """The name order people expect: case ignored, digit runs compared as numbers."""
    return [(0, int(part), "") if part.isdigit() else (1, 0, part.casefold())
            for part in re.split(r"(\d+)", name) if part]


def allocated(path):
    return os.stat(path).st_blocks * 512


def check_order(what, shown, paths, key, newest_first):
    """`shown` (names, first to last) follows `key` over `paths`: walking the files grouped by equal
    keys in order, each group's names are the next names shown (any order within a group)."""
    groups = collections.OrderedDict()
    for path in sorted(paths, key=key, reverse=newest_first):
        groups.setdefault(repr(key(path)), []).append(os.path.basename(path))
    at = 0
    for names in groups.values():
        window = shown[at:at + len(names)]
        if len(window) < len(names):  # the last rows shown: part of a group
            if collections.Counter(window) - collections.Counter(names):
                raise Failure(f"{what}: {window} should come from {names} (shown: {shown})")
            return
        if collections.Counter(window) != collections.Counter(names):
            raise Failure(f"{what}: expected {sorted(names)} at {at}, shown {window} (all shown: {shown})")
        at += len(names)
    if at != len(shown):
        raise Failure(f"{what}: more shown than there are files: {shown}")


def items_by_position(s, list_node, fields):
    """The names of the items of a list or grid, in reading order (rows top to bottom, then left to right)."""
    items = []
    for node in s.query("list item", within=list_node):
        x, y = node.queryComponent().getPosition(s._pyatspi.DESKTOP_COORDS)
        items.append((y, x, node.name.rsplit(", ", fields)[0]))
    return [name for _y, _x, name in sorted(items)]


def choose_sort(s, name):
    # Qt 6.4 gives every AbstractButton the push-button role, whatever the segment asks for.
    tab = s.find("push button", name, within=s.find("page tab list", "Sort"))
    s.click(tab)
    wait_for(lambda: s.find("push button", name, within=s.find("page tab list", "Sort")).getState().contains(s._pyatspi.STATE_CHECKED), timeout=10,
             what=f"the {name} order chosen")


def settled_names(s, list_name, fields, at_least):
    """The items once the list has stopped changing (it rebuilds its rows as the order changes)."""
    last = [None]

    def steady():
        # The page holds a grid and a list under the same name; one of them has the items.
        lists = s.query("list", list_name)
        names = max((items_by_position(s, node, fields) for node in lists), key=len, default=[])
        same, last[0] = names == last[0], names
        return names if same and len(names) >= at_least else None

    return wait_for(steady, timeout=20, interval=0.4, what=f"the items of {list_name} (last: {last[0]})")


def double_click(s, node):
    x, y = s.centre(node)
    s.xdotool("mousemove", str(x), str(y))
    s.xdotool("click", "--repeat", "2", "--delay", "80", "1")


def install_marker_app(s, marker):
    """A desktop entry whose program leaves a file behind, so that its start can be seen."""
    bin_dir = os.path.join(s.home, ".local", "bin")
    os.makedirs(bin_dir, exist_ok=True)
    program = os.path.join(bin_dir, "marker-writer")
    with open(program, "w") as f:
        f.write(f"#!/bin/sh\necho started > '{marker}'\n")
    os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    apps = os.path.join(s.home, ".local", "share", "applications")
    os.makedirs(apps, exist_ok=True)
    with open(os.path.join(apps, "marker-writer.desktop"), "w") as f:
        f.write(f"[Desktop Entry]\nType=Application\nName={APP_NAME}\nExec={program}\nTerminal=false\n")


def go_home(s):
    s.key("ctrl+1")
    s.find("push button", "Ask for any file")


def check_home(s, home):
    for shelf in SHELVES:
        want = len(shelf_files(home, shelf))
        s.find("push button", f"{shelf} {want:,}", timeout=90)
    s.screenshot("home", "Sorvanta")


def check_shelf(s, home):
    s.click(s.find("push button", contains="Pictures "))
    s.find("label", "Pictures")
    paths = shelf_files(home, "Pictures")
    at_least = min(len(paths), 10)
    orders = [("Name", lambda p: natural(os.path.basename(p)), False),
              ("Size", allocated, True)]
    if not has_birth_times(home):
        # Without birth times a file arrived when it was last changed. The catalogue keeps no
        # last-use dates (only the sweep's piles look them up), so opening a file moves nothing.
        orders.append(("Date", lambda p: os.stat(p).st_mtime, True))
    else:
        print("this home keeps birth times (every file arrived today): the date order is not checked")
    for name, key, descending in orders:
        choose_sort(s, name)
        shown = settled_names(s, "Pictures", 2, at_least)
        check_order(f"Pictures by {name}", shown, paths, key, descending)
        s.screenshot("pictures-by-" + name.lower(), "Sorvanta")


def check_clip(s, home):
    s.click(s.find("push button", contains="Clips "))
    s.find("label", "Clips")
    # Birthday.mp4 runs 3 s and both copies of Beach walk.mp4 2 s; render-final.mov holds no
    # video at all and so shows no time.
    want = [("Beach walk.mp4", "0:02"), ("Beach walk.mp4", "0:02"), ("Birthday.mp4", "0:03"),
            ("render-final.mov", None)]
    wait_for(lambda: play_times(s) == want, timeout=30, what=f"the play times {want} (shown: {play_times(s)})")
    s.screenshot("clips", "Sorvanta")


def play_times(s):
    """(file name, the time on its tile or None) for each tile of the Clips shelf, by name."""
    out = []
    for grid in s.query("list", "Clips"):
        for item in s.query("list item", within=grid):
            times = {node.name for node in s.query("label", within=item) if re.fullmatch(r"\d+:\d\d(:\d\d)?", node.name)}
            out.append((item.name.rsplit(", ", 2)[0], times.pop() if len(times) == 1 else None))
    return sorted(out, key=lambda pair: (pair[0], pair[1] or ""))


def folder_entries(home, folder):
    return [os.path.join(home, folder, n) for n in os.listdir(os.path.join(home, folder)) if not n.startswith(".")]


def check_folder(s, home, folder, other=None):
    s.click(s.find("push button", folder))
    s.find("label", folder)
    entries = folder_entries(home, folder)
    s.find(None, contains=f"{len(entries)} items · ", timeout=20)
    choose_sort(s, "Name")
    shown = settled_names(s, folder, 3, min(len(entries), 8))
    check_order(f"{folder} by Name", shown, entries, lambda p: natural(os.path.basename(p)), False)
    if other:
        stale = set(shown) & (set(os.listdir(os.path.join(home, other))) - set(os.listdir(os.path.join(home, folder))))
        if stale:
            raise Failure(f"the {folder} page still shows rows of {other}: {sorted(stale)}")
    s.screenshot("folder-" + folder.lower(), "Sorvanta")


def main(build_dir):
    with Session(build_dir, name="library") as s:
        home = s.make_demo_home()
        marker = os.path.join(s.home, "marker-writer-started")
        install_marker_app(s, marker)
        s.write_settings(onboarded=True)
        s.start_app()
        s.activate_window("Sorvanta")

        check_home(s, home)
        apps_count = int(s.find("push button", contains="Apps ").name.split()[-1].replace(",", ""))
        check_shelf(s, home)
        go_home(s)
        check_clip(s, home)
        check_folder(s, home, "Downloads")
        check_folder(s, home, "Documents", other="Downloads")

        go_home(s)
        s.click(s.find("push button", contains="Apps "))
        s.find("label", "Apps")
        s.find(None, contains=f"{apps_count} apps · ", timeout=10)
        tile = s.find("push button", contains=APP_NAME + ", ", timeout=20)
        s.screenshot("apps", "Sorvanta")
        if os.path.exists(marker):
            raise Failure("the app ran before its tile was opened")
        double_click(s, tile)
        wait_for(lambda: os.path.exists(marker), timeout=20, what=f"{APP_NAME} to start and write its marker")


if __name__ == "__main__":
    run(main)
