#pragma once
// The columns of R13's rows as the spreadsheet, the CSV and the rows' digest
// write them: the columns the report prints, in its order.

#include "FiltrosR13.h"
#include "reports/comum/TabelaRelatorio.h"

namespace r13 {

std::vector<relatorios::ColunaTabela> ColunasR13(const FiltrosR13 &filtros);

} // namespace r13
