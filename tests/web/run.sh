#!/usr/bin/env bash
# Sets up the browser test (Debian's chromium, puppeteer-core from npm) and runs it.
# usage: run.sh WEB_BUILD_DIR WORK_DIR; exit 77 = skipped, with the reason printed.
set -euo pipefail
web="$1"
work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
skip() {
  echo "web_browser skipped: $1"
  exit 77
}
[ -f "$web/zirka.wasm" ] && [ -f "$web/index.html" ] ||
  skip "the browser build is not there ($web); ./zirka test --web builds it"
chromium="${ZIRKA_CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || skip "no chromium at $chromium (apt-get install chromium)"
command -v node >/dev/null || skip "node is not installed"
bash "$here/node_modules.sh" "$work" || skip "puppeteer-core could not be installed from npm"
NODE_PATH="$work/node_modules" exec node "$here/browser_test.js" --web "$web" --out "$work" \
  --chromium "$chromium" --serve "$here/../../tools/web/serve.py"
