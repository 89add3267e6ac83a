#pragma once
// The report search: the search the report filter windows use to fill their
// filters. The request comes in parametrosPesquisa; the dialog can let the user mark
// several rows (SEL column), filter by an active flag ("Ativos"/"Inativos", inactive
// rows in red), and returns the chosen keys as texts. One shared instance,
// F_PesquisaGlobal7Report; the request is reset after every use.

#include "search/C_PesquisaBase7.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TF_PesquisaGlobal7Report;
}

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;     // as the request states it; the key column is fixed
    QVariant DefaultField = 2;    // from 1, over the search columns
    QVariant DefaultOperator = 3; // from 1 ("Contendo")
    QString nomeCampoAtivo;       // upper case; empty: "ATIVO" when the SELECT mentions it
    pgStyle Style = pgWordSearch; // as the request states it; always a word search
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal7Report : public TCF_PesquisaBase7 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Shows the dialog modally. No list when the user cancels or when preparing the
    // dialog fails (that error is not shown); otherwise the keys: in single
    // selection the current row's first column; in multiple selection the column
    // after SEL of every marked row in result order, or of the one row when the
    // result has exactly one. The request is reset in every case.
    std::optional<QStringList> Open();

    // The information box (OK button); tests replace it so that nothing blocks.
    using Informacao = std::function<void(QWidget *parent, const QString &texto)>;
    static Informacao setInformacao(Informacao informacao);

    QTableView *cxGrid1 = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QWidget *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;

    void FormShow() override;
    void Localizar1Click() override;
    void B_LocalizaClick() override;
    void cxGrid1DBTableView1DblClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void done(int resultado) override; // FormCloseQuery

private:
    void LimpaParametros();
    void AbreConsulta();
    void buscaPorSituacao();
    QStringList coletaChaves();

    std::unique_ptr<Ui::TF_PesquisaGlobal7Report> ui;
    bool vAtualizandoCheck = false;
    bool m_multipla = false;
    bool m_filtraAtivo = false;
};

extern TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;

// Icons of the selection buttons (select all, clear all, invert).
void DefineIconesSelecao(QToolButton *todos, QToolButton *nenhum, QToolButton *inverte);
