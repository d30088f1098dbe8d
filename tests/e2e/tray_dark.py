"""The tray icon reads on a dark tray as well as on a light one (tray.py)."""

from gui.driver import Session, run
from tray import icon_reads


def main(build_dir):
    with Session(build_dir, name="tray-dark", tray=True, tray_tint="0x242424") as s:
        s.make_demo_home()
        s.write_settings(onboarded=True)
        s.start_app()
        s.find("push button", "Home")
        icon_reads(s, "dark")


if __name__ == "__main__":
    run(main)
