#!/usr/bin/env bash
# First launch on the demo home: onboarding, one folder allowed, Continue, the sidebar's counts.
exec "$(dirname "${BASH_SOURCE[0]}")/gui/launch" "$(dirname "${BASH_SOURCE[0]}")/first_launch.py" "$1"
