"""The tray icon reads on a light tray (tray_dark.py: on a dark one) and opens the panel below it;
the main window closes without quitting while it shows."""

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


def window_geometry(s, title):
    """(x, y, width, height) of a window on the desktop, or None."""
    wid = s.window_id(title)
    if not wid:
        return None
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=s.env, capture_output=True,
                         text=True).stdout
    values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def relative_luminance(rgb):
    def channel(v):
        c = v / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = relative_luminance(a), relative_luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def icon_contrast(s, shot):
    """Contrast between the tray's background (the icon cell's commonest colour) and the icon's
    glyph (its pixel that stands out most), measured on a saved PNG of the screen."""
    width = int(subprocess.run(["xdotool", "getdisplaygeometry"], env=s.env, capture_output=True,
                               text=True).stdout.split()[0])
    out = subprocess.run(["convert", shot, "-crop", "24x24+%d+0" % (width - 24), "+repage", "-depth", "8",
                          "-format", "%c", "histogram:info:"], capture_output=True, text=True).stdout
    counts = []
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        rgb = rest.strip().split(")")[0].strip("( ").split(",")[:3]
        counts.append((int(count), tuple(int(float(v)) for v in rgb)))
    background = max(counts)[1]
    return background, max(contrast(background, rgb) for _, rgb in counts)


def icon_reads(s, label):
    def check():
        shot = s.screenshot("tray-" + label)
        background, ratio = icon_contrast(s, shot)
        check.last = (background, ratio)
        return tray_has_icon(s) and ratio >= 3.0
    wait_for(check, timeout=30, what=f"the tray icon to read on the {label} tray (3:1)")
    print(f"{label} tray {check.last[0]}: glyph contrast {check.last[1]:.1f}:1")


def main(build_dir):
    with Session(build_dir, name="tray", tray=True) as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.find("push button", "Home")
        wait_for(lambda: not s.query("label", "Recent …"), timeout=60, what="the first scan")

        wait_for(lambda: tray_has_icon(s), timeout=20, what="the tray icon in trayer")
        icon_reads(s, "light")
        point = tray_icon_point(s)
        s.click(point)
        s.find("push button", "Review in Sweep", timeout=10)
        # The panel opens below the icon at the top of the screen (the icon itself is a little
        # smaller than the 24-pixel tray), and inside the screen.
        panel = window_geometry(s, "Sorvanta panel")
        screen = subprocess.run(["xdotool", "getdisplaygeometry"], env=s.env, capture_output=True,
                                text=True).stdout.split()
        if panel is None or panel[1] < point[1] + 10 or panel[0] + panel[2] > int(screen[0]):
            raise Failure(f"the panel is not below the tray icon inside the screen: {panel}")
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
