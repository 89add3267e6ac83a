#pragma once
// A small embedded database built for the R13 tests (not the demo data), and the
// module's data module connected to it.

#include "data/DataSet.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class QTemporaryDir;

namespace baser13 {

using Coluna = std::pair<const char *, QVariant>;

class Banco {
public:
    // Creates the database file with the schema and opens a plain connection for
    // writing the fixture rows.
    Banco();
    ~Banco();

    void insere(const char *tabela, std::initializer_list<Coluna> colunas);
    // A statement in SQLite's own terms (tables named SCHEMA__TABLE), for changing
    // the fixture between runs.
    void executa(const QString &sql, const QVariantList &valores = {});
    // Day number of a date and time, as the database stores dates.
    static QVariant dia(const QDateTime &valor);
    static QVariant dia(const QDate &valor) { return dia(valor.startOfDay()); }

    // Creates Global_Library with its main connection open on this database
    // (role enabled, current company 1).
    void conecta();
    void desconecta();

    const QString &caminho() const { return m_caminho; }
    // A configuration file in the format of config/demo.ini for this database
    // (user and role; the user's password is senhaUsuario(), kept out of it).
    QString escreveConfiguracao(const QString &arquivo) const;
    static QString senhaUsuario();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_caminho;
    QString m_conexaoEscrita;
};

// The rows of the common fixture: lines 1 to 7, one scenario per line.
void insereCenario(Banco &banco);

// The server date of the fixture's slaughters and OPs.
QDate diaBase();

} // namespace baser13
