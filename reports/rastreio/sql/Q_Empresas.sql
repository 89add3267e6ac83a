-- The companies the user may use, for the window list, with all companies (0) first.
select x.codigo_empresa, x.descricao
  from (select e.codigo_empresa,
               e.codigo_empresa || ' - ' || NVL(e.nome_fantasia, e.razao_social) as descricao
          from VELTO_FIS.EMPRESA e
         where e.codigo_empresa in (select ep.codigo_empresa from VELTO.EMPRESAS_PERMITIDAS ep)
        union all
        select 0 as codigo_empresa, '<Todas>' as descricao
          from dual) x
 order by x.codigo_empresa
