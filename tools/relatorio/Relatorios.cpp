#include "Relatorios.h"

namespace cli {

const std::vector<TipoRelatorio> &TiposRelatorio()
{
    static const std::vector<TipoRelatorio> tipos = {RelatorioR13V7(), RelatorioR13V6(), RelatorioR20()};
    return tipos;
}

const TipoRelatorio *TipoRelatorioPorNome(const QString &nome)
{
    for (const TipoRelatorio &t : TiposRelatorio())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace cli
