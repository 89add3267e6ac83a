#pragma once
// Small fixture for the search dialogs: an embedded database with a product table
// (key, description with accents and apostrophes, a price, an active flag), a
// connection on it, and helpers to drive a modal dialog.

#include "data/Connection.h"
#include "search/C_PesquisaBase7.h"

#include <QTemporaryDir>
#include <ostream>
#include <functional>
#include <memory>

// Readable failures.
inline void PrintTo(const QString &texto, std::ostream *saida) { *saida << '"' << texto.toStdString() << '"'; }

class BancoPesquisa {
public:
    BancoPesquisa();
    ~BancoPesquisa();

    data::Connection conexao{QStringLiteral("Pesquisa")};
    // Runs a plain SQLite statement on the file through a connection of its own
    // (a report session may not change the schema).
    void executa(const QString &sql);
    // Whether UPPER handles accents and LIKE tells cases apart, as on Oracle.
    bool temSemanticaOracle();
    // Every statement the connection ran.
    QStringList executadas;

private:
    QTemporaryDir m_pasta;
};

// Runs `acao` inside the dialog's modal loop, once its FormShow has run and only if it
// is still open. A dialog still open 10 s later is cancelled and the test fails.
void quandoAberta(TCF_PesquisaBase7 &dialogo, std::function<void()> acao);

// The texts of one grid column, top to bottom as the grid shows them.
QStringList colunaDaGrade(TCF_PesquisaBase7 &dialogo, int colunaGrade);
