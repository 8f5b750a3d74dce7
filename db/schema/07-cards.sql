/* Card operators of a branch, their brands with payment terms, and their fees.
   File encoding: Windows-1252. */

CREATE TABLE OPERADORAS_CARTOES (
  CODIGO  INTEGER      NOT NULL,
  FILIAL  INTEGER      NOT NULL,
  NOME    VARCHAR(60)  NOT NULL,
  CNPJ    VARCHAR(14),
  ATIVO   CHAR(1)      DEFAULT 'S',
  CONSTRAINT PK_OPERADORAS_CARTOES PRIMARY KEY (CODIGO, FILIAL)
);

/* Payment terms of a brand at an operator. BANDEIRA begins with the two-digit brand code of
   the electronic invoices (01 Visa, 02 Mastercard, ...). */
CREATE TABLE OPER_CARTAO_BAND (
  FILIAL                  INTEGER      NOT NULL,
  OPERADORA               INTEGER      NOT NULL,
  BANDEIRA                VARCHAR(25)  NOT NULL,
  NUM_DIAS_RCBTO_DEBITO   INTEGER      DEFAULT 1,
  NUM_DIAS_RCBTO_CREDITO  INTEGER      DEFAULT 30,
  VCTO_DIA_UTIL_DEB       CHAR(1)      DEFAULT 'N',  -- S: days counted as business days
  VCTO_DIA_UTIL_CRED      CHAR(1)      DEFAULT 'N',
  CONSTRAINT PK_OPER_CARTAO_BAND PRIMARY KEY (FILIAL, OPERADORA, BANDEIRA)
);

/* Fees of a brand at an operator by number of instalments (0 = one payment). */
CREATE TABLE OPER_CART_TAXA_PARCELAS (
  QTDE_PARCELAS   INTEGER        NOT NULL,
  FILIAL          INTEGER        NOT NULL,
  OPERADORA       INTEGER        NOT NULL,
  BANDEIRA        VARCHAR(25)    NOT NULL,
  TAXA_CART_DEB   NUMERIC(18,4)  DEFAULT 0,   -- percent
  TAXA_CART_CRED  NUMERIC(18,4)  DEFAULT 0,   -- percent
  CONSTRAINT PK_OPER_CART_TAXA_PARCELAS PRIMARY KEY (QTDE_PARCELAS, FILIAL, OPERADORA, BANDEIRA)
);

COMMIT;
