#!/usr/bin/env bash
# Side-by-side run of our solver and the npm package dancing-links on the same plain 8 x 8
# world levels in alternating rounds, plus the solution-count comparison. $1 = the release
# build folder.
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
(cd "$work" && node runner.mjs instances.json "$bench" "$here/../assets")
