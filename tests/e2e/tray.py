"""The tray icon opens the panel near it; the main window closes without quitting while it shows."""

import subprocess

from gui.driver import Failure, Session, run, wait_for


def tray_icon_point(s):
    """The centre of the one icon in the tray: trayer sits at the top right edge, 24 high, and
    grows to the left as icons dock, so the first icon's centre is 12 in from the corner."""
    out = subprocess.run(["xdotool", "getdisplaygeometry"], env=s.env, capture_output=True, text=True).stdout.split()
    return (int(out[0]) - 12, 12) if len(out) == 2 else None


def tray_has_icon(s):
    """True once something other than the empty trayer strip is drawn at the top right."""
    path = s.screenshot("tray-corner-probe")
    out = subprocess.run(["convert", path, "-crop", "24x24+%d+0" % (int(subprocess.run(
        ["xdotool", "getdisplaygeometry"], env=s.env, capture_output=True, text=True).stdout.split()[0]) - 24),
        "-format", "%[fx:standard_deviation]", "info:"], capture_output=True, text=True).stdout
    try:
        return float(out) > 0.02
    except ValueError:
        return False


def main(build_dir):
    with Session(build_dir, name="tray", tray=True) as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.find("push button", "Home")
        wait_for(lambda: not s.query("label", "Recent …"), timeout=60, what="the first scan")

        wait_for(lambda: tray_has_icon(s), timeout=20, what="the tray icon in trayer")
        point = tray_icon_point(s)
        s.click(point)
        s.find("push button", "Review in Sweep", timeout=10)
        s.find("push button", "Open Sorvanta")
        s.find("push button", "Quit Sorvanta")
        s.screenshot("panel")
        s.screenshot("panel-window", "Sorvanta panel")

        # Review in Sweep shows the sweep section in the main window and closes the panel.
        s.click(s.find("push button", "Review in Sweep"))
        wait_for(lambda: not s.query("push button", "Review in Sweep"), timeout=10, what="the panel to close")
        checked = s._pyatspi.STATE_SELECTED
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
