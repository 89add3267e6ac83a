/*
 * Runs the two R13 statements for one set of filters and returns their rows. vincula fills the
 * binds they have in common, and relatorio adds ORDENACAO. Both functions move the data set out of
 * a local query, which ends with the call.
 */
#include "ConsultasR13.h"

#include "InstrucoesR13.h"
#include "data/Global_Library.h"
#include "data/Query.h"

namespace baser13 {

namespace {

// The binds both statements share; the main query gets its switches and quarter
// type as integers, the legend as floats.
void vincula(data::Query &q, const Filtros &f, bool chavesComoFloat)
{
    auto chave = [&](const char *nome, int valor) {
        if (chavesComoFloat)
            q.param(nome).setFloat(valor);
        else
            q.param(nome).setInteger(valor);
    };
    q.param("ID_LINHA_PRODUCAO").setFloat(f.linha);
    chave("REFERENCIA_RASTREABILIDADE", f.referencia);
    q.param("ID_DESTINO_ABATE").setFloat(f.destino);
    // A float for both statements, like the line and the destination, so it does not go through
    // chave.
    q.param("IMPRIME_CARCACA_SEQUESTRO").setFloat(f.sequestro);
    chave("filtrar_data_desossa", f.filtraDesossa);
    q.param("DATA_INICIAL").setDateTime(f.desossaInicial);
    q.param("DATA_FINAL").setDateTime(f.desossaFinal);
    chave("filtrar_data_abate", f.filtraAbate);
    q.param("DATA_ABATE").setDate(f.abate);
    q.param("DATA_ABATE_FINAL").setDate(f.abateFinal);
    chave("FILTRAROP", f.filtraOP);
}

} // namespace

data::DataSet relatorio(const Filtros &f)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(r13::InstrucaoRelatorio());
    // Set here because vincula covers only the binds that both statements have.
    q.param("ORDENACAO").setFloat(f.ordenacao);
    vincula(q, f, false);
    q.open();
    return std::move(q.dataSet());
}

data::DataSet legenda(const QString &sql, const Filtros &f)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(sql);
    vincula(q, f, true);
    q.open();
    return std::move(q.dataSet());
}

} // namespace baser13
