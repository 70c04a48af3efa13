#!/bin/bash
# The strength bench in the browser build's WebAssembly, under Node (the engine of the
# browser): the CPU of each computer's decisions, in one process.
#   bench/strength/web_decisions.sh [HANDS [POLICY...]]    after ./dev.sh web
set -eu
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --build build-web -j"${CARDOMAT_JOBS:-4}" --target cardomat_strength_web >/dev/null
exec node build-web/bench/cardomat_strength_web.js "${1:-20000}" 1 "${@:2}"
