/* Branches and their settings. DIVERSOS holds one row per branch (FILIAL) and is the branch
   table of the system: every FILIAL column of the other tables is a code of this table.
   File encoding: Windows-1252. */

CREATE TABLE DIVERSOS (
  FILIAL                        INTEGER      NOT NULL,
  NOME                          VARCHAR(60)  NOT NULL,
  FANTASIA                      VARCHAR(60),
  NOME_CURTO                    VARCHAR(20),
  CNPJ                          VARCHAR(14),             -- digits only
  CPF                           VARCHAR(11),             -- digits only (branch run by a person)
  IE                            VARCHAR(18),
  INSCRMUN                      VARCHAR(18),
  CNAE                          VARCHAR(10),
  ENDERECO                      VARCHAR(60),
  NUMERO_RUA                    VARCHAR(60),
  COMPLEMENTO_ENDER             VARCHAR(60),
  BAIRRO                        VARCHAR(60),
  CIDADE                        VARCHAR(60),
  UF                            VARCHAR(2),
  COD_MUN_IBGE                  INTEGER,
  CEP                           VARCHAR(10),
  FONE                          VARCHAR(14),
  FAX                           VARCHAR(14),
  EMAIL                         VARCHAR(60),
  SITE                          VARCHAR(60),
  NUM_CAS_DEC_MOEDA             SMALLINT     DEFAULT 2 NOT NULL,
  NUM_CAS_DEC_PRODS             SMALLINT     DEFAULT 2 NOT NULL,
  DIAS_PARCELAM                 VARCHAR(30),             -- e.g. 30/60/90
  VENDA_N_2X_MESMO_ITEM         CHAR(1)      DEFAULT 'N',
  AVIS_VEND_ALEM_EST            SMALLINT     DEFAULT 0,  -- 0 sell freely, 1 warn, 2 refuse beyond stock
  VENDA_PRAZO_SEMCPF            CHAR(1)      DEFAULT 'N',
  AO_INIC_VENDAS_UTIL_VENDEDOR  VARCHAR(60),             -- first character: 1 operator’s seller, 2 customer’s seller
  VEND_BALC_CLI                 INTEGER      DEFAULT 0,  -- default counter customer
  VEND_BALC_HIST                INTEGER      DEFAULT 0,  -- cash account of counter sales (HISTORICOS)
  DIAS_PREVENDA_ABERTA          INTEGER      DEFAULT 0,
  TIPOCOMISSAOVENDEDOR          SMALLINT     DEFAULT 0,  -- 1 seller’s rates, 2 product’s rate, other none
  CONTROLA_LIM_CRED_CLI         CHAR(1)      DEFAULT 'N',
  BLOQ_AUT_CLI_INADIMPL         CHAR(1)      DEFAULT 'N',
  CADS_PRODS_MAIUSC_AUTO        CHAR(1)      DEFAULT 'N',
  CADS_PRODS_TUDOMAIUSC         CHAR(1)      DEFAULT 'N',
  IMPRIMIR_NO_TICK_NORMAL       VARCHAR(30),
  MSG_TICKET                    VARCHAR(250),
  CONSTRAINT PK_DIVERSOS PRIMARY KEY (FILIAL)
);

CREATE INDEX IX_DIVERSOS_CNPJ ON DIVERSOS (CNPJ);
CREATE INDEX IX_DIVERSOS_CPF ON DIVERSOS (CPF);

/* Settings of the whole database (one row). */
CREATE TABLE DADOS_GERAIS (
  ID              INTEGER     DEFAULT 1 NOT NULL,
  VERSAO          VARCHAR(20),
  SUB_VERSAO_MOB  VARCHAR(20),               -- version the mobile app must report at login
  PODE_MULTI_BD   CHAR(1)     DEFAULT 'N',
  CONSTRAINT PK_DADOS_GERAIS PRIMARY KEY (ID),
  CONSTRAINT CK_DADOS_GERAIS_UNICA CHECK (ID = 1)
);

/* Fiscal settings of a branch (NFC-e, certificate, DANFE layout). */
CREATE TABLE DADOS_FISCAIS (
  FILIAL                 INTEGER      NOT NULL,
  ENQ_SIT_TRIB           VARCHAR(60),
  NFCE_AMBIENTE          SMALLINT     DEFAULT 2,   -- 1 production, 2 homologation
  SERIE_NFCE             VARCHAR(3),
  NFCE_ENVIA_PIS_COFINS  CHAR(1)      DEFAULT 'N',
  NFCE_COM_ENDER         CHAR(1)      DEFAULT 'N',
  ID_TOKEN               VARCHAR(6),               -- CSC identifier
  COD_TOKEN              VARCHAR(36),              -- CSC
  CERT_DADOSPFX          BLOB SUB_TYPE 0,          -- PFX file of an A1 certificate
  CERT_SSLLIB            VARCHAR(10),              -- WinCrypt or OpenSSL
  CERT_SENHA             VARCHAR(100),             -- Base64 of the UTF-8 password
  NFE_LOGO_EMCIMA        CHAR(1)      DEFAULT 'N',
  NFE_PRODS_ZEBRADOS     CHAR(1)      DEFAULT 'N',
  NFE_EXP_LOGO           CHAR(1)      DEFAULT 'N',
  NFE_LARG_COD           INTEGER,
  CONSTRAINT PK_DADOS_FISCAIS PRIMARY KEY (FILIAL),
  CONSTRAINT FK_DADOS_FISCAIS_FILIAL FOREIGN KEY (FILIAL) REFERENCES DIVERSOS (FILIAL)
);

/* Other per-branch data: XML storage account, consumer notice, logos. */
CREATE TABLE OUTROS_DADOS (
  FILIAL         INTEGER       NOT NULL,
  UP_XML_SERVER  VARCHAR(20),               -- Sieg or empty
  UP_XML_ID      VARCHAR(100),
  UP_XML_TOKEN   VARCHAR(250),
  DADOS_PROCON   VARCHAR(500),
  LOGONFCE       BLOB SUB_TYPE TEXT,        -- kind digit (1 BMP, 2 JPEG, 3 PNG) + hex of the file
  LOGONFE        BLOB SUB_TYPE TEXT,        -- Base64 of the picture file
  LOGOREL        BLOB SUB_TYPE TEXT,        -- Base64 of the picture file
  LOGOREL_EXP    BLOB SUB_TYPE TEXT,        -- Base64 of the picture file (wide logo)
  CONSTRAINT PK_OUTROS_DADOS PRIMARY KEY (FILIAL),
  CONSTRAINT FK_OUTROS_DADOS_FILIAL FOREIGN KEY (FILIAL) REFERENCES DIVERSOS (FILIAL)
);

/* The branch’s accountant. */
CREATE TABLE CONTABILISTA (
  FILIAL  INTEGER       NOT NULL,
  NOME    VARCHAR(60),
  CPF     VARCHAR(11),
  CNPJ    VARCHAR(14),
  CRC     VARCHAR(20),
  EMAIL   VARCHAR(60),
  FONE    VARCHAR(14),
  PASS    VARCHAR(100),                     -- same form as USUARIOS.PASS
  CONSTRAINT PK_CONTABILISTA PRIMARY KEY (FILIAL),
  CONSTRAINT FK_CONTABILISTA_FILIAL FOREIGN KEY (FILIAL) REFERENCES DIVERSOS (FILIAL)
);

COMMIT;
