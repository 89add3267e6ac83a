#!/usr/bin/env bash
# Builds everything, creates the embedded demo database (build/demo/demo.db, settings
# in config/demo.ini), prints what it holds and opens the stand-in host program, from
# whose menu the reports open. Without a display it produces the demo's R13 as a PDF.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
config="$root/config/demo.ini"
bash "$root/scripts/build.sh"
echo "Build concluído."
"$build/tools/desossa_demo_db" --config "$config" --banco "$build/demo/demo.db" --substituir --verificar

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/host/desossa_host" --config "$config"
fi

# No display: the filter window runs on Qt's offscreen platform and the report goes to PDF.
ini() { sed -n "/^\[$1\]/,/^\[/{s/^$2=//p}" "$config" | head -n 1; }
out="$build/demo/r13"
echo
echo "Sem tela disponível (DISPLAY não definido): o programa hospedeiro abre janelas."
echo "Gerando o R13 da linha 2 para os três dias de abate anteriores a ontem, sem janela..."
DESOSSA_CONFIG="$config" DESOSSA_PASSWORD="$(ini conexao senha)" QT_QPA_PLATFORM=offscreen \
  "$build/tests/r13/desossa_r13_gera" "$out" "$build/demo/demo.db" "$(ini conexao usuario)" 2 \
  "$(date -d '-4 days' +%d/%m/%Y)" "$(date -d '-2 days' +%d/%m/%Y)"
echo "Relatório: $out/R13.pdf (primeira e última páginas em $out/R13-p1.png e R13-ultima.png)."
echo "Para as janelas: rode este comando numa sessão gráfica, ou com xvfb-run."
