#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop entry and the AppStream
# metainfo, runs the installed game headless with a home of its own, and checks that it
# found its assets in the prefix and wrote only into its XDG data folder.
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

id=net.zirka.Zirka
for f in bin/zirka share/zirka/world_0.json share/zirka/localizedText_en.json \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG header: width and height are the big-endian words at bytes 16 and 20.
  dims="$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')"
  want="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
  [ "$dims" = "$want" ] || fail "the ${size}x${size} icon is $dims"
done
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (apt-get install desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (apt-get install appstream)"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"

# A home of its own, an empty working folder, and a listing of everything before the run.
home="$tmp/home"
mkdir -p "$home" "$tmp/work" "$tmp/tmpdir"
(cd "$tmp" && find . -path ./before.txt -prune -o -print | LC_ALL=C sort) >"$tmp/before.txt"
(cd "$prefix" && find . -type f -exec md5sum {} + | LC_ALL=C sort) >"$tmp/prefix_before.txt"
status=0
(cd "$tmp/work" && env -u ZIRKA_ASSETS_DIR -u ZIRKA_DATA_DIR HOME="$home" \
  XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" TMPDIR="$tmp/tmpdir" \
  "$prefix/bin/zirka" --headless --seconds 2 --verbose --log - >"$tmp/run.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || { cat "$tmp/run.log"; fail "the installed game ended with status $status"; }
grep -q "Assets: $prefix/share/zirka" "$tmp/run.log" || { cat "$tmp/run.log"; fail "the installed game did not read its assets from $prefix/share/zirka"; }
[ -f "$home/.local/share/zirka/save.dat" ] || fail "no save.dat in the XDG data folder"

(cd "$tmp" && find . -path ./before.txt -prune -o -print | LC_ALL=C sort) >"$tmp/after.txt"
new="$(comm -13 "$tmp/before.txt" "$tmp/after.txt" | grep -v -E '^\./(run\.log|after\.txt|prefix_before\.txt)$' \
  | grep -v -E '^\./home/\.local(/share(/zirka(/.*)?)?)?$' || true)"
[ -z "$new" ] || fail "written outside the data folder: $new"
(cd "$prefix" && find . -type f -exec md5sum {} + | LC_ALL=C sort) | cmp -s - "$tmp/prefix_before.txt" ||
  fail "the run changed files in the prefix"
echo "installed into $prefix, validated, ran for 2 s, wrote only into $home/.local/share/zirka"
