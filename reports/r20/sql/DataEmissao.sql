select data_emissao_relatorio
  from VELTO_PEC.PARAMETROS
 where codigo_empresa = :codigo_empresa
