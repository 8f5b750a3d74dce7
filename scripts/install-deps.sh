#!/bin/bash
# Installs every Debian package that the build, the demo and the tests need.
# Idempotent: packages already present are skipped; apt-get update runs once per call when needed.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libpoco-dev
  firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils
  nlohmann-json3-dev zlib1g-dev libssl-dev
  libgdk-pixbuf-2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 curl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
