#!/usr/bin/env bash
# Builds everything, creates the embedded demo database (build/demo/demo.db, settings
# in config/demo.ini), prints what it holds and opens the stand-in host program, from
# whose menu the reports open. Without a display it produces the demo's R13 (PDF and XLSX) and R20 (PDF)
# through desossa_relatorio.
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

# No display: the reports go to files through the command-line program, all in one folder.
rel="$build/tools/relatorio/desossa_relatorio"
out="$build/demo/relatorios"
mkdir -p "$out"
inicio=$(date -d '-4 days' +%d/%m/%Y)
fim=$(date -d '-2 days' +%d/%m/%Y)
echo
echo "Sem tela disponível (DISPLAY não definido): o programa hospedeiro abre janelas."
echo "Gerando o R13 (versão 7) da linha 2, abates de $inicio a $fim, sem janela..."
"$rel" r13v7 --config "$config" --linha 2 --abate "$inicio:$fim" --saida "$out/R13.pdf"
"$rel" r13v7 --config "$config" --linha 2 --abate "$inicio:$fim" --saida "$out/R13.xlsx"
echo "Gerando o R20 da linha 2, produção de $inicio a $fim..."
"$rel" r20 --config "$config" --linha 2 --producao "$inicio:$fim" --saida "$out/R20.pdf"
echo "Relatórios: $out/R13.pdf e $out/R20.pdf; as linhas do R13 em planilha: $out/R13.xlsx."
echo "Outros relatórios e filtros: $rel --ajuda"
echo "Para as janelas: rode este comando numa sessão gráfica, ou com xvfb-run."
