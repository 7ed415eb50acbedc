#!/usr/bin/env bash
# Side-by-side run of our solver and the npm package dancing-links on the same plain 8 x 8
# world levels, their timed batches taking turns on one processor, plus the solution-count
# comparison. $1 = the release build folder.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:?usage: peer_dancing_links.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
bench="$build/bench/bench_solver"
[ -x "$bench" ] || { echo "peer: $bench is missing; build the benchmarks first" >&2; exit 1; }
command -v node >/dev/null && command -v npm >/dev/null || {
  echo "peer: node and npm are needed for the comparison; skipped"
  exit 0
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The package is a dev tool for this comparison only: installed into the temporary folder.
if ! (cd "$work" && npm init -y >/dev/null 2>&1 &&
      npm install --silent --no-audit --no-fund --no-save dancing-links@4 >/dev/null 2>&1); then
  echo "peer: the npm package dancing-links could not be installed; skipped"
  exit 0
fi

"$bench" --assets "$here/../assets" --export-peer "$work/instances.json"
cp "$here/peer_dancing_links.mjs" "$work/runner.mjs"
# Both sides on one processor: on a shared machine the processors differ in speed from moment
# to moment, and a ratio taken across two of them measures the machine.
pin=()
if command -v taskset >/dev/null; then
  cpu="$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')"
  pin=(taskset -c "$cpu")
  echo "peer: both sides on processor $cpu"
fi
# The solver's plain copy first (what a processor without the bit instructions runs), then the
# copy this machine uses, whose ratio is the verdict and comes last.
(cd "$work" && "${pin[@]}" node runner.mjs instances.json "$bench" "$here/../assets" --plain-copy)
(cd "$work" && "${pin[@]}" node runner.mjs instances.json "$bench" "$here/../assets")
