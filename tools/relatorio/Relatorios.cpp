#include "Relatorios.h"

namespace cli {

const std::vector<TipoRelatorio> &TiposRelatorio()
{
    // R20 joins here with its adapter (RelatorioR20.cpp) once its run exists.
    static const std::vector<TipoRelatorio> tipos = {RelatorioR13V7(), RelatorioR13V6()};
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
