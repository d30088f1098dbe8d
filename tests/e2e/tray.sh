#!/usr/bin/env bash
# With a tray host, the tray icon opens its panel; closing the main window keeps the app running.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/tray.py" "$1"
