/* Products, their per-branch stock and tax data, tax groups and price lists.
   File encoding: Windows-1252. */

/* Products, numbered across all branches (no FILIAL or NUMERO column here: the NFC-e item
   query joins this table and names those columns unqualified). Photos: kind digit (1 BMP, 2 JPEG, 3 PNG)
   followed by the upper-case hex text of the picture file, empty or null = no photo. */
CREATE TABLE PRODUTOS (
  CODIGO                   INTEGER        NOT NULL,
  COD_ALFA                 VARCHAR(20),              -- code shown to people and printed
  DESCRICAO                VARCHAR(120)   NOT NULL,
  UN_VENDAS                VARCHAR(6)     DEFAULT 'UN',
  UN_TRIBUTAVEL            VARCHAR(6)     DEFAULT 'UN',
  QTDE_UN_TRIBUTAVEL       NUMERIC(18,4)  DEFAULT 1,
  CODIGOBARRAS             VARCHAR(14),
  GTIN_TRIBUTAVEL          VARCHAR(14),
  NCM                      VARCHAR(10),
  CEST                     VARCHAR(9),
  EX_TIPI                  VARCHAR(3)     DEFAULT 'N',  -- TIPI exception, N when none
  COD_ANP                  INTEGER,
  DESCANP                  VARCHAR(95),
  PGLP                     NUMERIC(18,4),
  PGNN                     NUMERIC(18,4),
  PGNI                     NUMERIC(18,4),
  MONOF_COEFIC_QBCMONORET  NUMERIC(18,4),
  ADREMICMSRET             NUMERIC(18,4),
  PESO_UNIDADE             NUMERIC(18,4)  DEFAULT 0,  -- kg per unit
  CATEGORIA                VARCHAR(40),
  ATIVO                    CHAR(1)        DEFAULT 'S',
  FOTO                     BLOB SUB_TYPE TEXT,
  FOTO2                    BLOB SUB_TYPE TEXT,
  FOTO3                    BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_PRODUTOS PRIMARY KEY (CODIGO)
);

CREATE UNIQUE INDEX UX_PRODUTOS_COD_ALFA ON PRODUTOS (COD_ALFA);
CREATE INDEX IX_PRODUTOS_DESCRICAO ON PRODUTOS (DESCRICAO);
CREATE INDEX IX_PRODUTOS_CODIGOBARRAS ON PRODUTOS (CODIGOBARRAS);

/* Tax groups of a branch: settings for a sale to a final consumer inside the state. */
CREATE TABLE GRUPOS_TRIBUTACAO (
  CODIGO              INTEGER        NOT NULL,
  FILIAL              INTEGER        NOT NULL,
  DESCRICAO           VARCHAR(60)    NOT NULL,
  ORIG_MERC           VARCHAR(100),      -- e.g. 0 - Nacional, exceto as indicadas nos códigos 3 a 5
  ICMS_CFOP_S_INT_CF  INTEGER,
  ICMS_SIT_TRIB_CF    VARCHAR(60),       -- CST or CSOSN text: 00, 10B, 102, ...
  ICMS_ALIQ_INT       NUMERIC(18,4),     -- percent
  PREDBC_INT          NUMERIC(18,4),     -- base reduction, percent
  ICMS_MODAL_BC       VARCHAR(60),       -- first character: 0 to 3
  PIS_SIT_TRIB        VARCHAR(60),
  PIS_ALIQ            NUMERIC(18,4),
  COFINS_SIT_TRIB     VARCHAR(60),
  COFINS_ALIQ         NUMERIC(18,4),
  CBENEF              VARCHAR(10),
  CONSTRAINT PK_GRUPOS_TRIBUTACAO PRIMARY KEY (CODIGO, FILIAL)
);

/* Stock, prices, commission and tax group of a product in a branch. */
CREATE TABLE PRODS_ESTOQ_IMP_OUTR (
  PRODUTO           INTEGER        NOT NULL,
  FILIAL            INTEGER        NOT NULL,
  ATUAL             NUMERIC(18,4)  DEFAULT 0,    -- stock on hand
  QTDE_EM_CONSIG    NUMERIC(18,4)  DEFAULT 0,    -- stock held by customers in consignment
  ESTOQUE_MINIMO    NUMERIC(18,4)  DEFAULT 0,
  CONTROLA_ESTOQ    CHAR(1)        DEFAULT 'S',
  PRECO_CUSTO       NUMERIC(18,4)  DEFAULT 0,
  PRECO_VENDA       NUMERIC(18,4)  DEFAULT 0,
  COMISSAOVENDEDOR  NUMERIC(18,4)  DEFAULT 0,    -- seller’s commission on the product, percent
  GRUPO_TRIBUTACAO  INTEGER,
  CONSTRAINT PK_PRODS_ESTOQ_IMP_OUTR PRIMARY KEY (PRODUTO, FILIAL),
  CONSTRAINT FK_PRODS_ESTOQ_IMP_OUTR_PRODUTO FOREIGN KEY (PRODUTO) REFERENCES PRODUTOS (CODIGO)
);

/* Product prices of each sales price table. */
CREATE TABLE TABS_PRECOS_PROD_SERV_ITENS (
  TABELA   INTEGER        NOT NULL,
  FILIAL   INTEGER        NOT NULL,
  PRODUTO  INTEGER        NOT NULL,
  PRECO    NUMERIC(18,4)  NOT NULL,
  CONSTRAINT PK_TABS_PRECOS_PROD_SERV_ITENS PRIMARY KEY (TABELA, FILIAL, PRODUTO),
  CONSTRAINT FK_TABS_PRECOS_ITENS_TABELA FOREIGN KEY (TABELA, FILIAL) REFERENCES TABS_PRECOS_PROD_SERV (CODIGO, FILIAL),
  CONSTRAINT FK_TABS_PRECOS_ITENS_PRODUTO FOREIGN KEY (PRODUTO) REFERENCES PRODUTOS (CODIGO)
);

COMMIT;
