"""Pictures of the real app on the demo home: onboarding, the main window at every sidebar
section, the tray panel and the settings window, as PNGs in the folder given.

    tests/e2e/gui/launch tests/e2e/gui/app_screens.py BUILD_DIR   (OUT from $SORVANTA_SHOTS_DIR)
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from gui.driver import Session, run, wait_for  # noqa: E402
import tray  # noqa: E402

ROWS = ["Home", "Ask", "Recent", "Screenshots", "Sweep", "Duplicates", "Activity",
        "Desktop", "Documents", "Downloads", "Split view"]


def main(build_dir):
    out = os.environ.get("SORVANTA_SHOTS_DIR") or os.path.join(build_dir, "screenshots", "app")
    with Session(build_dir, name="app", tray=True, shots_dir=out) as s:
        s.make_demo_home()
        s.start_app()
        s.find("push button", "Continue with what’s allowed")
        time.sleep(0.5)
        s.screenshot("onboarding", "Sorvanta")
        s.click(s.find("push button", "Continue with what’s allowed"))
        s.find("push button", "Home")
        wait_for(lambda: not s.query("label", "Recent …"), timeout=60, what="the first scan")
        for title in ROWS:
            s.click(s.find("push button", title))
            time.sleep(0.4)
            s.screenshot("section-" + title.lower().replace(" ", "-"), "Sorvanta")

        s.activate_window("Sorvanta")
        s.key("ctrl+comma")
        s.find("label", "Folders Sorvanta checks")
        time.sleep(0.5)
        s.screenshot("settings", "Settings")
        s.key("Escape")

        wait_for(lambda: tray.tray_has_icon(s), timeout=20, what="the tray icon")
        s.click(tray.tray_icon_point(s))
        s.find("push button", "Review in Sweep")
        time.sleep(0.5)
        s.screenshot("tray-panel", "Sorvanta panel")
        os.remove(os.path.join(out, "app-tray-corner-probe.png"))
        print("pictures in", out)


if __name__ == "__main__":
    run(main)
