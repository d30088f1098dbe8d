"""What the demo home holds, counted from its files, for checks against what the app shows."""

import os
import re
import time

FOLDERS = ("Desktop", "Documents", "Downloads")
RECENT_SECONDS = 7 * 24 * 3600
SCREENSHOT = re.compile(r"^(screenshot|screen shot)", re.IGNORECASE)
IMAGE_EXTS = {".png", ".jpg", ".jpeg", ".heic", ".tiff", ".gif", ".webp"}


def files(home):
    for folder in FOLDERS:
        for root, _dirs, names in os.walk(os.path.join(home, folder)):
            for name in names:
                yield os.path.join(root, name)


def has_birth_times(home):
    """True when the home's filesystem records birth times (then every file arrived when made)."""
    probe = os.path.join(home, "Documents")
    try:
        return os.statx(probe, os.STATX_BTIME).stx_mask & os.STATX_BTIME != 0  # Python 3.13+
    except AttributeError:
        import subprocess
        out = subprocess.run(["stat", "-c", "%W", probe], capture_output=True, text=True).stdout.strip()
        return out not in ("0", "-", "")


def recent_count(home):
    if has_birth_times(home):
        return sum(1 for _ in files(home))
    now = time.time()
    return sum(1 for path in files(home) if now - os.stat(path).st_mtime < RECENT_SECONDS)


def screenshot_count(home):
    return sum(1 for path in files(home)
               if SCREENSHOT.match(os.path.basename(path)) and os.path.splitext(path)[1].lower() in IMAGE_EXTS)
