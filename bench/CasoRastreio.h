#pragma once
// The recall trace's cases of the benchmark on the benchmark-scale database: one
// animal forward, one box backward and a whole slaughter day forward, each run to
// finished PDF.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace benchrastreio {

// One start of the trace: its name in the table and its arguments to the child.
struct Partida {
    QString nome;
    QStringList argumentos; // kind and value, as --caso rastreio takes them
};

// Starts taken from the database itself: an animal slaughtered on `dia` that was
// weighed, a box made on the next day, and the day. Empty when the day has none.
std::vector<Partida> partidas(const QString &banco, const QDate &dia);

// Child process: --caso rastreio CONFIG BANCO sisbov|lote|abate VALOR PDF FIGURAS
int caso(int argc, char **argv);

} // namespace benchrastreio
