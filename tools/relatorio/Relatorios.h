#pragma once
// The reports the command line offers. Each is one small adapter: its options,
// the reading of the arguments into the report's filter value, and its run.
// Adding a report is one more entry in TiposRelatorio() (Relatorios.cpp).

#include "Argumentos.h"
#include "Saida.h"

#include "FiltrosR13.h"
#include "FiltrosR20.h"
#include "FiltrosRastreio.h"
#include "ReportDefinition.h"
#include "RowSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace cli {

// A report whose statement is open and whose definition is ready for layout.
class RelatorioPreparado {
public:
    virtual ~RelatorioPreparado() = default;
    virtual engine::Report &definicao() = 0;
    // The report's rows, read forward as the layout or a writer asks.
    virtual engine::RowSource &linhas() = 0;
    // The columns of the spreadsheet and CSV, as the report prints them.
    virtual std::vector<ColunaTabela> colunas() const = 0;
    // Options that give the same filter value again, presets resolved (the stamp's
    // record and verificar's rerun).
    virtual QStringList argumentos() const = 0;
};

struct TipoRelatorio {
    QString nome;   // as typed: "r13v7"
    QString titulo; // "R13 - Mapeamento de Quartos Desossados (versão 7)"
    std::vector<Opcao> opcoes;
    // Reads the filters without a database, so that a bad argument stops the
    // program before it connects (throws ErroArgumento).
    std::function<void(const Argumentos &)> confere;
    // On the open main connection: the window's presets for what was left out,
    // the lookups, the run.
    std::function<std::unique_ptr<RelatorioPreparado>(const Argumentos &)> prepara;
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

// The lines of a typed list without blanks, joined by commas as --op takes them.
QString ListaDigitada(const QStringList &linhas);

QStringList ArgumentosR13(r13::Versao versao, const r13::FiltrosR13 &filtros);
QStringList ArgumentosR20(const r20::FiltrosR20 &filtros);

} // namespace cli
