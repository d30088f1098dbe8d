#!/usr/bin/env bash
# Installs the app into a scratch prefix and validates what software centres and launchers read:
# the desktop entry and the AppStream description, warnings counted as failures.
#   tests/install/desktop_files.sh BUILD_DIR
set -euo pipefail
build=$1
if [ ! -x "$build/Sorvanta/App/sorvanta" ]; then
  echo "no app in $build (configured without SORVANTA_BUILD_APP): skipped"
  exit 77
fi
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=("$prefix"/share/applications/*.desktop)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
[ -f "${desktop[0]}" ] || { echo "no desktop entry installed" >&2; exit 1; }
[ -f "${metainfo[0]}" ] || { echo "no AppStream description installed" >&2; exit 1; }

desktop-file-validate "${desktop[@]}"
# --no-net: the run has no network; --explain says why a line fails. The validator passes with
# warnings, so they are counted here.
report=$(appstreamcli validate --no-net --explain "${metainfo[@]}" 2>&1) || { echo "$report"; exit 1; }
echo "$report"
if grep -qE '^(E|W):' <<<"$report"; then
  echo "the AppStream description has errors or warnings" >&2
  exit 1
fi
# The description names the entry it launches, and the entry is named after the description's id.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
[ "$(basename "${desktop[0]}")" = "$id.desktop" ] || { echo "entry $(basename "${desktop[0]}") does not follow id $id" >&2; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "${metainfo[0]}"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "${desktop[0]}").svg" ] \
  || { echo "the entry's icon is not installed" >&2; exit 1; }
echo "desktop entry and AppStream description valid"
