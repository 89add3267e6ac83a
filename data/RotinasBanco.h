#pragma once
// Small fixed database tasks shared by the report windows and the launch routine, all
// on the main connection, each through a temporary query freed in every case.
// CLAUSULA_IN is the key table through which a window passes lists of values to its
// report queries: clear the key, insert each value, then open the queries.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <optional>

// The current company's logo; nothing when there is none or it cannot be read.
// Never throws.
std::optional<QImage> CarregaLogotipo();

// The value of `coluna` in the row of `tabela` whose `colunaChave` equals `valorChave`
// (bound with its own type), with an optional extra condition written by the calling
// code. Text of the first row's value ("" for null), or a null QVariant when no row.
// Names must be plain identifiers (SCHEMA.TABLE allowed); otherwise throws.
QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QString &condicaoExtra, const QVariant &valorChave);

// The session's current company (0 when null), as a QVariant holding an int.
QVariant EmpresaAtual();

// The database server's date and time, to the second.
QDateTime DataHoraServidor();

void LimpaClausulaIn(int chave);

// Value kinds: short, int, float, double, uchar -> NUMERO; QDate, QDateTime -> DATA;
// QString, QByteArray (8-bit text in the host's code page) -> CARACTER. Any other kind
// (invalid/null, bool, signed char, ushort, uint, 64-bit integers, lists...) throws
// "Tipo de dado inválido!" before anything runs.
void InsereClausulaIn(int chave, const QVariant &valor);
