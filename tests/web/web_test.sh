#!/bin/bash
# The browser build's tests in headless Chromium, through puppeteer-core from the
# committed lockfile: web_test.sh NATIVE_BUILD WEB_BUILD
# (the native build's crdmtcga gives the pictures and files to compare with).
set -eu
cd "$(dirname "$0")"
if [ $# -ne 2 ]; then
  echo "usage: web_test.sh NATIVE_BUILD WEB_BUILD" >&2
  exit 2
fi
# npm ci only when the installed packages are not those of the lockfile.
if ! cmp -s package-lock.json node_modules/.cardomat-lock 2>/dev/null; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.cardomat-lock
fi
CARDOMAT_NATIVE_BUILD=$1 CARDOMAT_WEB_BUILD=$2 node --test --test-concurrency=1 page_test.mjs touch_test.mjs site_test.mjs
