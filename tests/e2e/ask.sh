#!/usr/bin/env bash
# Asking for PDFs from mail on the demo home: chips, results, a chip removed, Show in Folder.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/ask.py" "$1"
