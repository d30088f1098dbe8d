#!/usr/bin/env bash
# Sweep: tick two old installers, move them to the Trash through the confirmation, undo with
# Ctrl+Z; then "Don’t ask again" lets the next request of that pile through without the sheet.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/sweep_trash.py" "$1"
