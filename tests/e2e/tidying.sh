#!/usr/bin/env bash
# Tidying: smart rename of the screenshots by the text read inside them and Ctrl+Z; Activity lists
# both operations and puts an older sweep back; Duplicates trashes a group's extras, keeping the copy picked.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/tidying.py" "$1"
