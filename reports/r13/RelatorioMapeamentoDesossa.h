#pragma once
// The report definition of R13 "Mapeamento de Quartos Desossados" (ppRelatorio)
// and the print-time adjustments the filter window applies to it. The window owns
// the definition and calls these routines from its handlers; they only touch the
// definition, so the layouts can be checked without a window or a database.

#include "FiltrosR13.h"
#include "ReportDefinition.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace r13 {

// Builds every band, group and element of ppRelatorio, and the legend child
// report inside ppSubReport1, at their design positions. Version 6 has no
// observation box (a lower summary band) and keeps a row's destinations whole
// on one page.
void MontaRelatorio(engine::Report &ppRelatorio, Versao versao = Versao::V7);

// The legend report (ppChildReport1) of ppSubReport1.
engine::Report &Legenda(engine::Report &ppRelatorio);

// Chamber column shown (design positions) or hidden (the next four columns
// packed to the left, the weight column keeps its place).
void AjustaColunaCamara(engine::Report &ppRelatorio, bool exibeCamara);

// One of the four layouts of the weight and deboning-time columns, with the
// weight totals and the legend's weight columns and piece widths.
void AjustaColunasPesoHorario(engine::Report &ppRelatorio, bool exibePeso, bool exibeHorario);

// The observation box prints only for a text that is not blank.
void AjustaObservacao(engine::Report &ppRelatorio, const QString &observacao);

// What the page header shows of the window's filters, read when it prints.
struct FiltrosCabecalho {
    bool imprimeDataEmissao = false;
    QString familia;     // caption of lblFamilia
    QString habilitacao; // caption of lblHabilitacao
    bool filtraDataAbate = false;
    QDate dataAbate, dataAbateFinal;
    bool filtraDataDesossa = false;
    QDateTime desossaInicial, desossaFinal;
};
void PreencheCabecalho(engine::Report &ppRelatorio, const FiltrosCabecalho &filtros);

// A date and time as the filter block prints it: "dd/mm/yyyy hh:mm:ss", the time
// left out when it is exactly midnight.
QString TextoDataHora(const QDateTime &valor);

} // namespace r13
