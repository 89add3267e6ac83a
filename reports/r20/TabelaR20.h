#pragma once
// The columns of R20's rows as the spreadsheet, the CSV and the rows' digest
// write them, one row per printed line.

#include "reports/comum/TabelaRelatorio.h"

namespace r20 {

std::vector<relatorios::ColunaTabela> ColunasR20();

} // namespace r20
