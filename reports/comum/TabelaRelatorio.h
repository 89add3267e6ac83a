#pragma once
// A table of a report's rows as the spreadsheet, the CSV and the rows' digest
// write it: a row source read forward, and the columns in the order printed.

#include "RowSource.h"

#include <QString>
#include <vector>

namespace relatorios {

// How a column's values are written.
enum class TipoColuna {
    Texto,
    Inteiro,
    Peso,    // three decimals
    Data,    // dd/mm/aaaa
    DataHora // dd/mm/aaaa hh:mm:ss
};

// One column: its title, the row source's field and how its values are written.
struct ColunaTabela {
    QString titulo;
    QString campo;
    TipoColuna tipo;
};

// One table: its name (the spreadsheet's sheet), its rows and its columns. The
// rows belong to the run that gave the table and stay valid while it lives.
struct TabelaRelatorio {
    QString nome;
    engine::RowSource *linhas = nullptr;
    std::vector<ColunaTabela> colunas;
};

} // namespace relatorios
