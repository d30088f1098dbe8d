"""The tray icon opens the panel near it; the main window closes without quitting while it shows."""

import subprocess

from gui.driver import Failure, Session, run, wait_for


def tray_icon_point(s):
    """The centre of the first icon docked in trayer's window."""
    out = subprocess.run(["xdotool", "search", "--classname", "trayer"], env=s.env, capture_output=True,
                         text=True).stdout.split()
    for wid in out:
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=s.env,
                                  capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        width, height = int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))
        if width >= 16 and height >= 16:
            return int(values["X"]) + min(width, height) // 2, int(values["Y"]) + height // 2
    return None


def main(build_dir):
    with Session(build_dir, name="tray", tray=True) as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.find("push button", "Home")
        wait_for(lambda: not s.query("label", "Recent …"), timeout=60, what="the first scan")

        point = wait_for(lambda: tray_icon_point(s), timeout=20, what="the tray icon in trayer")
        s.click(point)
        s.find("push button", "Review in Sweep", timeout=10)
        s.find("push button", "Open Sorvanta")
        s.find("push button", "Quit Sorvanta")
        s.screenshot("panel")
        s.screenshot("panel-window", "Sorvanta panel")

        # Review in Sweep shows the sweep section in the main window and closes the panel.
        s.click(s.find("push button", "Review in Sweep"))
        wait_for(lambda: not s.query("push button", "Review in Sweep"), timeout=10, what="the panel to close")
        checked = s._pyatspi.STATE_CHECKED
        wait_for(lambda: any(n.name == "Sweep" and n.getState().contains(checked) for n in s.query("push button")),
                 timeout=10, what="the Sweep row lit")

        # Closing the main window keeps the app while the tray icon shows.
        s.activate_window("Sorvanta")
        s.key("alt+F4")
        wait_for(lambda: not s.query("push button", "Home"), timeout=10, what="the main window to close")
        if not s.app_running():
            raise Failure("closing the main window quit the app although the tray icon shows")
        s.click(point)
        s.click(s.find("push button", "Open Sorvanta", timeout=10))
        s.find("push button", "Home", timeout=10)


if __name__ == "__main__":
    run(main)
