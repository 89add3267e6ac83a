#pragma once
// desossa_relatorio verificar ARQUIVO [--config ARQUIVO]: reads a file's stamp,
// checks the file's own integrity where the format allows (PDF: the digest of
// its page content streams), runs the report again with the stamped filters and
// compares the rows.
//
// Exit status: 0 "mesmas linhas"; 1 rows added, removed or changed (the first
// differences listed); 2 the file was altered, carries no stamp, or a bad
// argument; 3 the database or the file could not be read.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace cli {

int Verifica(const QStringList &args, std::FILE *saida, std::FILE *erro);

// The first `maximo` differences between the rows of a file and the rows the
// database gives now (each list without its header), as lines for the user;
// `total` receives how many there are.
QStringList Diferencas(const QList<QByteArray> &arquivo, const QList<QByteArray> &banco, int maximo, int *total);

} // namespace cli
