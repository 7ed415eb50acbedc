#!/usr/bin/env bash
# Fails when a tracked C++ file under src/ tests/ bench/ tools/ fuzz/ differs from what
# clang-format makes of it (the style is .clang-format at the root), and names each such file.
# usage: check_format.sh ROOT [JOBS]
set -euo pipefail

root="${1:?usage: check_format.sh ROOT [JOBS]}"
jobs="${2:-$(nproc 2>/dev/null || echo 2)}"
cd "$root"

command -v clang-format >/dev/null || {
  echo "format check: clang-format is missing (apt-get install clang-format; ./zirka setup installs it)"
  exit 1
}

folders=(src tests bench tools fuzz)
# C++ sources and headers, and the extensionless standard-header stand-ins of include/ folders.
is_cpp='(\.(cpp|cc|cxx|h|hh|hpp|ipp|inl)|/include/[^./]+)$'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${folders[@]}" | grep -E "$is_cpp" || true)
else  # an exported tree without git: every file there
  mapfile -t files < <(find "${folders[@]}" -type f 2>/dev/null | grep -E "$is_cpp" | sort || true)
fi
[ ${#files[@]} -gt 0 ] || { echo "format check: no C++ files found under ${folders[*]}"; exit 1; }

# Batches of files, several batches at once; clang-format names each line it would change as
# "FILE:LINE:COL: error: code should be clang-formatted".
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$jobs" clang-format --dry-run --Werror \
  2>"$out" >/dev/null || status=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
  "$out" | sort -u)

if [ ${#bad[@]} -gt 0 ]; then
  echo "format check: ${#bad[@]} of ${#files[@]} files differ from .clang-format:"
  printf '  %s\n' "${bad[@]}"
  echo "fix them with: clang-format -i ${bad[*]}"
  exit 1
fi
if [ "$status" -ne 0 ]; then  # clang-format itself failed: not a pass
  echo "format check: clang-format failed (status $status):"
  head -20 "$out"
  exit 1
fi
echo "format check: ${#files[@]} files as .clang-format says ($(clang-format --version | head -1))"
