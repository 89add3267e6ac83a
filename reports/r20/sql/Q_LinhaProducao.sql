select /*PRG #7867*/ x.id_linha_producao, x.descricao
  from (select lp.id_linha_producao,
               lp.id_linha_producao || ' - ' || lp.descricao as descricao
          from VELTO_PCP.LINHA_PRODUCAO lp
         where lp.ativa = 1
           and lp.codigo_empresa in (select ep.codigo_empresa from VELTO.EMPRESAS_PERMITIDAS ep)
        union all
        select 0 as id_linha_producao, '<Todas>' as descricao
          from dual) x
 order by x.id_linha_producao
