#!/bin/bash
# Reports the browser build's figures beside the native window's (see web_figures.mjs):
#   web_figures.sh BUILD_DIR        (the native build; the browser build is build-web)
# Reports only; exits non-zero when a figure could not be measured.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
web=$root/build-web
if [ ! -f "$web/site/crdmtcga.wasm" ]; then
  echo "no browser build in $web (./dev.sh web)" >&2
  exit 1
fi
if ! cmp -s "$root/tests/web/package-lock.json" "$root/tests/web/node_modules/.cardomat-lock"; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund &&
    cp package-lock.json node_modules/.cardomat-lock)
fi
exec node "$root/bench/web_figures.mjs" "$1" "$web"
