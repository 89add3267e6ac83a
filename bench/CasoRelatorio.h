#pragma once
// What the report cases of the benchmark do alike in their child process: the
// module's connection on the benchmark database, and a prepared run laid out to
// PDF with its figures written for the parent.

#include "reports/comum/ExecucaoRelatorio.h"

#include <QString>
#include <functional>

namespace benchcaso {

// Opens the main connection on `banco` as the user of `config` (a
// UsoGlobalLibrary must be alive).
void conecta(const QString &config, const QString &banco);

// Runs `prepara` (the statements) and lays the run out to `pdf`, timing both;
// writes rows (as `linhas` counts them after the layout), pages and times to
// `figuras`.
void gravaPdf(relatorios::ExecucaoRelatorio &execucao, const std::function<void()> &prepara,
              const std::function<int()> &linhas, const QString &pdf, const QString &figuras);

} // namespace benchcaso
