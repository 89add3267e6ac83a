select /*PRG #7867*/ X.*
  from (select 'Serviço de Inspeção Federal - SIF '
               || case
                    when LP.SIF is not null and LP.LOCAL_PRODUCAO is not null
                    then LP.SIF || ' - ' || LP.LOCAL_PRODUCAO
                    else NVL(EMP.SIF, '') || ' - '
                         || NVL(LP.LOCAL_PRODUCAO, NVL(EMP.CIDADE, '') || '-' || NVL(EMP.UF, ''))
                  end as SIF,
               case
                 when I.RASTREABILIDADE is null
                 then VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(I.CODIGO_EMPRESA, NVL(LP.SIF, EMP.SIF),
                                                                           NVL(I.DATA_ABATE, L.DATA_PRODUCAO))
                 else VELTO_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(I.CODIGO_EMPRESA, I.RASTREABILIDADE)
               end as CODIGO_RASTREABILIDADE,
               ROUND(SUM(L.QUANTIDADE), 2) as QUANTIDADE,
               COUNT(L.ID_LOTE_ENTRADA) as VOLUME,
               SUM(L.PESO) as PESO,
               F.REFERENCIA_RASTREABILIDADE,
               L.DATA_PRODUCAO,
               TO_NUMBER(P.CODIGO_PRODUTO) as CODIGO_PRODUTO,
               P.DESCRICAO as DESCRICAO_PRODUTO,
               NVL(T.DESCRICAO, '-') as CONSERVACAO,
               NVL(D.DESCRICAO, 'MI') as HABILITACAO,
               NVL(D.PRIORIDADE, 0) as PRIORIDADE,
               DECODE(LP.TIPO_PROCESSO, 'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                                        'D', 'Rastreabilidade - Síntese de Produção (Desossa)') as PROCESSO,
               USER as NOME_USUARIO,
               TP.ID_TABELA_PCP as OP,
               NVL(PA.DESCRICAO, 'MERCADO INTERNO') as DESTINO
          from VELTO_PCP.LOTE_ENTRADA L
          join VELTO_PCP.TABELA_PCP TP
            on TP.ID_TABELA_PCP = L.ID_TABELA_PCP
           and TP.ID_TABELA_PCP in (select C1.NUMERO from VELTO.CLAUSULA_IN C1 where C1.CHAVE = 1)
          join VELTO_PCP.ITEM_TABELA_PCP I
            on I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
           and I.ID_TABELA_PCP = TP.ID_TABELA_PCP
          join VELTO_PCP.LINHA_PRODUCAO LP on LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
          join VELTO_FIS.EMPRESA EMP on EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
          join VELTO_VEN.PRODUTO P on P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
          join VELTO_VEN.TIPO_CONSERVACAO T on T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO
          join VELTO_PCP.GRUPO G on G.ID_GRUPO = P.ID_GRUPO
          join VELTO_PCP.FAMILIA F on G.ID_FAMILIA = F.ID_FAMILIA
          left join VELTO_VEN.ORDEM_VENDA O on O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
          left join VELTO_PEC.DESTINO_ABATE D on D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
          left join VELTO_FIS.PAIS PA on PA.ID_PAIS = O.PAIS_DESTINO
         where not exists (select 1 from VELTO.CLAUSULA_IN C4 where C4.CHAVE = 4 and C4.NUMERO = TP.ID_TABELA_PCP)
           and LP.TIPO_PROCESSO = 'D'
           and (:CODIGO_PRODUTO = 0 or P.CODIGO_PRODUTO = :CODIGO_PRODUTO)
           and (:ID_LINHA_PRODUCAO = 0 or LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO)
           and LP.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP)
           and (:filtrar_data_producao = 0 or L.DATA_PRODUCAO between cast(:data_inicial as date) and cast(:data_final as date))
           and (:filtrar_data_abate = 0 or L.DATA_ABATE between cast(:data_abate_inicial as date) and cast(:data_abate_final as date))
           and (:filtrar_tipo_peca = 0
                or F.REFERENCIA_RASTREABILIDADE in (select C2.NUMERO from VELTO.CLAUSULA_IN C2 where C2.CHAVE = 2))
           and (:filtrar_destino = 0
                or NVL(D.SIGLA, 'MI') in (select C3.CARACTER from VELTO.CLAUSULA_IN C3 where C3.CHAVE = 3))
           and L.ID_ITEM_LOTE_DEVOLUCAO is null
           and L.ID_ITEM_RECEPCAO_PRODUTO is null
         group by EMP.SIF, EMP.CIDADE, EMP.UF,
                  LP.SIF, LP.LOCAL_PRODUCAO, LP.TIPO_PROCESSO,
                  L.DATA_PRODUCAO,
                  P.CODIGO_PRODUTO, P.DESCRICAO,
                  NVL(T.DESCRICAO, '-'),
                  NVL(D.DESCRICAO, 'MI'),
                  NVL(D.PRIORIDADE, 0),
                  I.DATA_ABATE, I.RASTREABILIDADE, I.CODIGO_EMPRESA,
                  TP.ID_TABELA_PCP,
                  F.REFERENCIA_RASTREABILIDADE,
                  PA.DESCRICAO
        union
        select 'Serviço de Inspeção Federal - SIF ' || NVL(EMP.SIF, '') || ' - ' || NVL(EMP.CIDADE, '') || '-'
               || NVL(EMP.UF, '') as SIF,
               VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(i.CODIGO_EMPRESA, EMP.SIF, i.DATA_ABATE)
                 as CODIGO_RASTREABILIDADE,
               0 as QUANTIDADE,
               0 as VOLUME,
               0 as PESO,
               f.REFERENCIA_RASTREABILIDADE,
               i.DATA_PRODUCAO,
               TO_NUMBER(p.CODIGO_PRODUTO) as CODIGO_PRODUTO,
               p.DESCRICAO as DESCRICAO_PRODUTO,
               '-' as CONSERVACAO,
               'MI' as HABILITACAO,
               0 as PRIORIDADE,
               DECODE(LP.TIPO_PROCESSO, 'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                                        'D', 'Rastreabilidade - Síntese de Produção (Desossa)') as PROCESSO,
               USER as NOME_USUARIO,
               tp.ID_TABELA_PCP as OP,
               'MERCADO INTERNO' as DESTINO
          from VELTO_PCP.ITEM_TABELA_PCP i
          join VELTO_PCP.TABELA_PCP tp on i.ID_TABELA_PCP = tp.ID_TABELA_PCP
          join VELTO_PCP.LINHA_PRODUCAO LP on LP.ID_LINHA_PRODUCAO = tp.ID_LINHA_PRODUCAO
          join VELTO_FIS.EMPRESA EMP on EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
          join VELTO_VEN.PRODUTO p on p.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO
          join VELTO_PCP.GRUPO g on g.ID_GRUPO = p.ID_GRUPO
          join VELTO_PCP.FAMILIA f on g.ID_FAMILIA = f.ID_FAMILIA
         where tp.ID_TABELA_PCP in (select C4.NUMERO from VELTO.CLAUSULA_IN C4 where C4.CHAVE = 4)
           and LP.CODIGO_EMPRESA in (select EP.CODIGO_EMPRESA from VELTO.EMPRESAS_PERMITIDAS EP)) X
 order by X.OP, X.DATA_PRODUCAO, X.PRIORIDADE, X.HABILITACAO, X.DESTINO, X.CODIGO_PRODUTO
