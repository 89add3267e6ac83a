#pragma once
// The R13 statements bound as the window binds them, over the module's main
// connection: the main query as the run binds it, the legend as the summary
// band binds it (switches as floats).

#include "data/DataSet.h"

#include <QDateTime>
#include <QString>

namespace baser13 {

QDate diaBase();

struct Filtros {
    double linha = 1;
    double ordenacao = 0;
    int referencia = 0;
    double destino = 0;
    double sequestro = 1;
    int filtraDesossa = 0;
    QDateTime desossaInicial = QDateTime(diaBase(), QTime(0, 0));
    QDateTime desossaFinal = QDateTime(diaBase(), QTime(23, 59, 59));
    int filtraAbate = 0;
    QDate abate = diaBase(), abateFinal = diaBase();
    int filtraOP = 0;
};

data::DataSet relatorio(const Filtros &f);
// The legend's statement given as text, so another text can answer the same binds.
data::DataSet legenda(const QString &sql, const Filtros &f);

} // namespace baser13
