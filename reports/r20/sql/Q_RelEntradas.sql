with TR as (select distinct NVL(IP.SIF, RR.SIF) as SIF,
                            LE.ID_LOTE_ENTRADA,
                            E.CIDADE,
                            E.UF,
                            DA.ID_DESTINO_ABATE,
                            DA.DESCRICAO,
                            DA.CLASSIFICADO_ABATE,
                            DA.CLASSIFICACAO_RASTREABILIDADE,
                            LE.DATA_ABATE
              from VELTO_PEC.DESTINO_ABATE DA
              join VELTO_VEN.RECEPCAO_PRODUTO RP on DA.ID_DESTINO_ABATE = RP.ID_DESTINO_ABATE
              join VELTO_PCP.RECEPCAO_ITEM_RASTREADO RR on RR.ID_RECEPCAO_PRODUTO = RP.ID_RECEPCAO_PRODUTO
              join VELTO_VEN.ITEM_RECEPCAO_PRODUTO IP on RR.ID_RECEPCAO_ITEM_RASTREADO = IP.ID_RECEPCAO_ITEM_RASTREADO
              join VELTO_PCP.LOTE_ENTRADA LE on IP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
              left join VELTO_FIS.EMPRESA E on E.SIF = RR.SIF
             -- only the lots weighed into this OP: the same rows reach the branches, fewer to match
             where LE.ID_LOTE_ENTRADA in (select PDT.ID_LOTE_ENTRADA
                                            from VELTO_PEC.PESAGEM_DESOSSA PDT
                                            join VELTO_PCP.ORDEM_PRODUCAO OPT
                                              on OPT.ID_ORDEM_PRODUCAO = PDT.ID_ORDEM_PRODUCAO
                                           where OPT.ID_TABELA_PCP = :ID_TABELA_PCP))
select /*PRG #7867*/ X.DESCRICAO,
       X.OP,
       X.RASTREABILIDADE,
       X.DATA_ABATE,
       X.DATA_PRODUCAO,
       X.CERTIFICADO_SANITARIO,
       COUNT(*) as TOTAL,
       SUM(X.PESO) as PESO,
       X.SIF
  from (select distinct 1 as ORDEM,
               COALESCE(TR.SIF, LE.CODIGO_SIF, EMP.SIF) as SIF,
               F.REFERENCIA_RASTREABILIDADE,
               CAST(:DATA_PRODUCAO AS DATE) as DATA_PRODUCAO,
               case
                 when Q.ID_LOTE_ENTRADA is null or F.REFERENCIA_RASTREABILIDADE is null
                 then P.CODIGO_PRODUTO || ' - ' || NVL(P.DESCRICAO, '')
                 else DECODE(F.REFERENCIA_RASTREABILIDADE, 1, 'TRASEIRO', 2, 'PONTA DE AGULHA', 3, 'DIANTEIRO')
               end as DESCRICAO,
               R.SEQUENCIA_ABATE,
               COALESCE(R.DATA_ABATE, TR.DATA_ABATE, LE.DATA_ABATE) as DATA_ABATE,
               TRUNC(PD.DATA_MOVIMENTO) as DATA_MOVIMENTO,
               PRC.DESCRICAO as PROCEDENCIA,
               NVL(PD.PESO, 0) as PESO,
               PD.ID_PESAGEM_DESOSSA,
               TP.ID_TABELA_PCP as OP,
               OP.NUMERO_CERTIFICADO as CERTIFICADO_SANITARIO,
               VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(LP.CODIGO_EMPRESA,
                                                                     COALESCE(OP.SIF, LP.SIF, EMP.SIF),
                                                                     COALESCE(R.DATA_ABATE, TR.DATA_ABATE, LE.DATA_ABATE))
                 as RASTREABILIDADE
          from VELTO_PEC.PESAGEM_DESOSSA PD
          join VELTO_PCP.ORDEM_PRODUCAO OP on PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
          join VELTO_PCP.TABELA_PCP TP on OP.ID_TABELA_PCP = TP.ID_TABELA_PCP
          join VELTO_PCP.LINHA_PRODUCAO LP on TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
          join VELTO_FIS.EMPRESA EMP on LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
          join VELTO_PCP.PROCEDENCIA PRC on OP.ID_PROCEDENCIA = PRC.ID_PROCEDENCIA
          join VELTO_PCP.LOTE_ENTRADA LE on PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA
          left join VELTO_PCP.QUARTEIO Q on LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA
          left join TR on Q.ID_LOTE_ENTRADA = TR.ID_LOTE_ENTRADA
          join VELTO_VEN.PRODUTO P on PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
          join VELTO_MAT.MATERIAL M on P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
          left join VELTO_PCP.FAMILIA F on TP.ID_FAMILIA = F.ID_FAMILIA
          left join VELTO_PEC.REGISTRO_ABATE R on PD.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
         where TP.ID_TABELA_PCP = :ID_TABELA_PCP
           and (:CODIGO_PRODUTO = 0 or P.CODIGO_PRODUTO = :CODIGO_PRODUTO)
           and (:ID_LINHA_PRODUCAO = 0 or LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)
           and LP.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP)
           and not exists (select 1 from VELTO.CLAUSULA_IN C4 where C4.CHAVE = 4 and C4.NUMERO = TP.ID_TABELA_PCP)
           and OP.ID_TABELA_PCP in
               (select L.ID_TABELA_PCP
                  from VELTO_PCP.LOTE_ENTRADA L
                  join VELTO_PCP.LINHA_PRODUCAO LL on LL.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
                  join VELTO_FIS.EMPRESA LEMP on LEMP.CODIGO_EMPRESA = LL.CODIGO_EMPRESA
                  join VELTO_PCP.ITEM_TABELA_PCP LI on LI.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
                  left join VELTO_VEN.ORDEM_VENDA LO on LO.ID_ORDEM_VENDA = LI.ID_ORDEM_VENDA
                  left join VELTO_PEC.DESTINO_ABATE LD on LD.ID_DESTINO_ABATE = LO.ID_DESTINO_ABATE
                  join VELTO_VEN.PRODUTO LPR on LPR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
                  left join VELTO_VEN.TIPO_CONSERVACAO LTC on LTC.ID_TIPO_CONSERVACAO = LPR.ID_TIPO_CONSERVACAO
                  left join VELTO_PCP.GRUPO LG on LG.ID_GRUPO = LPR.ID_GRUPO
                 where L.ID_TABELA_PCP in (select C1.NUMERO from VELTO.CLAUSULA_IN C1 where C1.CHAVE = 1)
                   and (:ID_LINHA_PRODUCAO = 0 or L.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)
                   and L.DATA_PRODUCAO = CAST(:DATA_PRODUCAO AS DATE)
                   and :AGRUPAR_HABILITACAO = 0
                   and (:FILTRAR_DATA_ABATE = 0 or L.DATA_ABATE between CAST(:DATA_ABATE_INICIAL AS DATE) and CAST(:DATA_ABATE_FINAL AS DATE))
                   and (:FILTRAR_DESTINO = 0
                        or NVL(LD.SIGLA, 'MI') in (select C3.CARACTER from VELTO.CLAUSULA_IN C3 where C3.CHAVE = 3))
                   -- not a return; a lot without a movement kind is left out, as a plain inequality would
                   and NVL2(L.ESPECIE_MOVIMENTO, DECODE(L.ESPECIE_MOVIMENTO, 'DEV', 0, 1), 0) = 1)
        union all
        select distinct 1 as ORDEM,
               EMP.SIF as SIF,
               F.REFERENCIA_RASTREABILIDADE,
               CAST(:DATA_PRODUCAO AS DATE) as DATA_PRODUCAO,
               P.CODIGO_PRODUTO || ' - ' || NVL(P.DESCRICAO, '') as DESCRICAO,
               R.SEQUENCIA_ABATE,
               R.DATA_ABATE,
               TRUNC(PD.DATA_MOVIMENTO) as DATA_MOVIMENTO,
               PRC.DESCRICAO as PROCEDENCIA,
               NVL(PD.PESO, 0) as PESO,
               PD.ID_PESAGEM_DESOSSA,
               TP.ID_TABELA_PCP as OP,
               OP.NUMERO_CERTIFICADO as CERTIFICADO_SANITARIO,
               VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(LP.CODIGO_EMPRESA,
                                                                     COALESCE(OP.SIF, LP.SIF, EMP.SIF),
                                                                     R.DATA_ABATE) as RASTREABILIDADE
          from VELTO_PEC.PESAGEM_DESOSSA PD
          join VELTO_PCP.ORDEM_PRODUCAO OP on PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO
          join VELTO_PCP.TABELA_PCP TP on OP.ID_TABELA_PCP = TP.ID_TABELA_PCP
          join VELTO_PCP.LINHA_PRODUCAO LP on TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO
          join VELTO_FIS.EMPRESA EMP on LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA
          join VELTO_PCP.PROCEDENCIA PRC on OP.ID_PROCEDENCIA = PRC.ID_PROCEDENCIA
          join VELTO_VEN.PRODUTO P on PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
          join VELTO_MAT.MATERIAL M on P.CODIGO_MATERIAL = M.CODIGO_MATERIAL
          left join VELTO_PCP.GRUPO GR on P.ID_GRUPO = GR.ID_GRUPO
          left join VELTO_PCP.FAMILIA F on TP.ID_FAMILIA = F.ID_FAMILIA
          left join VELTO_PEC.REGISTRO_ABATE R on PD.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE
         where TP.ID_TABELA_PCP = :ID_TABELA_PCP
           and exists (select 1 from VELTO.CLAUSULA_IN C4 where C4.CHAVE = 4 and C4.NUMERO = TP.ID_TABELA_PCP)
           and LP.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP)) X
 group by X.DESCRICAO, X.OP, X.RASTREABILIDADE, X.CERTIFICADO_SANITARIO, X.DATA_ABATE, X.DATA_PRODUCAO, X.SIF
 order by X.DESCRICAO, X.OP, X.RASTREABILIDADE, X.CERTIFICADO_SANITARIO, X.DATA_ABATE desc, X.DATA_PRODUCAO, X.SIF
