select distinct l.id_tabela_pcp
  from VELTO_PCP.LOTE_ENTRADA l
 where 1 = 1
   and (:id_linha_producao = 0 or l.id_linha_producao = :id_linha_producao)
   and (:filtrar_data_producao = 0 or l.data_producao between cast(:data_producao_inicial as date) and cast(:data_producao_final as date))
   and (:filtrar_data_abate = 0 or l.data_abate between cast(:data_abate_inicial as date) and cast(:data_abate_final as date))
   and l.id_tabela_pcp is not null
   and l.id_tabela_pcp in (select tp.id_tabela_pcp
                             from VELTO_PCP.TABELA_PCP tp
                             join VELTO_PCP.LINHA_PRODUCAO lp on lp.id_linha_producao = tp.id_linha_producao
                            where lp.codigo_empresa in (select ep.codigo_empresa from VELTO.EMPRESAS_PERMITIDAS ep))
 order by l.id_tabela_pcp
