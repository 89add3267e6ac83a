#pragma once
// TF_RMapeamentoDesossaV7: the filter window of R13 "Mapeamento de Quartos
// Desossados". It collects the filters and print options, writes the typed
// production orders into key 1 of CLAUSULA_IN, binds the report's query and
// previews or prints the report definition ppRelatorio.

#include "C_Print_Form7.h"
#include "reports/comum/FonteDataSet.h"
#include "ReportDefinition.h"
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
class QRadioButton;
class QToolButton;
class TNumEdit;

namespace Ui {
class TF_RMapeamentoDesossaV7;
}

class TF_RMapeamentoDesossaV7 : public TCF_Print_Form7 {
    Q_OBJECT

public:
    explicit TF_RMapeamentoDesossaV7(QWidget *parent = nullptr);
    ~TF_RMapeamentoDesossaV7() override;

    // Controls (the window definition lives in U_RMapeamentoDesossaV7.ui).
    QComboBox *DBLookupComboBoxLinha = nullptr;
    TNumEdit *edtFamilia = nullptr;
    QToolButton *btnFamilia = nullptr; // "btnFamília"
    QLabel *lblFamilia = nullptr;
    QDateTimeEdit *cxDateEditDataAbate = nullptr;
    QDateTimeEdit *cxDateEditDataAbateFinal = nullptr;
    QCheckBox *cbFiltrarDataAbate = nullptr;
    QDateTimeEdit *cxDateEditDataDesossaInicial = nullptr;
    QDateTimeEdit *cxDateEditDataDesossaFinal = nullptr;
    QCheckBox *cbFiltrarDataDesossa = nullptr;
    TNumEdit *edtHabilitacao = nullptr;
    QToolButton *btnHabiitacao = nullptr;
    QLabel *lblHabilitacao = nullptr;
    QPlainTextEdit *edtOrdemProducao = nullptr;
    QToolButton *btnOrdemProducao = nullptr;
    QLabel *txtOrdemProducao = nullptr;
    QPlainTextEdit *edtObservacao = nullptr;
    QCheckBox *cbCamarasSequestro = nullptr;
    QCheckBox *ckbExibePeso = nullptr;
    QCheckBox *ckbExibeHorario = nullptr;
    QCheckBox *CkB_ExibirLegenda = nullptr;
    QCheckBox *chkExebirCamara = nullptr;
    QWidget *rgOrdenacao = nullptr;
    // Item index of rgOrdenacao: 0 "Sequência Abate", 1 "Horário da Desossa".
    int ordenacao() const;
    void setOrdenacao(int item);

    // State of the last run.
    bool ImprimiDataEmissao = false;
    qint32 referencia_rastreabilidade = 0;
    qint16 filtrarOP = 0;
    QString listaOPFiltro;
    qint16 filtrarDataAbate = 0;
    qint16 filtrarDataDesossa = 0;

    // The window's data sets: each query loads all its rows into its data set.
    data::Query Q_LinhaProducao;
    data::Query Q_Familia;
    data::Query Q_Relatorio;
    data::Query Q_Legenda;
    data::DataSet &cds_LinhaProducao() { return Q_LinhaProducao.dataSet(); }
    data::DataSet &cds_Relatorio() { return Q_Relatorio.dataSet(); }
    data::DataSet &cdsLegenda() { return Q_Legenda.dataSet(); }

    // The report definition and the value of the line combo box (0: none).
    engine::Report ppRelatorio;
    double LinhaEscolhida() const;

    // Handlers.
    void FormShow();
    void cbFiltrarDataAbateClick();
    void cbFiltrarDataDesossaClick();
    void edtFamiliaExit();
    void btnFamiliaClick();
    void edtHabilitacaoExit();
    void btnHabiitacaoClick();
    void edtOrdemProducaoExit();
    void btnOrdemProducaoClick();
    void B_VisualizaClick(QObject *sender);
    void ppRelatorioBeforePrint();
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

    void HabilitaDataAbate(bool habilita);
    void HabilitaDataDesossa(bool habilita);
    void MontaFiltroOrdemProducao();
    void AjustaColunaCamara();
    void AjustaColunasPesoHorario();

    // Where the window reaches outside itself; tests replace them so that
    // nothing blocks on a modal dialog.
    // A message box (warning, error or plain information) with an OK button.
    std::function<void(QMessageBox::Icon icone, const QString &texto)> Mensagem;
    // The report search (single selection) over a statement: the chosen row's
    // first column, or nothing when cancelled.
    std::function<std::optional<QStringList>(const QString &sql)> PesquisaRelatorio;
    // The multiple-selection search of the production orders.
    std::function<std::optional<QStringList>(const QString &sql)> PesquisaMultipla;
    // Shows the report on screen (the preview window) or sends it to the printer.
    std::function<void(engine::Report &report)> Visualiza;
    std::function<void(engine::Report &report)> Imprime;

protected:
    void Relatorio(QObject *sender) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindRelatorio();
    void bindLegenda();
    void leDataEmissao();

    std::unique_ptr<Ui::TF_RMapeamentoDesossaV7> ui;
    QRadioButton *m_rbSequencia = nullptr;
    QRadioButton *m_rbHorario = nullptr;
    relatorios::FonteDataSet m_fonteRelatorio;
    relatorios::FonteDataSet m_fonteLegenda;
};

// The window of the entry point Ex_F_RMapeamentoDesossaV7, owned by `dona`.
QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona);
