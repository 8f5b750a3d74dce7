/* Cash accounts (the ERP’s account list, históricos) and sales price tables.
   File encoding: Windows-1252. */

CREATE TABLE HISTORICOS (
  CODIGO     INTEGER      NOT NULL,
  FILIAL     INTEGER      NOT NULL,
  DESCRICAO  VARCHAR(60)  NOT NULL,
  DEB_CRED   VARCHAR(10)  NOT NULL,     -- Receita or Despesa
  PADRAO_OS  CHAR(1)      DEFAULT 'N',  -- default account of service orders
  ATIVO      CHAR(1)      DEFAULT 'S',
  CONSTRAINT PK_HISTORICOS PRIMARY KEY (CODIGO, FILIAL)
);

CREATE INDEX IX_HISTORICOS_DESCRICAO ON HISTORICOS (DESCRICAO);

CREATE TABLE TABS_PRECOS_PROD_SERV (
  CODIGO                INTEGER      NOT NULL,
  FILIAL                INTEGER      NOT NULL,
  DESCRICAO             VARCHAR(60)  NOT NULL,
  TABPADRAO             CHAR(1)      DEFAULT 'N',  -- the branch’s default sales table
  ATIVO                 CHAR(1)      DEFAULT 'S',
  CONCEDE_DESC_ATACADO  CHAR(1)      DEFAULT 'N',
  CONSTRAINT PK_TABS_PRECOS_PROD_SERV PRIMARY KEY (CODIGO, FILIAL)
);

COMMIT;
