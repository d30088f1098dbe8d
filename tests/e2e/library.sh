#!/usr/bin/env bash
# The library pages on the demo home: the shelves' counts on Home, a shelf sorted three ways, a
# clip's play time, two folder pages one after the other, and an app opened from its tile.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/library.py" "$1"
