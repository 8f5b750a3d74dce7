/* Employees (sellers), operators, customers and suppliers.
   File encoding: Windows-1252. */

/* Employees of a branch, sellers are employees. */
CREATE TABLE FUNCIONARIOS (
  CODIGO                  INTEGER       NOT NULL,
  FILIAL                  INTEGER       NOT NULL,
  NOME                    VARCHAR(60)   NOT NULL,
  APELIDO                 VARCHAR(20),
  CPF                     VARCHAR(11),
  FONE                    VARCHAR(14),
  EMAIL                   VARCHAR(60),
  ATIVO                   CHAR(1)       DEFAULT 'S',
  EH_VENDEDOR             CHAR(1)       DEFAULT 'S',
  RECEBE_COMISS_VENDEDOR  CHAR(1)       DEFAULT 'N',
  COMISSAOVISTA           NUMERIC(18,4) DEFAULT 0,   -- percent on money received on the spot
  COMISSAOPRAZO           NUMERIC(18,4) DEFAULT 0,   -- percent on money on term
  CONSTRAINT PK_FUNCIONARIOS PRIMARY KEY (CODIGO, FILIAL)
);

/* Operators (users of the ERP and of its apps), per branch. PASS holds the Base64 form of the
   text the apps send as password, which is itself the Base64 of the password’s UTF-8 bytes. */
CREATE TABLE USUARIOS (
  CODIGO                     VARCHAR(10)   NOT NULL,
  FILIAL                     INTEGER       NOT NULL,
  NOME                       VARCHAR(60)   NOT NULL,
  PASS                       VARCHAR(100),
  ATIVO                      CHAR(1)       DEFAULT 'S' NOT NULL,
  VENDEDOR_VINC              INTEGER       DEFAULT 0,  -- linked seller (FUNCIONARIOS.CODIGO)
  SUPEROPERADOR              CHAR(1)       DEFAULT 'N',
  CADPROD                    CHAR(1)       DEFAULT 'N',
  CADCLIENTES                CHAR(1)       DEFAULT 'N',
  VENDAS                     CHAR(1)       DEFAULT 'N',
  ORCAMENTOS                 CHAR(1)       DEFAULT 'N',
  SERVICOS                   CHAR(1)       DEFAULT 'N',
  COMANDA_INCLITEMABRIRMESA  CHAR(1)       DEFAULT 'N',
  LIMITE_PERC_DESC_VENDA     NUMERIC(18,4) DEFAULT 0,
  REL_FINANCEIRO             CHAR(1)       DEFAULT 'N',
  AJUSTEESTOQUE              CHAR(1)       DEFAULT 'N',
  PODE_EXP_TABS_QORMMOB      CHAR(1)       DEFAULT 'N',
  PODE_ALT_PREC_NA_VEN_ORC   CHAR(1)       DEFAULT 'N',
  CONSUL_PREC_COMPRA         CHAR(1)       DEFAULT 'N',
  CONSTRAINT PK_USUARIOS PRIMARY KEY (CODIGO, FILIAL)
);

/* Customer classes. */
CREATE TABLE CLASSE_CLIENTES (
  CODIGO     INTEGER      NOT NULL,
  FILIAL     INTEGER,
  DESCRICAO  VARCHAR(60)  NOT NULL,
  PADRAO     CHAR(1)      DEFAULT 'N',
  ATIVO      CHAR(1)      DEFAULT 'S',
  CONSTRAINT PK_CLASSE_CLIENTES PRIMARY KEY (CODIGO)
);

/* Customers, numbered across all branches (per-branch data is in CLIENTES_PRIVATE, the table
   must not get a FILIAL column: the NFC-e queries join it and name FILIAL unqualified).
   Photos: kind digit (1 BMP, 2 JPEG, 3 PNG) followed by the upper-case hex of the file. */
CREATE TABLE CLIENTES (
  CODIGO                       INTEGER        NOT NULL,
  COD_ALFA                     VARCHAR(20),
  NOME                         VARCHAR(60)    NOT NULL,
  FANTASIA                     VARCHAR(60),
  TIPO                         VARCHAR(30)    DEFAULT '1 - Consumidor Final',
  TIPOPESSOA                   VARCHAR(10)    DEFAULT 'Física',
  CPF                          VARCHAR(11),
  CNPJ                         VARCHAR(14),
  RG                           VARCHAR(25),
  IE                           VARCHAR(18),
  INDICADOR_IE                 VARCHAR(60),
  INSCRMUN                     VARCHAR(18),
  NASCIMENTO                   DATE,
  ESTADOCIVIL                  VARCHAR(12),
  FONE1                        VARCHAR(14),
  CELULAR                      VARCHAR(14),
  FAX                          VARCHAR(14),
  CONTATO                      VARCHAR(20),
  EMAIL                        VARCHAR(60),
  CEP                          VARCHAR(10),
  ENDERECO                     VARCHAR(60),
  NUMERO_RUA                   VARCHAR(60),
  COMPLEMENTO_ENDER            VARCHAR(60),
  BAIRRO                       VARCHAR(60),
  CIDADE                       VARCHAR(60),
  UF                           VARCHAR(2),
  COD_MUN_IBGE                 INTEGER,
  COD_PAIS                     INTEGER        DEFAULT 1058,
  PROXIMO                      VARCHAR(80),
  FILIACAO1                    VARCHAR(40),
  FILIACAO2                    VARCHAR(40),
  CONJUGE                      VARCHAR(40),
  COMENTARIOS                  VARCHAR(250),
  DATACADASTRO                 DATE,
  SEPROCADO                    VARCHAR(3)     DEFAULT 'Não',
  ATIVO                        CHAR(1)        DEFAULT 'S',
  BLOQUEADO_PARA_VENDAS_PRAZO  VARCHAR(3)     DEFAULT 'Não',
  LIM_CRED                     NUMERIC(18,4),
  CLASSE                       INTEGER,
  FOTO                         BLOB SUB_TYPE TEXT,
  FOTO2                        BLOB SUB_TYPE TEXT,
  FOTO3                        BLOB SUB_TYPE TEXT,
  CONSTRAINT PK_CLIENTES PRIMARY KEY (CODIGO)
);

CREATE INDEX IX_CLIENTES_NOME ON CLIENTES (NOME);
CREATE INDEX IX_CLIENTES_CPF ON CLIENTES (CPF);
CREATE INDEX IX_CLIENTES_CNPJ ON CLIENTES (CNPJ);
CREATE INDEX IX_CLIENTES_COD_ALFA ON CLIENTES (COD_ALFA);

/* Customer data kept per branch. */
CREATE TABLE CLIENTES_PRIVATE (
  CLIENTE        INTEGER        NOT NULL,
  FILIAL         INTEGER        NOT NULL,
  VENDEDOR_VINC  INTEGER        DEFAULT 0,
  OBSERVACAO     VARCHAR(250),
  CONSTRAINT PK_CLIENTES_PRIVATE PRIMARY KEY (CLIENTE, FILIAL),
  CONSTRAINT FK_CLIENTES_PRIVATE_CLIENTE FOREIGN KEY (CLIENTE) REFERENCES CLIENTES (CODIGO)
);

/* Suppliers. */
CREATE TABLE FORNECEDORES (
  CODIGO        INTEGER       NOT NULL,
  NOME          VARCHAR(60)   NOT NULL,
  FANTASIA      VARCHAR(60),
  TIPOPESSOA    VARCHAR(10)   DEFAULT 'Jurídica',
  CPF           VARCHAR(11),
  CNPJ          VARCHAR(14),
  IE            VARCHAR(18),
  FONE1         VARCHAR(14),
  EMAIL         VARCHAR(60),
  CEP           VARCHAR(10),
  ENDERECO      VARCHAR(60),
  NUMERO_RUA    VARCHAR(60),
  BAIRRO        VARCHAR(60),
  CIDADE        VARCHAR(60),
  UF            VARCHAR(2),
  ATIVO         CHAR(1)       DEFAULT 'S',
  CONSTRAINT PK_FORNECEDORES PRIMARY KEY (CODIGO)
);

/* Countries, by the code of the electronic invoices (1058 Brasil). */
CREATE TABLE PAISES (
  CODIGO  INTEGER      NOT NULL,
  NOME    VARCHAR(60)  NOT NULL,
  CONSTRAINT PK_PAISES PRIMARY KEY (CODIGO)
);

COMMIT;
