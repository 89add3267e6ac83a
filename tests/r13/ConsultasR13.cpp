#include "ConsultasR13.h"

#include "InstrucoesR13.h"
#include "data/Global_Library.h"
#include "data/Query.h"

namespace baser13 {

data::DataSet relatorio(const Filtros &f)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(r13::InstrucaoRelatorio());
    q.param("ID_LINHA_PRODUCAO").setFloat(f.linha);
    q.param("ORDENACAO").setFloat(f.ordenacao);
    q.param("REFERENCIA_RASTREABILIDADE").setInteger(f.referencia);
    q.param("ID_DESTINO_ABATE").setFloat(f.destino);
    q.param("IMPRIME_CARCACA_SEQUESTRO").setFloat(f.sequestro);
    q.param("filtrar_data_desossa").setInteger(f.filtraDesossa);
    q.param("DATA_INICIAL").setDateTime(f.desossaInicial);
    q.param("DATA_FINAL").setDateTime(f.desossaFinal);
    q.param("filtrar_data_abate").setInteger(f.filtraAbate);
    q.param("DATA_ABATE").setDate(f.abate);
    q.param("DATA_ABATE_FINAL").setDate(f.abateFinal);
    q.param("FILTRAROP").setInteger(f.filtraOP);
    q.open();
    return std::move(q.dataSet());
}

data::DataSet legenda(const QString &sql, const Filtros &f)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(sql);
    q.param("REFERENCIA_RASTREABILIDADE").setFloat(f.referencia);
    q.param("id_linha_producao").setFloat(f.linha);
    q.param("ID_DESTINO_ABATE").setFloat(f.destino);
    q.param("IMPRIME_CARCACA_SEQUESTRO").setFloat(f.sequestro);
    q.param("filtrar_data_desossa").setFloat(f.filtraDesossa);
    q.param("DATA_INICIAL").setDateTime(f.desossaInicial);
    q.param("DATA_FINAL").setDateTime(f.desossaFinal);
    q.param("filtrar_data_abate").setFloat(f.filtraAbate);
    q.param("DATA_ABATE").setDate(f.abate);
    q.param("DATA_ABATE_FINAL").setDate(f.abateFinal);
    q.param("FILTRAROP").setFloat(f.filtraOP);
    q.open();
    return std::move(q.dataSet());
}

} // namespace baser13
