#pragma once
// TCF_RMapeamentoDesossa: what the two filter windows of R13 share (versions 6
// and 7): the controls, the lookups and searches, the production-order memo and
// the run. Each version builds its own window definition (.ui) and calls
// Inicia(); the run itself (ExecucaoR13) reads only the filter value that
// Filtros() fills from the controls.

#include "C_Print_Form7.h"
#include "ExecucaoR13.h"
#include "SaidasJanela.h"

#include <QMessageBox>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TNumEdit;

class TCF_RMapeamentoDesossa : public TCF_Print_Form7, public comum::SaidasJanela {
    Q_OBJECT

    // First, so that the references below bind to a constructed run.
    r13::ExecucaoR13 m_execucao;

public:
    ~TCF_RMapeamentoDesossa() override;

    // Controls (the window definitions live in the versions' .ui files, whose
    // object names stay as the window definition spells them; see README).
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
    QToolButton *btnHabilitacao = nullptr; // "btnHabiitacao"
    QLabel *lblHabilitacao = nullptr;
    QPlainTextEdit *edtOrdemProducao = nullptr;
    QToolButton *btnOrdemProducao = nullptr;
    QLabel *txtOrdemProducao = nullptr;
    QCheckBox *cbCamarasSequestro = nullptr;
    QCheckBox *ckbExibePeso = nullptr;
    QCheckBox *ckbExibeHorario = nullptr;
    QCheckBox *CkB_ExibirLegenda = nullptr;
    QCheckBox *chkExibirCamara = nullptr; // "chkExebirCamara"
    // Version 7 only (null in version 6).
    QPlainTextEdit *edtObservacao = nullptr;
    QWidget *rgOrdenacao = nullptr;

    // Follow the two date check boxes.
    qint16 filtrarDataAbate = 0;
    qint16 filtrarDataDesossa = 0;

    // The window's own lists.
    data::Query Q_LinhaProducao;
    data::Query Q_Familia;
    data::DataSet &cds_LinhaProducao() { return Q_LinhaProducao.dataSet(); }

    // The run, with the report's data sets, definition and state of the last run.
    r13::ExecucaoR13 &Execucao() { return m_execucao; }
    engine::Report &ppRelatorio;
    data::Query &Q_Relatorio;
    data::Query &Q_Legenda;
    relatorios::FonteInstrucao &linhas() { return m_execucao.linhas(); }
    data::DataSet &cdsLegenda() { return m_execucao.cdsLegenda(); }

    // The value of the line combo box (0: none).
    double LinhaEscolhida() const;
    // The filters as the controls hold them now.
    r13::FiltrosR13 Filtros() const;

    // Handlers.
    void FormShow() override;
    void cbFiltrarDataAbateClick();
    void cbFiltrarDataDesossaClick();
    void edtFamiliaExit();
    void btnFamiliaClick();
    void edtHabilitacaoExit();
    void btnHabilitacaoClick();
    void edtOrdemProducaoExit();
    void btnOrdemProducaoClick();
    void B_VisualizaClick(QObject *sender);

    void HabilitaDataAbate(bool habilita);
    void HabilitaDataDesossa(bool habilita);
    void MontaFiltroOrdemProducao();


protected:
    TCF_RMapeamentoDesossa(r13::Versao versao, QWidget *parent);
    // Binds the controls of the version's definition, built by setupForm.
    void Inicia();

    // Item index of rgOrdenacao in version 7; 0 in version 6.
    virtual int ordenacao() const { return 0; }

    void Relatorio(QObject *sender) override;
};
