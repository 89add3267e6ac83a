-- Deboning weighings with the animals that reached them. Forward (SENTIDO 1) starts
-- from the animals of keys 21 (slaughter records) and 22 (traced reception items);
-- backward (SENTIDO 2) from the production orders of key 23, up to the day in DATA.
-- An animal reaches a weighing three ways: the weighing names its carcass (VIA 1), a
-- quartering row of the weighed lot names it (VIA 2), the lot was received traced (VIA 3).
-- Backward, a weighing no way links to an animal is kept with VIA 0; SENTIDO 3 gives
-- those weighings only, to count them before the rows. Only orders of companies the
-- user may use.
select TP.ID_TABELA_PCP as OP,
       PD.ID_PESAGEM_DESOSSA,
       PD.DATA_MOVIMENTO,
       TRUNC(PD.DATA_MOVIMENTO) as DIA_PESAGEM,
       PD.PESO,
       P.DESCRICAO as PRODUTO,
       X.VIA,
       X.ID_REGISTRO_ABATE,
       X.ID_RECEPCAO_ITEM_RASTREADO,
       COALESCE(D.NUMERO_DIA, R.NUMERO_BRINCO, RR.DIA) as IDENTIFICACAO,
       R.ID_LOTE_ABATE as LOTE_ABATE,
       NVL(R.SEQUENCIA_ABATE, RR.SEQUENCIA_ABATE) as SEQUENCIA_ABATE,
       DECODE(X.BANDA, 1, 'A', 2, 'B', '') as BANDA,
       NVL(R.DATA_ABATE, RR.DATA_ABATE) as DATA_ABATE,
       COALESCE(IP.SIF, RR.SIF, ER.SIF) as SIF,
       NVL(DA.SIGLA, '') as QUALIFICACAO,
       NVL(CM.DESCRICAO, '') as CAMARA,
       NVL(RP.NOTA_FISCAL, '') as RECEPCAO
  from (select PD1.ID_PESAGEM_DESOSSA, PD1.ID_REGISTRO_ABATE, 0 as ID_RECEPCAO_ITEM_RASTREADO, PD1.BANDA, 1 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PEC.PESAGEM_DESOSSA PD1 on PD1.ID_REGISTRO_ABATE = C.NUMERO
         where :SENTIDO = 1
           and C.CHAVE = 21
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP1
                         join VELTO_PCP.TABELA_PCP TPP1 on TPP1.ID_TABELA_PCP = OPP1.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP1 on LPP1.ID_LINHA_PRODUCAO = TPP1.ID_LINHA_PRODUCAO
                        where OPP1.ID_ORDEM_PRODUCAO = PD1.ID_ORDEM_PRODUCAO
                          and LPP1.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
        union all
        select distinct PD2.ID_PESAGEM_DESOSSA, Q2.ID_REGISTRO_ABATE, 0 as ID_RECEPCAO_ITEM_RASTREADO, Q2.BANDA, 2 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PCP.QUARTEIO Q2 on Q2.ID_REGISTRO_ABATE = C.NUMERO
          join VELTO_PEC.PESAGEM_DESOSSA PD2 on PD2.ID_LOTE_ENTRADA = Q2.ID_LOTE_ENTRADA
         where :SENTIDO = 1
           and C.CHAVE = 21
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP2
                         join VELTO_PCP.TABELA_PCP TPP2 on TPP2.ID_TABELA_PCP = OPP2.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP2 on LPP2.ID_LINHA_PRODUCAO = TPP2.ID_LINHA_PRODUCAO
                        where OPP2.ID_ORDEM_PRODUCAO = PD2.ID_ORDEM_PRODUCAO
                          and LPP2.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
           and NVL(PD2.ID_REGISTRO_ABATE, 0) <> Q2.ID_REGISTRO_ABATE
        union all
        select PD3.ID_PESAGEM_DESOSSA, 0 as ID_REGISTRO_ABATE, IP3.ID_RECEPCAO_ITEM_RASTREADO, 0 as BANDA, 3 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_VEN.ITEM_RECEPCAO_PRODUTO IP3 on IP3.ID_RECEPCAO_ITEM_RASTREADO = C.NUMERO
          join VELTO_PCP.LOTE_ENTRADA L3 on L3.ID_ITEM_RECEPCAO_PRODUTO = IP3.ID_ITEM_RECEPCAO_PRODUTO
          join VELTO_PEC.PESAGEM_DESOSSA PD3 on PD3.ID_LOTE_ENTRADA = L3.ID_LOTE_ENTRADA
         where :SENTIDO = 1
           and C.CHAVE = 22
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP3
                         join VELTO_PCP.TABELA_PCP TPP3 on TPP3.ID_TABELA_PCP = OPP3.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP3 on LPP3.ID_LINHA_PRODUCAO = TPP3.ID_LINHA_PRODUCAO
                        where OPP3.ID_ORDEM_PRODUCAO = PD3.ID_ORDEM_PRODUCAO
                          and LPP3.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
        union all
        select PD4.ID_PESAGEM_DESOSSA, PD4.ID_REGISTRO_ABATE, 0 as ID_RECEPCAO_ITEM_RASTREADO, PD4.BANDA, 1 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PCP.ORDEM_PRODUCAO OP4 on OP4.ID_TABELA_PCP = C.NUMERO
          join VELTO_PEC.PESAGEM_DESOSSA PD4 on PD4.ID_ORDEM_PRODUCAO = OP4.ID_ORDEM_PRODUCAO
         where :SENTIDO = 2
           and C.CHAVE = 23
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP4
                         join VELTO_PCP.TABELA_PCP TPP4 on TPP4.ID_TABELA_PCP = OPP4.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP4 on LPP4.ID_LINHA_PRODUCAO = TPP4.ID_LINHA_PRODUCAO
                        where OPP4.ID_ORDEM_PRODUCAO = PD4.ID_ORDEM_PRODUCAO
                          and LPP4.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
           and (C.DATA is null or PD4.DATA_MOVIMENTO < C.DATA + 1)
           and PD4.ID_REGISTRO_ABATE is not null
        union all
        select distinct PD5.ID_PESAGEM_DESOSSA, Q5.ID_REGISTRO_ABATE, 0 as ID_RECEPCAO_ITEM_RASTREADO, Q5.BANDA, 2 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PCP.ORDEM_PRODUCAO OP5 on OP5.ID_TABELA_PCP = C.NUMERO
          join VELTO_PEC.PESAGEM_DESOSSA PD5 on PD5.ID_ORDEM_PRODUCAO = OP5.ID_ORDEM_PRODUCAO
          join VELTO_PCP.QUARTEIO Q5 on Q5.ID_LOTE_ENTRADA = PD5.ID_LOTE_ENTRADA
         where :SENTIDO = 2
           and C.CHAVE = 23
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP5
                         join VELTO_PCP.TABELA_PCP TPP5 on TPP5.ID_TABELA_PCP = OPP5.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP5 on LPP5.ID_LINHA_PRODUCAO = TPP5.ID_LINHA_PRODUCAO
                        where OPP5.ID_ORDEM_PRODUCAO = PD5.ID_ORDEM_PRODUCAO
                          and LPP5.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
           and (C.DATA is null or PD5.DATA_MOVIMENTO < C.DATA + 1)
           and Q5.ID_REGISTRO_ABATE is not null
           and NVL(PD5.ID_REGISTRO_ABATE, 0) <> Q5.ID_REGISTRO_ABATE
        union all
        select PD6.ID_PESAGEM_DESOSSA, 0 as ID_REGISTRO_ABATE, IP6.ID_RECEPCAO_ITEM_RASTREADO, 0 as BANDA, 3 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PCP.ORDEM_PRODUCAO OP6 on OP6.ID_TABELA_PCP = C.NUMERO
          join VELTO_PEC.PESAGEM_DESOSSA PD6 on PD6.ID_ORDEM_PRODUCAO = OP6.ID_ORDEM_PRODUCAO
          join VELTO_PCP.LOTE_ENTRADA L6 on L6.ID_LOTE_ENTRADA = PD6.ID_LOTE_ENTRADA
          join VELTO_VEN.ITEM_RECEPCAO_PRODUTO IP6 on IP6.ID_ITEM_RECEPCAO_PRODUTO = L6.ID_ITEM_RECEPCAO_PRODUTO
         where :SENTIDO = 2
           and C.CHAVE = 23
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP6
                         join VELTO_PCP.TABELA_PCP TPP6 on TPP6.ID_TABELA_PCP = OPP6.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP6 on LPP6.ID_LINHA_PRODUCAO = TPP6.ID_LINHA_PRODUCAO
                        where OPP6.ID_ORDEM_PRODUCAO = PD6.ID_ORDEM_PRODUCAO
                          and LPP6.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
           and (C.DATA is null or PD6.DATA_MOVIMENTO < C.DATA + 1)
        union all
        select PD7.ID_PESAGEM_DESOSSA, 0 as ID_REGISTRO_ABATE, 0 as ID_RECEPCAO_ITEM_RASTREADO, 0 as BANDA, 0 as VIA
          from VELTO.CLAUSULA_IN C
          join VELTO_PCP.ORDEM_PRODUCAO OP7 on OP7.ID_TABELA_PCP = C.NUMERO
          join VELTO_PEC.PESAGEM_DESOSSA PD7 on PD7.ID_ORDEM_PRODUCAO = OP7.ID_ORDEM_PRODUCAO
          join VELTO_PCP.LOTE_ENTRADA L7 on L7.ID_LOTE_ENTRADA = PD7.ID_LOTE_ENTRADA
         where :SENTIDO in (2, 3)
           and C.CHAVE = 23
           and exists (select 1
                         from VELTO_PCP.ORDEM_PRODUCAO OPP7
                         join VELTO_PCP.TABELA_PCP TPP7 on TPP7.ID_TABELA_PCP = OPP7.ID_TABELA_PCP
                         join VELTO_PCP.LINHA_PRODUCAO LPP7 on LPP7.ID_LINHA_PRODUCAO = TPP7.ID_LINHA_PRODUCAO
                        where OPP7.ID_ORDEM_PRODUCAO = PD7.ID_ORDEM_PRODUCAO
                          and LPP7.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP))
           and (C.DATA is null or PD7.DATA_MOVIMENTO < C.DATA + 1)
           and PD7.ID_REGISTRO_ABATE is null
           and L7.ID_ITEM_RECEPCAO_PRODUTO is null
           and not exists (select 1
                             from VELTO_PCP.QUARTEIO Q7
                            where Q7.ID_LOTE_ENTRADA = PD7.ID_LOTE_ENTRADA
                              and Q7.ID_REGISTRO_ABATE is not null)) X
  join VELTO_PEC.PESAGEM_DESOSSA PD on PD.ID_PESAGEM_DESOSSA = X.ID_PESAGEM_DESOSSA
  join VELTO_PCP.ORDEM_PRODUCAO OP on OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  join VELTO_PCP.TABELA_PCP TP on TP.ID_TABELA_PCP = OP.ID_TABELA_PCP
  join VELTO_PCP.LINHA_PRODUCAO LP on LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
  join VELTO_VEN.PRODUTO P on P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
  left join VELTO_PCP.LOTE_ENTRADA LE on LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA
  left join VELTO_PEC.REGISTRO_ABATE R on R.ID_REGISTRO_ABATE = X.ID_REGISTRO_ABATE
  left join VELTO_FIS.EMPRESA ER on ER.CODIGO_EMPRESA = R.CODIGO_EMPRESA
  left join VELTO_PEC.DIA D on D.ID_DIA = R.ID_DIA
  left join VELTO_PEC.LOTE_ABATE LA on LA.ID_LOTE_ABATE = R.ID_LOTE_ABATE
  left join VELTO_PCP.RECEPCAO_ITEM_RASTREADO RR on RR.ID_RECEPCAO_ITEM_RASTREADO = X.ID_RECEPCAO_ITEM_RASTREADO
  left join VELTO_VEN.ITEM_RECEPCAO_PRODUTO IP on IP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
  left join VELTO_VEN.RECEPCAO_PRODUTO RP on RP.ID_RECEPCAO_PRODUTO = RR.ID_RECEPCAO_PRODUTO
  left join VELTO_PEC.DESTINO_ABATE DA
    on DA.ID_DESTINO_ABATE = COALESCE(LE.PROCEDENCIA,
                                      case when X.BANDA = 2 then R.PROCEDENCIA_FINAL_B end,
                                      R.PROCEDENCIA_FINAL,
                                      LA.ID_DESTINO_ABATE,
                                      RP.ID_DESTINO_ABATE)
  left join VELTO_MAT.ENDERECO_ALMOXARIFADO EA
    on EA.ID_ENDERECO_ALMOXARIFADO = NVL(PD.ID_ENDERECO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO)
  left join VELTO_MAT.CAMARA CM on CM.ID_CAMARA = EA.ID_CAMARA
 where (:BANDA = 0 or X.BANDA = :BANDA)
   and (:ID_LINHA_PRODUCAO = 0 or TP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)
 order by TP.ID_TABELA_PCP, PD.DATA_MOVIMENTO, PD.ID_PESAGEM_DESOSSA, X.VIA, X.ID_REGISTRO_ABATE,
          X.ID_RECEPCAO_ITEM_RASTREADO
