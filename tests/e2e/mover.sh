#!/usr/bin/env bash
# Moves and copies files between the two panes by key and by dragging, then puts each back.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/mover.py" "$1"
