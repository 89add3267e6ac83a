select *
  from (select f.codigo_familia as "Código",
               f.descricao as "Descrição",
               f.ativo
          from VELTO_PCP.FAMILIA f
         where f.referencia_rastreabilidade in (1, 2, 3)
        union all
        select 0, '<Todas>', 0 from dual) x
 order by 1
