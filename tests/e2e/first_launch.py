"""First launch: onboarding shows, a folder is allowed, Continue scans once, the sidebar counts."""

import configparser

from gui import demo
from gui.driver import Failure, Session, run, wait_for


def main(build_dir):
    with Session(build_dir, name="first-launch") as s:
        home = s.make_demo_home()
        s.start_app()

        s.find("label", "Let Sorvanta sort your computer")
        s.find("push button", "Continue with what’s allowed")
        s.screenshot("onboarding", "Sorvanta")

        s.click(s.find("push button", "Allow Desktop"))
        s.find("label", "Desktop allowed")
        if s.query("push button", "Allow Desktop"):
            raise Failure("the Desktop row still offers Allow")
        s.screenshot("onboarding-desktop-allowed", "Sorvanta")

        s.click(s.find("push button", "Continue with what’s allowed"))
        s.find("push button", "Home", timeout=20)
        if s.query("label", "Let Sorvanta sort your computer"):
            raise Failure("onboarding is still shown after Continue")

        settings = configparser.ConfigParser()
        settings.read(s.settings_file())
        if settings.get("General", "onboarded", fallback="") != "true":
            raise Failure("Continue did not store onboarded=true")

        # The scan's figures replace the dots.
        screenshots = str(demo.screenshot_count(home))
        recent = str(demo.recent_count(home))
        wait_for(lambda: s.query("label", f"Screenshots {screenshots}"), timeout=60,
                 what=f"the Screenshots row to show {screenshots}")
        s.find("label", f"Recent {recent}")
        sweep = s.query("label", contains="Sweep ")
        if not sweep or sweep[0].name.endswith("…") or "Zero" in sweep[0].name:
            raise Failure(f"the Sweep row shows no total: {[n.name for n in sweep]}")
        s.screenshot("home-after-scan", "Sorvanta")


if __name__ == "__main__":
    run(main)
