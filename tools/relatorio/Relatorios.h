#pragma once
// The reports the command line offers. Each is one small adapter: its options,
// the reading of the arguments into the report's filter value, and its run.
// Adding a report is one more entry in TiposRelatorio() (Relatorios.cpp).

#include "Argumentos.h"
#include "DigestoLinhas.h"
#include "Saida.h"

#include "FiltrosR13.h"
#include "FiltrosR20.h"
#include "FiltrosRastreio.h"
#include "ReportDefinition.h"
#include "RowSource.h"
#include "reports/comum/ExecucaoRelatorio.h"

#include <functional>
#include <memory>
#include <vector>

namespace cli {

struct TipoRelatorio {
    QString nome;   // as typed: "r13v7"
    QString titulo; // "R13 - Mapeamento de Quartos Desossados (versão 7)"
    std::vector<Opcao> opcoes;
    // Reads the filters without a database, so that a bad argument stops the
    // program before it connects (throws ErroArgumento).
    std::function<void(const Argumentos &)> confere;
    // On the open main connection: the window's presets for what was left out,
    // the lookups, and the run prepared (ExecucaoRelatorio::Prepara).
    std::function<std::unique_ptr<relatorios::ExecucaoRelatorio>(const Argumentos &)> Prepara;
    // What the prepared run must tell the user on stderr (an incomplete result);
    // empty for the others.
    std::function<QStringList(relatorios::ExecucaoRelatorio &)> avisos;
};

const std::vector<TipoRelatorio> &TiposRelatorio();
const TipoRelatorio *TipoRelatorioPorNome(const QString &nome);

// The text the window's line list (`instrucao`) shows for `linha`; a line the
// list lacks is an ErroArgumento naming --linha.
QString TextoLinhaListada(const QString &instrucao, double linha);

// The adapters, one per report area.
TipoRelatorio RelatorioR13V7();
TipoRelatorio RelatorioR13V6();
TipoRelatorio RelatorioR20();
TipoRelatorio RelatorioRastreio();

// The trace's start from the arguments: exactly one, checked without a database.
rastreio::FiltrosRastreio FiltrosRastreioDosArgumentos(const Argumentos &args);

// R20's filters from the arguments, the window's presets of `diaServidor` for
// what was left out; the line's and product's texts as the window shows them
// come from the database (DescricoesR20), where an unknown code is an
// ErroArgumento naming its option.
r20::FiltrosR20 FiltrosR20DosArgumentos(const Argumentos &args, const QDate &diaServidor);
void DescricoesR20(r20::FiltrosR20 &filtros);

} // namespace cli
