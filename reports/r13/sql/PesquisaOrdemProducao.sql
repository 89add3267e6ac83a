select 0 as sel,
       p.id_tabela_pcp as "Ordem Produção",
       p.descricao as "Descrição",
       p.data_abertura as "Data Abertura"
  from VELTO_PCP.TABELA_PCP p
  join VELTO_PCP.LINHA_PRODUCAO lp on lp.id_linha_producao = p.id_linha_producao
  join VELTO_PCP.ORDEM_PRODUCAO op on op.id_tabela_pcp = p.id_tabela_pcp
 where lp.tipo_processo = 'D'
   and lp.codigo_empresa in (select ep.codigo_empresa from velto.empresas_permitidas ep)
   and exists (select 1
                 from VELTO_PEC.PESAGEM_DESOSSA pd
                where pd.id_ordem_producao = op.id_ordem_producao
                  and pd.data_movimento between to_date(%INICIO%, 'DD/MM/YYYY')
                                            and to_date(%FIM%, 'DD/MM/YYYY') + 0.99999)
 order by p.id_tabela_pcp
