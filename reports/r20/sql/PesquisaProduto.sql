select p.codigo_produto "Código",
       p.descricao "Descrição"
  from velto_ven.produto p
 order by p.codigo_produto
