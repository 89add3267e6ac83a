#pragma once
// The report definition of R20 "Rastreabilidade - Sintese de Produção (Desossa)"
// (ppRelatorio) with its two entries sub-reports, and the print-time texts that
// come from the filters. Only the definition is touched, so the layout can be
// checked without a window or a database.

#include "FiltrosR20.h"
#include "ReportDefinition.h"

#include <QStringList>

namespace r20 {

// Builds every band, group and element of ppRelatorio and of the sub-reports
// ppSubReport1 (entries) and ppSubRptRelEntrTotalPorHabilit (entries by piece type
// and qualification), at their design positions.
void MontaRelatorio(engine::Report &ppRelatorio);

engine::Report &SubRelEntradas(engine::Report &ppRelatorio);
engine::Report &SubRelEntrTotalPorHabilit(engine::Report &ppRelatorio);

// Captions and visibility that follow the filters (signatures, issue date,
// filter block, observation box), as the report's before-print event sets them.
void PreencheFiltros(engine::Report &ppRelatorio, const FiltrosR20 &filtros, bool imprimeDataEmissao);

// Only one entries sub-report prints, by the grouping option.
void EscolheSubRelatorio(engine::Report &ppRelatorio, bool agruparPorHabilitacao);

// The entries description prints at 6 points when longer than 10 characters,
// else at 8.
void AjustaFonteDescricao(engine::Report &ppRelatorio, const QString &descricao);

// The lines of a list memo, trimmed, blank ones skipped, joined by ", ".
QString TextoLista(const QStringList &linhas);

} // namespace r20
