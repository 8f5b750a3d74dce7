/* Two transactions ask COD_PROX_MOV (or COD_PROX_DFE) for a number at the same moment: the
   second must wait for the first and, once the first commits, get the next number; when the
   first rolls back, the second gets the same number the first had seen (nothing was
   committed). usage: concurrent_numbering DB "EXECUTE PROCEDURE ..." commit|rollback
   Exit status 0 when the second number is the expected one. */
#include <ibase.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct {
  isc_db_handle db;
  isc_tr_handle tr;
  const char* sql;
  ISC_LONG result;
  int ok;
} Session;

static const char* db_path;

static void Fail(ISC_STATUS* status, const char* what) {
  fprintf(stderr, "%s: ", what);
  isc_print_status(status);
  exit(2);
}

static void Open(Session* s) {
  ISC_STATUS status[20];
  char dpb[32];
  int n = 0;
  dpb[n++] = isc_dpb_version1;
  dpb[n++] = isc_dpb_user_name;
  dpb[n++] = 6;
  memcpy(dpb + n, "SYSDBA", 6);
  n += 6;
  if (isc_attach_database(status, 0, db_path, &s->db, (short)n, dpb)) Fail(status, "attach");
  /* What the server uses: read committed, record version, wait on locks. */
  static char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
  if (isc_start_transaction(status, &s->tr, 1, &s->db, sizeof(tpb), tpb)) Fail(status, "start transaction");
}

static void* Draw(void* arg) {
  Session* s = arg;
  ISC_STATUS status[20];
  XSQLDA* out = calloc(1, XSQLDA_LENGTH(2));
  out->version = SQLDA_VERSION1;
  out->sqln = 2;
  ISC_LONG values[2];
  short nulls[2];
  isc_stmt_handle stmt = 0;
  if (isc_dsql_allocate_statement(status, &s->db, &stmt)) Fail(status, "allocate");
  if (isc_dsql_prepare(status, &s->tr, &stmt, 0, s->sql, 3, out)) Fail(status, "prepare");
  for (int i = 0; i < out->sqld && i < 2; i++) {
    out->sqlvar[i].sqltype = SQL_LONG + 1;
    out->sqlvar[i].sqlscale = 0;
    out->sqlvar[i].sqldata = (char*)&values[i];
    out->sqlvar[i].sqlind = &nulls[i];
  }
  if (isc_dsql_execute2(status, &s->tr, &stmt, 3, NULL, out)) {
    isc_print_status(status);
    s->ok = 0;
  } else {
    s->result = values[0];
    s->ok = 1;
  }
  isc_dsql_free_statement(status, &stmt, DSQL_drop);
  free(out);
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s DB SQL commit|rollback\n", argv[0]);
    return 2;
  }
  db_path = argv[1];
  int commit_first = strcmp(argv[3], "commit") == 0;
  Session first = {0}, second = {0};
  ISC_STATUS status[20];
  first.sql = second.sql = argv[2];
  Open(&first);
  Open(&second);
  Draw(&first);
  if (!first.ok) return 1;
  pthread_t thread;
  pthread_create(&thread, NULL, Draw, &second);
  sleep(1); /* let the second call reach the lock */
  if (commit_first ? isc_commit_transaction(status, &first.tr) : isc_rollback_transaction(status, &first.tr))
    Fail(status, "end first transaction");
  pthread_join(thread, NULL);
  if (isc_commit_transaction(status, &second.tr)) Fail(status, "commit second transaction");
  isc_detach_database(status, &first.db);
  isc_detach_database(status, &second.db);
  ISC_LONG expected = commit_first ? first.result + 1 : first.result;
  printf("%s: first %ld, then %s, second %ld (expected %ld)\n", argv[2], (long)first.result, argv[3],
         (long)second.result, (long)expected);
  return second.ok && second.result == expected ? 0 : 1;
}
