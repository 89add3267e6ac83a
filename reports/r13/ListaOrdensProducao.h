#pragma once
// The production orders typed one per line in R13's filter window.

#include <QList>
#include <QString>
#include <functional>

namespace r13 {

struct ListaOrdensProducao {
    QList<qint32> numeros; // in the order typed
    QString legenda;       // the lines as typed, joined by ", "; "<Todas>" when there are none
};

// Blank lines are skipped. A line that is not a whole number throws
// std::runtime_error with the conversion message. `aCadaNumero`, when given, gets
// each number as its line converts: the window writes the key table line by line,
// so the numbers before a bad line are already written when it stops.
ListaOrdensProducao LeListaOrdensProducao(const QString &texto,
                                          const std::function<void(qint32)> &aCadaNumero = {});

// A whole number typed by the user, or std::runtime_error with the conversion message.
int ParaInteiro(const QString &texto);

} // namespace r13
