/* Demo data: cash accounts, price tables, CFOPs and tax groups of both branches.
   File encoding: Windows-1252. */

INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 1, FILIAL, 'Vendas à vista', 'Receita', 'N', 'S' FROM DIVERSOS;
INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 2, FILIAL, 'Recebimento de clientes', 'Receita', 'N', 'S' FROM DIVERSOS;
INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 3, FILIAL, 'Pagamento de Comissão de Vendedores', 'Despesa', 'N', 'S' FROM DIVERSOS;
INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 4, FILIAL, 'Serviços prestados', 'Receita', 'S', 'S' FROM DIVERSOS;
INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 5, FILIAL, 'Pagamento a fornecedores', 'Despesa', 'N', 'S' FROM DIVERSOS;
INSERT INTO HISTORICOS (CODIGO, FILIAL, DESCRICAO, DEB_CRED, PADRAO_OS, ATIVO)
  SELECT 6, FILIAL, 'Energia elétrica e água', 'Despesa', 'N', 'S' FROM DIVERSOS;

INSERT INTO TABS_PRECOS_PROD_SERV (CODIGO, FILIAL, DESCRICAO, TABPADRAO, ATIVO, CONCEDE_DESC_ATACADO)
  SELECT 1, FILIAL, 'Tabela Varejo', 'S', 'S', 'N' FROM DIVERSOS;
INSERT INTO TABS_PRECOS_PROD_SERV (CODIGO, FILIAL, DESCRICAO, TABPADRAO, ATIVO, CONCEDE_DESC_ATACADO)
  SELECT 2, FILIAL, 'Tabela Atacado', 'N', 'S', 'S' FROM DIVERSOS;
INSERT INTO TABS_PRECOS_PROD_SERV (CODIGO, FILIAL, DESCRICAO, TABPADRAO, ATIVO, CONCEDE_DESC_ATACADO)
  SELECT 3, FILIAL, 'Promoção de Natal (encerrada)', 'N', 'N', 'N' FROM DIVERSOS;

INSERT INTO CFOP (CODIGO, NAT_OP, DESCRICAO) VALUES (5101, 'Venda de produção do estabelecimento', 'Venda de produção do estabelecimento');
INSERT INTO CFOP (CODIGO, NAT_OP, DESCRICAO) VALUES (5102, 'Venda de mercadoria', 'Venda de mercadoria adquirida ou recebida de terceiros');
INSERT INTO CFOP (CODIGO, NAT_OP, DESCRICAO) VALUES (5405, 'Venda de mercadoria com ST', 'Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído');
INSERT INTO CFOP (CODIGO, NAT_OP, DESCRICAO) VALUES (5933, 'Prestação de serviço', 'Prestação de serviço tributado pelo ISSQN');
INSERT INTO CFOP (CODIGO, NAT_OP, DESCRICAO) VALUES (6102, 'Venda de mercadoria', 'Venda de mercadoria adquirida ou recebida de terceiros (fora do estado)');

/* Tax groups: 1 and 2 for the Simples Nacional regime of the demo company, 3 for a branch
   in the normal regime (ICMS 18 %). */
INSERT INTO GRUPOS_TRIBUTACAO (CODIGO, FILIAL, DESCRICAO, ORIG_MERC, ICMS_CFOP_S_INT_CF, ICMS_SIT_TRIB_CF, ICMS_ALIQ_INT,
  PREDBC_INT, ICMS_MODAL_BC, PIS_SIT_TRIB, PIS_ALIQ, COFINS_SIT_TRIB, COFINS_ALIQ, CBENEF)
  SELECT 1, FILIAL, 'Simples Nacional - tributada sem crédito', '0 - Nacional, exceto as indicadas nos códigos 3 a 5', 5102, '102', 0,
    0, '3 - Valor da operação', '49', 0, '49', 0, '' FROM DIVERSOS;
INSERT INTO GRUPOS_TRIBUTACAO (CODIGO, FILIAL, DESCRICAO, ORIG_MERC, ICMS_CFOP_S_INT_CF, ICMS_SIT_TRIB_CF, ICMS_ALIQ_INT,
  PREDBC_INT, ICMS_MODAL_BC, PIS_SIT_TRIB, PIS_ALIQ, COFINS_SIT_TRIB, COFINS_ALIQ, CBENEF)
  SELECT 2, FILIAL, 'Simples Nacional - ICMS cobrado por substituição', '0 - Nacional, exceto as indicadas nos códigos 3 a 5', 5405, '500', 0,
    0, '3 - Valor da operação', '49', 0, '49', 0, '' FROM DIVERSOS;
INSERT INTO GRUPOS_TRIBUTACAO (CODIGO, FILIAL, DESCRICAO, ORIG_MERC, ICMS_CFOP_S_INT_CF, ICMS_SIT_TRIB_CF, ICMS_ALIQ_INT,
  PREDBC_INT, ICMS_MODAL_BC, PIS_SIT_TRIB, PIS_ALIQ, COFINS_SIT_TRIB, COFINS_ALIQ, CBENEF)
  SELECT 3, FILIAL, 'Regime normal - ICMS 18%', '0 - Nacional, exceto as indicadas nos códigos 3 a 5', 5102, '00', 18,
    0, '3 - Valor da operação', '01', 1.65, '01', 7.6, '' FROM DIVERSOS;

COMMIT;
