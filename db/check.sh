#!/bin/bash
# Builds a scratch Firebird database from db/schema and db/demo with the embedded engine and
# checks it: every file runs without error, the server's queries prepare, the demo data has
# the shapes the server relies on, numbering hands out increasing numbers (also to two
# concurrent transactions), and accented text reads back intact.
# Needs isql-fb (firebird3.0-utils); the concurrency check also needs a C compiler and
# firebird-dev, and is skipped without them. Exits non-zero on the first failure.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ISQL=${ISQL:-isql-fb}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/qorm-dbcheck.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export FIREBIRD_LOCK="$WORK/lock"   # private lock folder: no clash with other engines
mkdir -p "$FIREBIRD_LOCK"
DB="$WORK/demo.fdb"

fail() { echo "db check: FAILED: $*" >&2; exit 1; }

run_file() {  # file -> runs it with -bail; any error message fails the check
  local out
  if ! out=$("$ISQL" -q -ch WIN1252 -user SYSDBA -bail "$DB" -i "$1" 2>&1); then
    echo "$out" >&2
    fail "$1"
  fi
  if grep -q -e "Statement failed" -e "SQLSTATE" <<<"$out"; then
    echo "$out" >&2
    fail "$1"
  fi
}

# Files must be Windows-1252: any file with non-ASCII bytes must not also read as UTF-8.
for f in "$HERE"/schema/*.sql "$HERE"/demo/*.sql "$HERE"/check/*.sql; do
  if LC_ALL=C grep -q -P '[\x80-\xFF]' "$f" && iconv -f UTF-8 -t UTF-8 "$f" >/dev/null 2>&1; then
    fail "$f looks like UTF-8; the files are Windows-1252 (iconv -f UTF-8 -t WINDOWS-1252)"
  fi
done

echo "CREATE DATABASE '$DB' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;" | "$ISQL" -q -ch WIN1252 -user SYSDBA \
  || fail "cannot create $DB"

for f in "$HERE"/schema/*.sql "$HERE"/demo/*.sql; do
  run_file "$f"
  echo "ok   ${f#"$HERE"/}"
done
run_file "$HERE/check/queries.sql"
echo "ok   server queries prepare and run"
run_file "$HERE/check/checks.sql"
echo "ok   demo data and numbering assertions"

# Accents survive: WIN1252 bytes in the file -> one byte per character in the database ->
# the same text through a UTF-8 attachment.
got=$(echo "SELECT NOME || '|' || OCTET_LENGTH(NOME) FROM CLIENTES WHERE CODIGO = 2;" \
      | "$ISQL" -q -ch UTF8 -user SYSDBA "$DB" 2>&1)
grep -q "José da Silva Gonçalves|23" <<<"$got" || { echo "$got" >&2; fail "accented name does not read back"; }
got=$(echo "SELECT DESCRICAO FROM HISTORICOS WHERE CODIGO = 3 AND FILIAL = 1;" | "$ISQL" -q -ch UTF8 -user SYSDBA "$DB" 2>&1)
grep -q "Pagamento de Comissão de Vendedores" <<<"$got" || { echo "$got" >&2; fail "accented account name"; }
echo "ok   accented text reads back through UTF-8"

CC=${CC:-cc}
if command -v "$CC" >/dev/null 2>&1 && [ -f /usr/include/ibase.h ]; then
  "$CC" -O1 -o "$WORK/concurrent_numbering" "$HERE/check/concurrent_numbering.c" -lfbclient -lpthread \
    || fail "building check/concurrent_numbering.c"
  for args in "EXECUTE PROCEDURE COD_PROX_MOV('VENDA', 1)|commit" \
              "EXECUTE PROCEDURE COD_PROX_MOV('CONSIGNACAO', 2)|commit" \
              "EXECUTE PROCEDURE COD_PROX_MOV('VENDA', 2)|rollback" \
              "EXECUTE PROCEDURE COD_PROX_DFE('NFCE', 2, '1')|commit"; do
    "$WORK/concurrent_numbering" "$DB" "${args%|*}" "${args#*|}" || fail "concurrent numbering: $args"
  done
  echo "ok   concurrent numbering"
else
  echo "skip concurrent numbering (no C compiler or firebird-dev)"
fi

echo "db check: OK"
