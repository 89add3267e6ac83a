#pragma once
// The report definition of R13 "Mapeamento de Quartos Desossados" (ppRelatorio)
// and the print-time adjustments the filter window applies to it. The window owns
// the definition and calls these routines from its handlers; they only touch the
// definition, so the layouts can be checked without a window or a database.

#include "FiltrosR13.h"
#include "ReportDefinition.h"
#include "reports/comum/Referencia.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace r13 {

// The elements that the print-time adjustments touch, resolved once when the
// definition is built (a wrong name fails there). They point into the report
// they were built from.
struct ElementosR13 {
    // Chamber column and the four columns it moves, in the order of the table
    // of design positions.
    enum Camara {
        RetCamara, LblCamara, TxtCamara, LnCamara, RetLote, LblLote, TxtLote, LnLote, RetSeq, LblSeq,
        TxtSeq, LnSeq, RetBanda, LblBanda, TxtBanda, LnBanda, RetSisbov, LblSisbov, TxtSisbov, LnSisbov,
        QuantasCamara
    };
    std::array<engine::Element *, QuantasCamara> camara{};
    // Weight column and totals; the rule before the SIF column.
    std::array<engine::Element *, 9> peso{};
    relatorios::Ref<engine::Element> reguaSisbovPeso;
    // The elements each weight/time layout places, in the order of its table.
    std::array<engine::Element *, 17> colunas{};
    relatorios::Ref<engine::Element> caixaConforme, valorConforme;

    // Legend, per quarter group (rear, front, flank, total).
    struct GrupoLegenda {
        std::array<engine::Element *, 6> peso{};
        engine::Element *caixaTituloPeca = nullptr, *caixaDetalhePeca = nullptr, *caixaSomaPeca = nullptr;
        std::array<engine::Element *, 3> textosPeca{};
    };
    std::array<GrupoLegenda, 4> legenda{};
    relatorios::Ref<engine::SubReport> subLegenda;

    // Page header and footer.
    relatorios::Ref<engine::Image> logo;
    relatorios::Ref<engine::Label> familia, habilitacao, dataAbate, dataAbateFinal, aDataAbate, desossaInicio,
        desossaFinal, aDesossa, ordemProducao;
    relatorios::Ref<engine::Element> emissao, rotuloEmissao;

    // Observation box (version 7 only).
    relatorios::Ref<engine::Region> observacao;
    relatorios::Ref<engine::Memo> textoObservacao;
};

// Builds every band, group and element of ppRelatorio, and the legend child
// report inside ppSubReport1, at their design positions. Version 6 has no
// observation box (a lower summary band) and keeps a row's destinations whole
// on one page.
ElementosR13 MontaRelatorio(engine::Report &ppRelatorio, Versao versao = Versao::V7);

// The legend report (ppChildReport1) of ppSubReport1.
engine::Report &Legenda(const ElementosR13 &elementos);

// Chamber column shown (design positions) or hidden (the next four columns
// packed to the left, the weight column keeps its place).
void AjustaColunaCamara(const ElementosR13 &elementos, bool exibeCamara);

// One of the four layouts of the weight and deboning-time columns, with the
// weight totals and the legend's weight columns and piece widths.
void AjustaColunasPesoHorario(const ElementosR13 &elementos, bool exibePeso, bool exibeHorario);

// The observation box prints only for a text that is not blank.
void AjustaObservacao(const ElementosR13 &elementos, const QString &observacao);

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
void PreencheCabecalho(const ElementosR13 &elementos, const FiltrosCabecalho &filtros);

// A date and time as the filter block prints it: "dd/mm/yyyy hh:mm:ss", the time
// left out when it is exactly midnight.
QString TextoDataHora(const QDateTime &valor);

} // namespace r13
