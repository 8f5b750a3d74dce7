#!/bin/bash
# Builds the server, creates the demo application folder when missing, and serves it on the
# embedded demo database. Extra arguments go to the server (e.g. --port 8060).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QORM_BUILD_DIR:-$ROOT/build}
DEMO=${QORM_DEMO_DIR:-$ROOT/demo}

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
ninja -C "$BUILD" qormserver

if [ ! -f "$DEMO/Dados/PLUMAVERO.FDB" ]; then
  "$BUILD/qormserver" init-demo "$DEMO"
fi

PORT=8050
for ((i = 1; i <= $#; i++)); do
  if [ "${!i}" = "--port" ]; then j=$((i + 1)); PORT=${!j}; fi
done
TAG=$(sed -n 's/^AccessTag=//p' "$DEMO/QORMServer.ini" | tr -d '\r')
cat <<MSG
Demo folder: $DEMO
Try, in another terminal:
  curl -u '$TAG:<AuthPassword de $DEMO/QORMServer.ini>' http://127.0.0.1:$PORT/DWSEQORMNet/serverAtivo
  curl -u '$TAG:<AuthPassword>' -F dwaccesstag=$(printf %s "$TAG" | base64) -F datacompression=false \\
       http://127.0.0.1:$PORT/DWSEDiversos/getVersaoQORMMobServ
Stop with Ctrl+C.
MSG
exec "$BUILD/qormserver" --app-dir "$DEMO" "$@"
