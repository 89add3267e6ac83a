#pragma once
// The production orders typed one per line in R13's filter window.

#include <QList>
#include <QString>

namespace r13 {

struct ListaOrdensProducao {
    QList<qint32> numeros; // in the order typed
    QString legenda;       // the lines as typed, joined by ", "; "<Todas>" when there are none
};

// Blank lines are skipped. A line that is not a whole number throws
// std::runtime_error with the conversion message, before anything is kept.
ListaOrdensProducao LeListaOrdensProducao(const QString &texto);

// A whole number typed by the user, or std::runtime_error with the conversion message.
int ParaInteiro(const QString &texto);

} // namespace r13
