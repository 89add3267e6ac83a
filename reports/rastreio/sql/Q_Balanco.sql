-- Mass balance of each production order of key 23, whole: every quarter weighed in,
-- every box out, returned boxes apart.
select C.NUMERO as OP,
       NVL(E.PESO, 0) as PESO_ENTRADA,
       NVL(S.PESO_SAIDA, 0) as PESO_SAIDA,
       NVL(S.PESO_DEVOLVIDO, 0) as PESO_DEVOLVIDO,
       NVL(TP.DESCRICAO, '') as DESCRICAO,
       NVL(LP.DESCRICAO, '') as LINHA
  from VELTO.CLAUSULA_IN C
  join VELTO_PCP.TABELA_PCP TP on TP.ID_TABELA_PCP = C.NUMERO
  join VELTO_PCP.LINHA_PRODUCAO LP on LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
  left join (select OPE.ID_TABELA_PCP, SUM(PD.PESO) as PESO
               from VELTO_PCP.ORDEM_PRODUCAO OPE
               join VELTO_PEC.PESAGEM_DESOSSA PD on PD.ID_ORDEM_PRODUCAO = OPE.ID_ORDEM_PRODUCAO
              where OPE.ID_TABELA_PCP in (select CE.NUMERO from VELTO.CLAUSULA_IN CE where CE.CHAVE = 23)
              group by OPE.ID_TABELA_PCP) E on E.ID_TABELA_PCP = C.NUMERO
  left join (select L.ID_TABELA_PCP,
                    SUM(case when L.ID_ITEM_LOTE_DEVOLUCAO is null and NVL(L.ESPECIE_MOVIMENTO, '-') <> 'DEV'
                             then L.PESO else 0 end) as PESO_SAIDA,
                    SUM(case when L.ID_ITEM_LOTE_DEVOLUCAO is null and NVL(L.ESPECIE_MOVIMENTO, '-') <> 'DEV'
                             then 0 else L.PESO end) as PESO_DEVOLVIDO
               from VELTO_PCP.LOTE_ENTRADA L
              where L.ID_TABELA_PCP in (select CS.NUMERO from VELTO.CLAUSULA_IN CS where CS.CHAVE = 23)
              group by L.ID_TABELA_PCP) S on S.ID_TABELA_PCP = C.NUMERO
 where C.CHAVE = 23
   and LP.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP)
 order by C.NUMERO
