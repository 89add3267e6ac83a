#pragma once
// The statements of report R13, kept as Oracle SQL text in sql/ (compiled in as
// resources) exactly as the plant's database receives them.

#include <QDate>
#include <QString>

namespace r13 {

QString InstrucaoRelatorio();         // Q_Relatorio: one row per quarter weighed into deboning
// Version 6's Q_Relatorio: the same statement without the ORDEM column and the
// ORDENACAO parameter, its rows of an OP in the order of the deboning instant,
// then slaughter sequence and side.
QString InstrucaoRelatorioV6();
QString InstrucaoLegenda();           // Q_Legenda: counts and weights per qualification and quarter type
QString InstrucaoLinhaProducao();     // Q_LinhaProducao: the lines of the combo box
QString InstrucaoFamilia();           // Q_Familia: family list and family search
QString InstrucaoPesquisaHabilitacao();
QString InstrucaoDataEmissao();       // the issue-date switch of a company

// The production-order search over the weighings from the day `inicio` to the end
// of the day `fim`. The days are written into the text as quoted literals.
QString InstrucaoPesquisaOrdemProducao(const QDate &inicio, const QDate &fim);

// A text as an SQL string literal: apostrophes doubled, the whole in apostrophes.
QString LiteralSql(const QString &texto);

} // namespace r13
