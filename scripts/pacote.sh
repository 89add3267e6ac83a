#!/usr/bin/env bash
# Builds the Debian package from an existing build (build/ or $BUILD_DIR), checks it
# with lintian, then installs it, creates a demo database, runs a report and verifies it
# with the installed programs from PATH, and removes it: no file it installed may be left.
# Needs root (or sudo) for dpkg.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

(cd "$build" && cpack -G DEB >/dev/null)
versao=$(sed -n 's/^project(RelatoriosDesossa VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb="$build/desossa-relatorios_${versao}_$(dpkg --print-architecture).deb"
echo "Pacote: $deb"
dpkg-deb --info "$deb" | sed -n '/Depends:/p'
lintian --fail-on error --display-info "$deb"

"${as_root[@]}" dpkg -i "$deb"
instalados=$(dpkg-query -L desossa-relatorios)
trap '"${as_root[@]}" dpkg -r desossa-relatorios >/dev/null 2>&1 || true' EXIT
[ "$(command -v desossa_relatorio)" = /usr/bin/desossa_relatorio ]
[ "$(desossa_relatorio --versao)" = "desossa_relatorio $versao" ]
man -w desossa_relatorio >/dev/null 2>&1 || [ -f /usr/share/man/man1/desossa_relatorio.1.gz ]

tmp=$(mktemp -d)
sed "s|^banco=.*|banco=$tmp/demo.db|" /usr/share/doc/desossa-relatorios/examples/demo.ini > "$tmp/planta.ini"
desossa_demo_db --config "$tmp/planta.ini" --substituir >/dev/null
(cd "$tmp" && env -u DESOSSA_CONFIG desossa_relatorio r13v7 --config planta.ini --linha 2 --abate todas --saida R13.pdf)
pdfinfo "$tmp/R13.pdf" | grep -q '^Pages:'
(cd "$tmp" && env -u DESOSSA_CONFIG desossa_relatorio verificar R13.pdf --config planta.ini) | grep -q '^mesmas linhas'
rm -rf "$tmp"

trap - EXIT
"${as_root[@]}" dpkg -r desossa-relatorios
restos=0
while IFS= read -r f; do
  if [ -e "$f" ] && [ ! -d "$f" ]; then
    echo "ficou depois de dpkg -r: $f"
    restos=1
  fi
done <<< "$instalados"
[ "$restos" = 0 ]
echo "Pacote instalado, usado e removido sem deixar arquivos."
