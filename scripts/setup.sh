#!/usr/bin/env bash
# Installs what the build, the tests and the demo need on Debian 12. Safe to run again:
# it asks apt only for the packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
  libsqlite3-dev sqlite3 libharfbuzz-dev zlib1g-dev libdeflate-dev nettle-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fontconfig poppler-utils qpdf xvfb xauth
  nodejs qt6-translations-l10n
  clang libfuzzer-14-dev
  libxlsxwriter-dev libminizip-dev python3-openpyxl
  libintelrdfpmath-dev
  dpkg-dev fakeroot file help2man lintian libimage-exiftool-perl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's npm, unless a Node.js that brings its own is installed.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Instalando pacotes: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Oracle grammar of the statements' syntax test: npm packages pinned by the
# lock file, installed once beside the checker (no network when the tests run).
syntax=$(cd "$(dirname "$0")/.." && pwd)/tools/oracle-syntax
if ! grep -qs '"version": "1.1.0"' "$syntax/node_modules/antlr4ts-sql/package.json"; then
  echo "Instalando a gramática Oracle do teste de sintaxe (npm)"
  (cd "$syntax" && npm ci --no-audit --no-fund --loglevel=error)
fi
