#!/usr/bin/env bash
# Serves the browser build (scripts/build-web.sh) on http://localhost:8000 for a quick look.
# Any static web host serves the folder build-web/site/ as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site="$root/build-web/site"
port=${PORT:-8000}
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no site in $site yet; scripts/build-web.sh builds it" >&2
  exit 1
fi
echo "serving $site on http://localhost:$port (Ctrl+C stops)"
cd "$site"
exec python3 -c '
import http.server, sys
handler = http.server.SimpleHTTPRequestHandler
handler.extensions_map[".wasm"] = "application/wasm"
handler.extensions_map[".js"] = "text/javascript"
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler).serve_forever()
' "$port"
