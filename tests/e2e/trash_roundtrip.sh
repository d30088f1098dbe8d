#!/usr/bin/env bash
# Trashes two piles of a real home through the store, checks the desktop's Trash holds them, puts
# them back and checks every file is where it was with the same content.
set -euo pipefail
build=$1
driver=$build/tests/sorvanta_store_driver
generator=$build/tests/sorvanta_tree_generator

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config
export XDG_CACHE_HOME=$home/.cache XDG_DATA_DIRS=$home/.system-data XDG_CONFIG_DIRS=$home/.system-config
mkdir -p "$home/Desktop" "$home/Documents" "$home/Downloads" "$XDG_DATA_HOME/applications"

"$generator" --root "$home/Documents/tree" --files 400 --folders 40 --dup-share 0.1 \
  --min-size 1000 --max-size 300000 --exts mp4,zip,docx,mp3,pdf --seed 3 > /dev/null
# An installed browser: its entry and, since the desktop lists only entries whose program exists,
# a program of that name.
mkdir -p "$home/bin" && printf '#!/bin/sh\n' > "$home/bin/firefox" && chmod +x "$home/bin/firefox"
export PATH=$home/bin:$PATH
printf '[Desktop Entry]\nType=Application\nName=Firefox\nExec=firefox %%u\n' \
  > "$XDG_DATA_HOME/applications/firefox.desktop"
head -c 300000 /dev/urandom > "$home/Downloads/Firefox-128.0.dmg"
fallocate -l 600M "$home/Documents/holiday.mov"
fallocate -l 700M "$home/Desktop/disk-image.iso"
fallocate -l 650M "$home/Documents/tree/archive.zip"

contents() { (cd "$home" && find Desktop Documents Downloads -type f -print0 | sort -z | xargs -0 md5sum); }
before=$(contents)

"$driver" trash-piles installers large
listed=$(trash-list)
for name in Downloads/Firefox-128.0.dmg Documents/holiday.mov Desktop/disk-image.iso Documents/tree/archive.zip; do
  grep -qF "$home/$name" <<<"$listed" || { echo "not in the Trash: $name"; exit 1; }
  [ ! -e "$home/$name" ] || { echo "still in place: $name"; exit 1; }
done

"$driver" undo-all
after=$(contents)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after"); echo "files differ after undo"; exit 1; }
[ -z "$(trash-list)" ] || { echo "the Trash still lists items"; exit 1; }
echo "trash round trip: 4 files trashed and put back intact"
