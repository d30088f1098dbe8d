#!/usr/bin/env bash
# The tray icon on a dark tray host: its glyph stands out from the tray at 3:1 or more.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/tray_dark.py" "$1"
