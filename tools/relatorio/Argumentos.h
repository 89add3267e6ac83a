#pragma once
// The command line of desossa_relatorio as given: the report's name and its
// options by name, and the readers of option values. Every message names the
// option it is about; a bad value is an ErroArgumento (exit status 2).

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

namespace cli {

class ErroArgumento : public std::runtime_error {
public:
    explicit ErroArgumento(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

// One option a report or the program accepts.
struct Opcao {
    QString nome;    // "--linha"
    QString valor;   // what follows it ("N"); empty for a switch
    QString ajuda;   // what it does, in Portuguese
    QString exemplo; // a complete use ("--linha 2")
};

// Options of a command line, by name. "--nome valor" and "--nome=valor" both work.
class Argumentos {
public:
    // Splits the arguments after the report's name; `aceitas` says which options
    // exist and which take a value. Unknown options and missing values are errors.
    static Argumentos le(const QStringList &args, const std::vector<Opcao> &aceitas);

    bool tem(const QString &nome) const { return m_valores.contains(nome); }
    // The value of an option (each may be given once).
    QString valor(const QString &nome) const { return m_valores.value(nome); }
    void define(const QString &nome, const QString &valor) { m_valores.insert(nome, valor); }

private:
    QHash<QString, QString> m_valores;
};

// DD/MM/AAAA.
QDate LeData(const QString &opcao, const QString &texto);
// DD/MM/AAAA[:DD/MM/AAAA]; one day when the end is left out; the end may not
// come before the start.
std::pair<QDate, QDate> LePeriodo(const QString &opcao, const QString &texto);
// DD/MM/AAAA[ HH:MM[:SS]][:DD/MM/AAAA[ HH:MM[:SS]]]: a start without time begins
// at 00:00:00, an end without time runs to 23:59:59 of its day.
std::pair<QDateTime, QDateTime> LePeriodoHorario(const QString &opcao, const QString &texto);
// A code: a whole number, 0 or more.
double LeCodigo(const QString &opcao, const QString &texto);
// Whole numbers separated by commas ("5001,5002"), as texts.
QStringList LeListaNumeros(const QString &opcao, const QString &texto);
// One of the given words (compared without regard to case); its index.
int LeEscolha(const QString &opcao, const QString &texto, const QStringList &palavras);

} // namespace cli
