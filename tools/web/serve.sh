#!/usr/bin/env bash
# Builds the web version and serves it on http://localhost:8080/ (another port: tools/web/serve.sh PORT).
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-8080}
tools/dev/setup.sh play web
tools/web/build.sh
echo "Open http://localhost:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
