#!/usr/bin/env bash
# The developer tools end to end: the generator builds the default demo database whose
# every report branch has rows, and the console prints an Oracle statement as CSV.
set -euo pipefail
bin=$1 config=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bin/desossa_demo_db" --config "$config" --banco "$dir/demo.db" --ultimo-dia 2026-12-15 --verificar > "$dir/gerar.txt"
grep -q "VELTO_PEC.PESAGEM_DESOSSA" "$dir/gerar.txt"
out=$("$bin/desossa_sql" --config "$config" --banco "$dir/demo.db" --param D=15/12/2026 \
  "SELECT SIGLA, TO_CHAR(:D + 0.5, 'DD/MM/YYYY HH24:MI') MEIO_DIA, :D DATA_REF, 'a,b' TEXTO FROM VELTO_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = 6")
expected=$'SIGLA,MEIO_DIA,DATA_REF,TEXTO\nMI,15/12/2026 12:00,15/12/2026 00:00:00,"a,b"'
[ "$out" = "$expected" ] || { echo "unexpected console output:"; echo "$out"; exit 1; }
# a statement the adapter cannot run fails with a message and a non-zero status
if "$bin/desossa_sql" --config "$config" --banco "$dir/demo.db" "SELECT ROWNUM FROM DUAL" 2> "$dir/erro.txt"; then exit 1; fi
grep -q "ROWNUM" "$dir/erro.txt"
# the user's password: DESOSSA_PASSWORD as in every program; the former name still works, with a notice
sessao="SELECT USER FROM DUAL"
senha=$(sed -n '/^\[usuario_consulta\]/,/^\[/s/^senha=//p' "$config")
[ "$(env -u DESOSSA_SENHA DESOSSA_PASSWORD=$senha "$bin/desossa_sql" --config "$config" --banco "$dir/demo.db" --usuario CONSULTA --empresa 2 "$sessao" 2> "$dir/aviso.txt")" = $'USER\nCONSULTA' ]
[ ! -s "$dir/aviso.txt" ]
[ "$(env -u DESOSSA_PASSWORD DESOSSA_SENHA=$senha "$bin/desossa_sql" --config "$config" --banco "$dir/demo.db" --usuario CONSULTA --empresa 2 "$sessao" 2> "$dir/aviso.txt")" = $'USER\nCONSULTA' ]
grep -q "DESOSSA_PASSWORD" "$dir/aviso.txt"
echo "ok"
