#pragma once
// The report definition of R20 "Rastreabilidade - Sintese de Produção (Desossa)"
// (ppRelatorio) with its two entries sub-reports, and the print-time texts that
// come from the filters. Only the definition is touched, so the layout can be
// checked without a window or a database.

#include "FiltrosR20.h"
#include "ReportDefinition.h"
#include "reports/comum/Referencia.h"

#include <QStringList>

#include <array>

namespace r20 {

// The elements that the print-time adjustments touch, resolved once when the
// definition is built (a wrong name fails there). They point into the report
// they were built from.
struct ElementosR20 {
    relatorios::Ref<engine::Image> logo;
    std::array<engine::Element *, 4> assinaturas{};
    relatorios::Ref<engine::Element> rotuloEmissao, emissao;
    relatorios::Ref<engine::Label> linha, datas, ordens, destinos, tiposPeca, produto;
    relatorios::Ref<engine::Region> observacao;
    relatorios::Ref<engine::Memo> textoObservacao;
    relatorios::Ref<engine::SubReport> entradas, entradasPorHabilitacao;
    relatorios::Ref<engine::Memo> descricaoEntrada; // in the entries sub-report
};

// Builds every band, group and element of ppRelatorio and of the sub-reports
// ppSubReport1 (entries) and ppSubRptRelEntrTotalPorHabilit (entries by piece type
// and qualification), at their design positions.
ElementosR20 MontaRelatorio(engine::Report &ppRelatorio);

engine::Report &SubRelEntradas(const ElementosR20 &elementos);
engine::Report &SubRelEntrTotalPorHabilit(const ElementosR20 &elementos);

// Captions and visibility that follow the filters (signatures, issue date,
// filter block, observation box), as the report's before-print event sets them.
void PreencheFiltros(const ElementosR20 &elementos, const FiltrosR20 &filtros, bool imprimeDataEmissao);

// Only one entries sub-report prints, by the grouping option.
void EscolheSubRelatorio(const ElementosR20 &elementos, bool agruparPorHabilitacao);

// The entries description prints at 6 points when longer than 10 characters,
// else at 8.
void AjustaFonteDescricao(const ElementosR20 &elementos, const QString &descricao);

// The lines of a list memo, trimmed, blank ones skipped, joined by ", ".
QString TextoLista(const QStringList &linhas);

} // namespace r20
