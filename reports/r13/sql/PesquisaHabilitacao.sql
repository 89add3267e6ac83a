select da.ID_DESTINO_ABATE as "Código",
       NVL(da.SIGLA, '') || ' - ' || NVL(da.DESCRICAO, '') as "Descrição",
       da.ATIVO
  from VELTO_PEC.DESTINO_ABATE da
union all
select 0, '< Todos >', 0 from dual
