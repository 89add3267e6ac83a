#pragma once
// TF_RRastreabilidadeSinteseDesossaV7: the filter window of R20 "Rastreabilidade -
// Sintese de Produção (Desossa)". It presets and checks the filters, offers the OP,
// destination and product searches, fills a FiltrosR20 from its controls and hands
// it to the run (ExecucaoR20), then previews or prints the report.

#include "C_Print_Form7.h"
#include "ExecucaoR20.h"
#include "FiltrosR20.h"
#include "SaidasJanela.h"
#include "data/Query.h"

#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TNumEdit;

namespace Ui {
class TF_RRastreabilidadeSinteseDesossaV7;
}

class TF_RRastreabilidadeSinteseDesossaV7 : public TCF_Print_Form7, public comum::SaidasJanela {
    Q_OBJECT

public:
    explicit TF_RRastreabilidadeSinteseDesossaV7(QWidget *parent = nullptr);
    ~TF_RRastreabilidadeSinteseDesossaV7() override;

    // Controls (the window definition lives in U_RRastreabilidadeSinteseDesossaV7.ui).
    QComboBox *dblLinhaProducao = nullptr;
    QDateTimeEdit *dtDataInicio = nullptr;
    QDateTimeEdit *dtDataFim = nullptr;
    QCheckBox *cbFiltrarDataProducao = nullptr;
    QDateTimeEdit *dtDataAbateInicio = nullptr;
    QDateTimeEdit *dtDataAbateFim = nullptr;
    QCheckBox *cbFiltrarDataAbate = nullptr;
    QCheckBox *cbTraseiro = nullptr;
    QCheckBox *cbPontaAgulha = nullptr;
    QCheckBox *cbDianteiro = nullptr;
    QPlainTextEdit *edtOrdemProducao = nullptr;
    QToolButton *btnOrdemProducao = nullptr;
    QLabel *lblOrdemProducao = nullptr;
    QPlainTextEdit *edtDestinos = nullptr;
    QToolButton *b_pesquisaDestino = nullptr;
    QLabel *lblDestinos = nullptr;
    TNumEdit *edtProduto = nullptr;
    QToolButton *btnProduto = nullptr;
    QLabel *txtProduto = nullptr;
    QCheckBox *chkTotalizarPorHabilitacao = nullptr;
    QCheckBox *chkAssinaturas = nullptr;
    QCheckBox *ChkOpsSemSaida = nullptr;
    QPlainTextEdit *edtObservacao = nullptr;

    // The line list of the combo box.
    data::Query Q_LinhaProducao;
    // The run, with the report definition, its data sets and the state of the
    // last run (filtrarOrdemProducao, ...).
    r20::ExecucaoR20 &Execucao() { return m_execucao; }
    double LinhaEscolhida() const;

    // The filters as the controls hold them.
    r20::FiltrosR20 Filtros() const;

    // Handlers.
    void FormShow() override;
    void cbFiltrarDataProducaoClick();
    void cbFiltrarDataAbateClick();
    void btnOrdemProducaoClick();
    void edtOrdemProducaoExit();
    void edtDestinosExit();
    void b_pesquisaDestinoClick();
    void btnProdutoClick();
    void edtProdutoExit();
    void B_VisualizaClick(QObject *sender);
    // Key 1 from the typed OPs.
    void InsereOrdemProducao();

    void HabilitaDataProducao(bool habilita);
    void HabilitaDataAbate(bool habilita);
    int AgruparPorHabilitacao() const;


protected:
    void Relatorio(QObject *sender) override;

private:
    r20::ExecucaoR20 m_execucao;
    std::unique_ptr<Ui::TF_RRastreabilidadeSinteseDesossaV7> ui;
};

// The window of the entry point Ex_F_RRastreabilidadeSinteseDesossaV7, owned by `dona`.
QWidget *CriaF_RRastreabilidadeSinteseDesossaV7(QWidget *dona);
