"""Menu shortcuts and sidebar rows light their row; a second launch brings the window back."""

import os
import shutil
import subprocess
import time

from gui.driver import Failure, Session, run, wait_for

ROWS = ["Home", "Ask", "Recent", "Screenshots", "Sweep", "Duplicates", "Activity",
        "Desktop", "Documents", "Downloads", "Split view"]

SHORTCUTS = [("ctrl+f", "Ask"), ("ctrl+2", "Recent"), ("ctrl+backslash", "Split view"), ("ctrl+3", "Sweep"),
             ("ctrl+4", "Duplicates"), ("ctrl+5", "Activity"), ("ctrl+1", "Home")]


def lit_rows(s):
    checked = s._pyatspi.STATE_SELECTED
    return [node.name for node in s.query("push button") if node.name in ROWS and node.getState().contains(checked)]


def expect_lit(s, title):
    wait_for(lambda: lit_rows(s) == [title], timeout=10, what=f"only the {title} row lit (lit: {lit_rows(s)})")


def main(build_dir):
    with Session(build_dir, name="navigation") as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.find("push button", "Home")
        expect_lit(s, "Home")
        s.activate_window("Sorvanta")

        for keys, title in SHORTCUTS:
            s.key(keys)
            expect_lit(s, title)

        for title in ROWS:
            s.click(s.find("push button", title))
            expect_lit(s, title)
            s.screenshot("section-" + title.lower().replace(" ", "-"), "Sorvanta")

        # Ctrl+R scans again: a screenshot saved since shows up in the count.
        before = int(s.find("label", contains="Screenshots ").name.split()[-1])
        shutil.copy(os.path.join(s.home, "Desktop", "Screenshot 2026-12-18 at 08.30.00.png"),
                    os.path.join(s.home, "Desktop", "Screenshot 2026-12-19 at 06.00.00.png"))
        s.key("ctrl+r")
        s.find("label", f"Screenshots {before + 1}", timeout=60)

        # A second copy hands over to the first and ends; the first window comes back.
        wid = s.window_id("Sorvanta")
        subprocess.run(["xdotool", "windowminimize", "--sync", wid], env=s.env, check=False)
        wait_for(lambda: not visible(s, wid), timeout=10, what="the window to be minimised")
        code, err = s.run_second_copy()
        if code != 0:
            raise Failure(f"the second copy ended with {code}: {err}")
        if not s.app_running():
            raise Failure("the first copy ended")
        wait_for(lambda: visible(s, wid), timeout=10, what="the first window to come back")
        s.screenshot("raised-by-second-launch")

        # No tray host runs here: the tray setting shows off (and greyed out, which Qt 6.4 does
        # not tell the accessibility bus: the picture shows it).
        s.activate_window("Sorvanta")
        s.key("ctrl+comma")
        toggle = s.find("check box", "Show free space in the menu bar")
        if toggle.getState().contains(s._pyatspi.STATE_CHECKED):
            raise Failure("without a tray the menu-bar setting must show off")
        s.screenshot("settings-without-tray", "Settings")
        s.key("Escape")

        # Without a tray icon, closing the main window quits.
        s.activate_window("Sorvanta")
        s.key("alt+F4")
        wait_for(lambda: not s.app_running(), timeout=15, what="the app to quit with its window")


def visible(s, wid):
    return wid in s.window_ids("Sorvanta", on_screen=True)


if __name__ == "__main__":
    run(main)
