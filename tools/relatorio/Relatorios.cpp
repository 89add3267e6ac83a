/*
 * Holds the table of reports offered, finds one by name, and looks up a production line's text for
 * the adapters.
 */
#include "Relatorios.h"

#include "data/Global_Library.h"
#include "data/Query.h"

namespace cli {

const std::vector<TipoRelatorio> &TiposRelatorio()
{
    // Built on the first call and kept until the program ends, so the pointers
    // TipoRelatorioPorNome returns into it stay valid.
    static const std::vector<TipoRelatorio> tipos = {RelatorioR13V7(), RelatorioR13V6(), RelatorioR20(), RelatorioRastreio()};
    return tipos;
}

const TipoRelatorio *TipoRelatorioPorNome(const QString &nome)
{
    for (const TipoRelatorio &t : TiposRelatorio())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString TextoLinhaListada(const QString &instrucao, double linha)
{
    data::Query linhas(ConexaoPrincipal());
    linhas.setSql(instrucao);
    linhas.open();
    // Id 0 gets its own message when not found, because R13 presets 0 when the list is empty.
    for (linhas.first(); !linhas.eof(); linhas.next())
        if (linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat() == linha)
            return linhas.fieldByName(QStringLiteral("DESCRICAO")).asString();
    throw ErroArgumento(linha == 0 ? QStringLiteral("--linha: nenhuma linha de produção disponível para o usuário")
                                   : QStringLiteral("--linha: linha de produção %1 não encontrada entre as "
                                                    "linhas que o usuário pode ver").arg(qlonglong(linha)));
}

} // namespace cli
