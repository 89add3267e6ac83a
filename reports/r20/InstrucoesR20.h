#pragma once
// The statements of report R20, kept as Oracle SQL text in sql/ (compiled in as
// resources) exactly as the plant's database receives them.

#include <QDate>
#include <QString>

namespace r20 {

QString InstrucaoLinhaProducao();       // A: the lines of the combo box, "<Todas>" first
QString InstrucaoDataEmissao();         // B: the issue-date switch of a company
QString InstrucaoOrdensPeriodo();       // C: OPs with output lots in the period (key 1)
QString InstrucaoEntradasSemSaidas();   // D: OPs with weighings and no output lot (key 4)
QString InstrucaoRelatorio();           // E: main rows, output lots of key 1 and planned items of key 4
QString InstrucaoRelEntradas();         // F: entries of one OP
QString InstrucaoRelEntrTotalPorHabilit(); // G: entries of one OP by piece type and qualification
QString InstrucaoPesquisaDestino();
QString InstrucaoPesquisaProduto();

// The OP search: OPs programmed from the day `inicio` to the day `fim` (the days
// written into the text as explicit conversions), of the companies the user may
// see, of the line `linha` unless it is 0, leaving out the OPs of key 1.
QString InstrucaoPesquisaOrdemProducao(const QDate &inicio, const QDate &fim, double linha);

} // namespace r20
