#pragma once
// The R13 case of the benchmark: report R13 v7 of one line over a range of
// slaughter days on the benchmark-scale database, rows to finished PDF.

#include <QDate>
#include <QString>

namespace benchr13 {

struct Periodo {
    QDate ultimoDia; // the last slaughter day the database holds
};
Periodo periodos(const QString &banco);

// Child process: --caso r13 CONFIG BANCO LINHA INICIO FIM PDF FIGURAS
int caso(int argc, char **argv);

} // namespace benchr13
