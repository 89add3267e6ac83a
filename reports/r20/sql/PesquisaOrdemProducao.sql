/*PRG #7867*/ select 0 SEL,
       t.Id_Tabela_Pcp "Ordem de Produção",
       t.descricao "Descrição"
  from velto_pcp.tabela_pcp t
 where t.origem = 'P'
   and t.Data_Programacao between to_date(%INICIO%, 'DD/MM/YYYY') and to_date(%FIM%, 'DD/MM/YYYY')
   and t.codigo_empresa in (select ep.codigo_empresa from velto.empresas_permitidas ep)
   and (%LINHA% = 0 or t.id_linha_producao = %LINHA%)
   and t.Id_Tabela_Pcp not in (select numero from velto.clausula_in where chave = 1)
