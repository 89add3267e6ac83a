select /*PRG#8429*/ *
  from (select lp.id_linha_producao,
               lp.codigo_empresa,
               lp.descricao,
               case when lp.codigo_empresa = VELTO.PKG_VELTO.Get_Empresa then 1 else 2 end as campo_ordem
          from VELTO_PCP.LINHA_PRODUCAO lp
          join VELTO_FIS.EMPRESA e on e.codigo_empresa = lp.codigo_empresa
         where lp.Ativa = 1
           and lp.tipo_processo in ('M', 'D')
           and VELTO.PERMISSAO_EMPRESA(lp.codigo_empresa) = 1) x
 order by x.campo_ordem, x.descricao
