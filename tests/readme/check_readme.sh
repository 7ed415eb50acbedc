#!/usr/bin/env bash
# Checks README.md against the program: every `--option` and `./zirka COMMAND` it names is
# listed by the help texts, every path it names exists, and every game command line it shows
# runs (headless, two frames) with exit status 0.
# $1 = source root, $2 = the zirka binary, $3 = the level tool binary.
set -uo pipefail
root="$(realpath "$1")" game="$(realpath "$2")" levels="$(realpath "$3")"
readme="$root/README.md"
failures=0
fail() { echo "README: $*" >&2; failures=$((failures + 1)); }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The help texts the README is checked against; asking for help must succeed.
game_help="$("$game" --help)" || fail "'zirka --help' exits with status $?"
script_help="$(bash "$root/zirka" help)" || fail "'./zirka help' exits with status $?"
levels_help="$("$levels" --help 2>&1)" || fail "'zirka_levels --help' exits with status $?"
[ -n "$game_help" ] || fail "'zirka --help' prints nothing"
all_help="$game_help"$'\n'"$script_help"$'\n'"$levels_help"

# Code spans (they may run over a line break); fenced blocks are not used in the README.
mapfile -t spans < <(tr '\n' ' ' <"$readme" | grep -o '`[^`]*`' | sed 's/^`//; s/`$//; s/  */ /g')
[ ${#spans[@]} -gt 20 ] || fail "found only ${#spans[@]} code spans: is the parsing broken?"

# Options.
mapfile -t options < <(printf '%s\n' "${spans[@]}" | grep -oE '(^|[ [])--[a-z][a-z-]*' |
  sed 's/^[ [ ]*//' | grep -v '^--gtest' | sort -u)  # --gtest_*: GoogleTest's own
[ ${#options[@]} -gt 5 ] || fail "found only ${#options[@]} options"
for o in "${options[@]}"; do
  grep -qE -- "(^|[^a-z-])$o([^a-z-]|\$)" <<<"$all_help" || fail "option $o is in no help text"
done

# Script commands, in code spans and in the two opening lines.
mapfile -t commands < <({ head -2 "$readme"; printf '%s\n' "${spans[@]}"; } |
  grep -oE '\./zirka [a-z]+' | awk '{print $2}' | sort -u)
[ ${#commands[@]} -ge 4 ] || fail "found only ${#commands[@]} ./zirka commands"
for c in "${commands[@]}"; do
  grep -qE "^  $c( |\$)" <<<"$script_help" || fail "'./zirka $c' is not a command of ./zirka help"
done
[ "$(head -2 "$readme")" = $'./zirka play\n./zirka test' ] ||
  fail "the README must open with the lines './zirka play' and './zirka test'"

# Paths and pictures.
for s in "${spans[@]}"; do
  if [[ "$s" =~ ^(src|tests|tools|bench|docs|assets)/[A-Za-z0-9_./-]*$ ]]; then
    [ -e "$root/$s" ] || fail "path $s does not exist"
  fi
done
while read -r picture; do
  [ -f "$root/$picture" ] || fail "picture $picture does not exist (run ./zirka shots)"
done < <(grep -oE '!\[[^]]*\]\([^)]+\)' "$readme" | sed -E 's/.*\(([^)]+)\)/\1/')

# Game command lines: `./zirka play ARGS`, `zirka ARGS` and lone `--option value` spans, run
# headless for two frames in a scratch folder. Lines with placeholders (ARGS) are skipped.
run_game() { # words...
  (cd "$work" && "$game" --headless --data-dir "$work/data" --assets "$root/assets" \
    --log "$work/log.txt" "$@" --frames 2 >"$work/out.txt" 2>&1)
}
ran=0
for s in "${spans[@]}"; do
  args=""
  case "$s" in
    *ARGS*) continue ;;
    "./zirka play "*) args="${s#./zirka play }" ;;
    "zirka --"*) args="${s#zirka }" ;;
    --*) args="$s" ;;
    *) continue ;;
  esac
  read -r -a words <<<"$args"
  # Only options of the game itself (the level tool's are checked by name above).
  own=1
  for w in "${words[@]}"; do
    if [[ "$w" == --* ]] && ! grep -qE -- "^ *$w( |\$)" <<<"$game_help"; then own=0; fi
  done
  [ $own -eq 1 ] || continue
  ran=$((ran + 1))
  run_game "${words[@]}"
  status=$?
  [ $status -eq 0 ] || fail "'zirka $args' exits with status $status: $(tail -3 "$work/out.txt")"

done
[ $ran -gt 5 ] || fail "ran only $ran game command lines"

# Cloud account commands that only read or forget (connecting needs a real folder or server).
for s in "${spans[@]}"; do
  case "$s" in
    "./zirka cloud --folder"* | "./zirka cloud --webdav"*) continue ;;
    "./zirka cloud --"*) ;;
    *) continue ;;
  esac
  read -r -a words <<<"${s#./zirka cloud }"
  (cd "$work" && "$game" cloud --data-dir "$work/data" "${words[@]}" >"$work/out.txt" 2>&1)
  status=$?
  ran=$((ran + 1))
  [ $status -eq 0 ] || fail "'zirka cloud ${words[*]}' exits with status $status: $(cat "$work/out.txt")"
done

echo "README: ${#options[@]} options, ${#commands[@]} commands, $ran command lines checked"
[ $failures -eq 0 ]
