/* Numbering: the generators of row codes, and the two procedures that hand out document
   numbers (movements and electronic fiscal documents).

   A number handed out by COD_PROX_MOV or COD_PROX_DFE is recorded in a reservation table
   (one counter row per branch and kind). The counter row is advanced with an UPDATE, so two
   transactions that ask at the same time are serialised by the row lock: the second waits
   for the first and then reads the first one’s committed value. Once the caller commits, the
   number is never handed out again, whatever happens to the document it was drawn for.
   File encoding: Windows-1252. */

CREATE GENERATOR GENCODMOVIESTOQUE;
CREATE GENERATOR GENCODCONTASRECEBER;
CREATE GENERATOR GENCOD_CTAS_CART_RECEBER;
CREATE GENERATOR GENCODCONTASRECEBIDAS;
CREATE GENERATOR GENCODCAIXALANC;
CREATE GENERATOR GENCODMOVIBANCOS;
CREATE GENERATOR GENCODCOMIS_VENDEDOR;
CREATE GENERATOR GENCODCONTASPAGAR;

CREATE EXCEPTION E_NUMERACAO 'Numeração de documento não disponível.';

/* Last number handed out per movement type and branch. */
CREATE TABLE NUM_MOV_RESERVA (
  TIPO_MOV  VARCHAR(20) NOT NULL,
  FILIAL    INTEGER     NOT NULL,
  ULT_COD   INTEGER     NOT NULL,
  CONSTRAINT PK_NUM_MOV_RESERVA PRIMARY KEY (TIPO_MOV, FILIAL)
);

/* Last number and lot handed out per document type, branch and series. */
CREATE TABLE NUM_DFE_RESERVA (
  TIPO_MOV  VARCHAR(10) NOT NULL,
  FILIAL    INTEGER     NOT NULL,
  SERIE     VARCHAR(3)  NOT NULL,
  ULT_NUM   INTEGER     NOT NULL,
  ULT_LOTE  INTEGER     NOT NULL,
  CONSTRAINT PK_NUM_DFE_RESERVA PRIMARY KEY (TIPO_MOV, FILIAL, SERIE)
);

COMMIT;

SET TERM ^ ;

/* Next document number of a movement type in a branch.
   TIPO_MOV: CONSIGNACAO, ORCAMENTO, PEDIDO, PEDIDOMP or VENDA (sales and pre-sales share it).
   The first call for a type and branch starts after the largest number already stored in the
   movement’s header table. A number that a stored movement already uses is skipped. */
CREATE PROCEDURE COD_PROX_MOV (
  TIPO_MOV  VARCHAR(20),
  FILIAL    INTEGER)
RETURNS (
  PROX_COD  INTEGER)
AS
  DECLARE VARIABLE TABELA      VARCHAR(31);
  DECLARE VARIABLE TEM_TABELA  SMALLINT = 0;
  DECLARE VARIABLE SEMENTE     INTEGER;
  DECLARE VARIABLE USADO       INTEGER;
  DECLARE VARIABLE TENTATIVA   INTEGER = 0;
BEGIN
  TIPO_MOV = UPPER(TRIM(TIPO_MOV));
  TABELA = CASE TIPO_MOV
             WHEN 'VENDA'       THEN 'VENDAMESTRE'
             WHEN 'CONSIGNACAO' THEN 'CONSIGNACAOMESTRE'
             WHEN 'ORCAMENTO'   THEN 'ORCAMENTOMESTRE'
             WHEN 'PEDIDO'      THEN 'PEDIDOMESTRE'
             WHEN 'PEDIDOMP'    THEN 'PEDIDOMPMESTRE'
           END;
  IF (TABELA IS NULL) THEN
    EXCEPTION E_NUMERACAO 'Tipo de movimento desconhecido: ' || COALESCE(TIPO_MOV, '(nulo)') || '.';
  IF (FILIAL IS NULL OR FILIAL <= 0) THEN
    EXCEPTION E_NUMERACAO 'Filial inválida para numeração de movimento.';

  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA)) THEN
    TEM_TABELA = 1;

  PROX_COD = NULL;
  WHILE (PROX_COD IS NULL) DO
  BEGIN
    TENTATIVA = TENTATIVA + 1;
    BEGIN
      UPDATE NUM_MOV_RESERVA
         SET ULT_COD = ULT_COD + 1
       WHERE TIPO_MOV = :TIPO_MOV AND FILIAL = :FILIAL
      RETURNING ULT_COD INTO :PROX_COD;
      IF (ROW_COUNT = 0) THEN
      BEGIN
        SEMENTE = 0;
        IF (TEM_TABELA = 1) THEN
          EXECUTE STATEMENT ('SELECT COALESCE(MAX(CODIGOMESTRE), 0) FROM ' || TABELA || ' WHERE FILIAL = ?') (:FILIAL)
            INTO :SEMENTE;
        SEMENTE = SEMENTE + 1;
        INSERT INTO NUM_MOV_RESERVA (TIPO_MOV, FILIAL, ULT_COD) VALUES (:TIPO_MOV, :FILIAL, :SEMENTE);
        PROX_COD = SEMENTE;
      END
      /* Another transaction reserved at the same moment: try again on its committed value. */
      WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE DEADLOCK, GDSCODE UPDATE_CONFLICT, GDSCODE LOCK_CONFLICT DO
      BEGIN
        PROX_COD = NULL;
        IF (TENTATIVA >= 20) THEN
          EXCEPTION;
      END
    END
  END

  IF (TEM_TABELA = 1) THEN
  BEGIN
    USADO = 1;
    WHILE (USADO > 0) DO
    BEGIN
      EXECUTE STATEMENT ('SELECT COUNT(*) FROM ' || TABELA || ' WHERE CODIGOMESTRE = ? AND FILIAL = ?') (:PROX_COD, :FILIAL)
        INTO :USADO;
      IF (USADO > 0) THEN
        PROX_COD = PROX_COD + 1;
    END
    UPDATE NUM_MOV_RESERVA
       SET ULT_COD = :PROX_COD
     WHERE TIPO_MOV = :TIPO_MOV AND FILIAL = :FILIAL AND ULT_COD < :PROX_COD;
  END
END^

/* Next number and lot of an electronic fiscal document of a branch and series.
   TIPO_MOV: NFCE, NFE, MDFE or CTE. The first call for a type, branch and series starts after
   the largest number already stored in the document’s header table, a number already stored
   is skipped. */
CREATE PROCEDURE COD_PROX_DFE (
  TIPO_MOV       VARCHAR(10),
  FILIAL         INTEGER,
  SERIE          VARCHAR(3))
RETURNS (
  PROX_NUM_DFE   INTEGER,
  PROX_LOTE_DFE  INTEGER)
AS
  DECLARE VARIABLE TABELA      VARCHAR(31);
  DECLARE VARIABLE TEM_TABELA  SMALLINT = 0;
  DECLARE VARIABLE SEMENTE     INTEGER;
  DECLARE VARIABLE USADO       INTEGER;
  DECLARE VARIABLE TENTATIVA   INTEGER = 0;
BEGIN
  TIPO_MOV = UPPER(TRIM(TIPO_MOV));
  SERIE = TRIM(SERIE);
  TABELA = CASE TIPO_MOV
             WHEN 'NFCE' THEN 'NFCE_MESTRE'
             WHEN 'NFE'  THEN 'NFE_MESTRE'
             WHEN 'MDFE' THEN 'MDFE_MESTRE'
             WHEN 'CTE'  THEN 'CTE_MESTRE'
           END;
  IF (TABELA IS NULL) THEN
    EXCEPTION E_NUMERACAO 'Tipo de documento fiscal desconhecido: ' || COALESCE(TIPO_MOV, '(nulo)') || '.';
  IF (FILIAL IS NULL OR FILIAL <= 0) THEN
    EXCEPTION E_NUMERACAO 'Filial inválida para numeração de documento fiscal.';
  IF (SERIE IS NULL OR SERIE = '') THEN
    EXCEPTION E_NUMERACAO 'Série do documento fiscal não informada.';

  IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELA)) THEN
    TEM_TABELA = 1;

  PROX_NUM_DFE = NULL;
  WHILE (PROX_NUM_DFE IS NULL) DO
  BEGIN
    TENTATIVA = TENTATIVA + 1;
    BEGIN
      UPDATE NUM_DFE_RESERVA
         SET ULT_NUM = ULT_NUM + 1,
             ULT_LOTE = ULT_LOTE + 1
       WHERE TIPO_MOV = :TIPO_MOV AND FILIAL = :FILIAL AND SERIE = :SERIE
      RETURNING ULT_NUM, ULT_LOTE INTO :PROX_NUM_DFE, :PROX_LOTE_DFE;
      IF (ROW_COUNT = 0) THEN
      BEGIN
        SEMENTE = 0;
        IF (TEM_TABELA = 1) THEN
          EXECUTE STATEMENT ('SELECT COALESCE(MAX(NUMERO), 0) FROM ' || TABELA || ' WHERE FILIAL = ? AND SERIE = ?') (:FILIAL, :SERIE)
            INTO :SEMENTE;
        SEMENTE = SEMENTE + 1;
        INSERT INTO NUM_DFE_RESERVA (TIPO_MOV, FILIAL, SERIE, ULT_NUM, ULT_LOTE)
          VALUES (:TIPO_MOV, :FILIAL, :SERIE, :SEMENTE, 1);
        PROX_NUM_DFE = SEMENTE;
        PROX_LOTE_DFE = 1;
      END
      WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE DEADLOCK, GDSCODE UPDATE_CONFLICT, GDSCODE LOCK_CONFLICT DO
      BEGIN
        PROX_NUM_DFE = NULL;
        IF (TENTATIVA >= 20) THEN
          EXCEPTION;
      END
    END
  END

  IF (TEM_TABELA = 1) THEN
  BEGIN
    USADO = 1;
    WHILE (USADO > 0) DO
    BEGIN
      EXECUTE STATEMENT ('SELECT COUNT(*) FROM ' || TABELA || ' WHERE NUMERO = ? AND FILIAL = ? AND SERIE = ?') (:PROX_NUM_DFE, :FILIAL, :SERIE)
        INTO :USADO;
      IF (USADO > 0) THEN
        PROX_NUM_DFE = PROX_NUM_DFE + 1;
    END
    UPDATE NUM_DFE_RESERVA
       SET ULT_NUM = :PROX_NUM_DFE
     WHERE TIPO_MOV = :TIPO_MOV AND FILIAL = :FILIAL AND SERIE = :SERIE AND ULT_NUM < :PROX_NUM_DFE;
  END
END^

SET TERM ; ^

COMMIT;
