#pragma once
// desossa_relatorio: a report of the module to a file, without a window.
//
//   desossa_relatorio r13v7|r13v6 [filtros...] --saida ARQUIVO [--config ARQUIVO]
//
// Exit status: 0 done; 2 bad arguments (the message names the argument); 1 a
// database or output failure (with its message); 130 interrupted by SIGINT, 143
// by SIGTERM.

#include <QString>
#include <QStringList>

#include <cstdio>

namespace cli {

// The whole program over its arguments (without the program's name). Messages
// and progress go to `erro`; the help to standard output.
int Executa(const QStringList &args, std::FILE *erro, bool terminal);

QString TextoAjuda();
// "desossa_relatorio VERSÃO": the package's version.
QString TextoVersao();

} // namespace cli
