#!/usr/bin/env bash
# Every navigation command and sidebar row reaches its section; a second launch raises the first.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/navigation.py" "$1"
