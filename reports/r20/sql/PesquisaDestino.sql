select 0 SEL,
       d.sigla "Destino",
       d.descricao "Descrição",
       d.ativo
  from velto_pec.destino_abate d
 where d.tipo_destino = 'D'
 order by sigla
