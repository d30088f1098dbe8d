"""The two-pane mover on the demo home: three files picked with Shift- and Ctrl-clicks are moved
by key, one is copied back by key, one is dragged across and again with Ctrl held (a copy). Each
is put back with Ctrl+Z right after (Ctrl+Z puts back the newest operation only), and every file
is checked on disk with its content at the end. A click on a pane's already selected row makes that
pane the one the keys move from."""

import hashlib
import os
import time

from gui.driver import Failure, Session, run, wait_for


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def snapshot(folder):
    """Name → content digest of the regular files directly inside `folder` (hidden ones left out)."""
    return {name: digest(os.path.join(folder, name)) for name in os.listdir(folder)
            if not name.startswith(".") and os.path.isfile(os.path.join(folder, name))}


def main(build_dir):
    with Session(build_dir, name="mover") as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        downloads = os.path.join(s.home, "Downloads")
        documents = os.path.join(s.home, "Documents")
        before = {downloads: snapshot(downloads), documents: snapshot(documents)}

        s.start_app()
        s.activate_window("Sorvanta")
        s.click(s.find("push button", "Split view"))
        left = s.find("panel", "Left pane")
        right = s.find("panel", "Right pane")

        def rows(pane):
            return s.names("list item", within=pane)

        def row(pane, name):
            return s.find("list item", name, within=pane)

        def selected(pane):
            state = s._pyatspi.STATE_SELECTED
            return sorted(node.name for node in s.query("list item", within=pane)
                          if node.getState().contains(state))

        wait_for(lambda: rows(left), what="the Downloads rows")
        wait_for(lambda: rows(right), what="the Documents rows")
        files = [name for name in rows(left) if name in before[downloads]]
        if len(files) < 4:
            raise Failure(f"too few files shown in Downloads: {rows(left)}")
        picked = sorted([files[0], files[1], files[3]])

        # Click, Shift-click the next row, Ctrl-click one further down.
        s.click(row(left, files[0]))
        s.xdotool("keydown", "shift")
        s.click(row(left, files[1]))
        s.xdotool("keyup", "shift")
        s.xdotool("keydown", "ctrl")
        s.click(row(left, files[3]))
        s.xdotool("keyup", "ctrl")
        wait_for(lambda: selected(left) == picked, timeout=10, what=f"{picked} selected (have {selected(left)})")
        s.screenshot("selected", "Sorvanta")

        def undo(check, what):
            s.activate_window("Sorvanta")
            s.key("ctrl+z")
            wait_for(check, what=f"{what} put back")

        s.key("ctrl+shift+m")
        wait_for(lambda: all(name in rows(right) for name in picked) and
                 not any(name in rows(left) for name in picked), what="the three files listed in Documents only")
        for name in picked:
            if not os.path.exists(os.path.join(documents, name)) or os.path.exists(os.path.join(downloads, name)):
                raise Failure(f"{name} was not moved on disk")
        s.screenshot("moved", "Sorvanta")
        undo(lambda: all(name in rows(left) and name not in rows(right) for name in picked), "the move")

        # Copy one back by key: a selection in the right pane makes it the source.
        back = next(name for name in rows(right) if name in before[documents])
        s.click(row(right, back))
        s.key("ctrl+alt+shift+m")
        wait_for(lambda: back in rows(left) and back in rows(right), what=f"{back} in both panes")
        s.screenshot("copied-back", "Sorvanta")
        undo(lambda: back not in rows(left) and back in rows(right), "the copy")

        # A click on the row that is already selected makes its pane the source again: select
        # in the right pane, then in the left one, then click the right pane's row once more.
        stays = files[0]
        s.click(row(right, back))
        s.click(row(left, stays))
        wait_for(lambda: selected(left) == [stays], timeout=10, what=f"{stays} selected on the left")
        s.click(row(right, back))
        s.key("ctrl+shift+m")
        wait_for(lambda: back in rows(left) or stays in rows(right), what="a file to move across")
        if stays in rows(right) or os.path.exists(os.path.join(documents, stays)):
            raise Failure(f"the left pane's {stays} was moved, not the clicked {back}")
        wait_for(lambda: back not in rows(right), what=f"{back} to leave the right pane")
        if not os.path.exists(os.path.join(downloads, back)) or os.path.exists(os.path.join(documents, back)):
            raise Failure(f"{back} was not moved into Downloads on disk")
        s.screenshot("moved-from-clicked-pane", "Sorvanta")
        undo(lambda: back in rows(right) and back not in rows(left), "the move from the clicked pane")

        # Drag a file from the left pane to the right one with the pointer, then again with Ctrl.
        def drag(name, copy):
            x, y = s.centre(row(left, name))
            tx, ty = s.centre(right)
            s.xdotool("mousemove", str(x), str(y))
            s.xdotool("mousedown", "1")
            for step in range(1, 16):
                s.xdotool("mousemove", str(x + (tx - x) * step // 15), str(y + (ty - y) * step // 15))
                time.sleep(0.03)
            if copy:
                s.xdotool("keydown", "ctrl")
                s.xdotool("mousemove", str(tx + 3), str(ty + 3))
                time.sleep(0.1)
            s.xdotool("mouseup", "1")

        dragged = files[2]
        drag(dragged, copy=False)
        wait_for(lambda: dragged in rows(right) and dragged not in rows(left), what=f"{dragged} dragged across")
        undo(lambda: dragged in rows(left) and dragged not in rows(right), "the dragged move")
        try:
            drag(dragged, copy=True)
            # The pane asks whether Ctrl is down as it takes the drop, which may come after the
            # button is let go: Ctrl stays held until the copy shows, as a person's finger would.
            wait_for(lambda: dragged in rows(right) and dragged in rows(left), what=f"{dragged} copied across")
        finally:
            s.xdotool("keyup", "ctrl")
        s.screenshot("dragged-copy", "Sorvanta")
        undo(lambda: dragged in rows(left) and dragged not in rows(right), "the dragged copy")

        for folder, files_before in before.items():
            now = snapshot(folder)
            if now != files_before:
                gone = sorted(set(files_before) - set(now))
                extra = sorted(set(now) - set(files_before))
                changed = sorted(n for n in files_before if n in now and now[n] != files_before[n])
                raise Failure(f"{folder}: missing {gone}, extra {extra}, changed {changed}")
        s.screenshot("undone", "Sorvanta")


if __name__ == "__main__":
    run(main)
