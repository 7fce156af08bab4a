#!/usr/bin/env bash
# Builds the tuning page (the wasm preset: libswell as WebAssembly and the
# page's files, in build/wasm/site) and serves it on 127.0.0.1, printing the
# address. The port is one the system picks unless given:
#
#   scripts/web.sh [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target swell_web_page
exec python3 web/serve.py build/wasm/site "$@"
