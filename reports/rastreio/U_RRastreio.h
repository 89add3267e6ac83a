#pragma once
// TF_RRastreio: the filter window of the recall trace "Rastreio". One group per kind
// of start, only the chosen one enabled; it checks what was typed, fills a
// FiltrosRastreio and hands it to the run (ExecucaoRastreio), then previews or
// prints the report.

#include "C_Print_Form7.h"
#include "ExecucaoRastreio.h"
#include "FiltrosRastreio.h"
#include "SaidasJanela.h"

#include <map>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace rastreio {
struct FormularioRastreio;
}

class TF_RRastreio : public TCF_Print_Form7, public comum::SaidasJanela {
    Q_OBJECT

public:
    explicit TF_RRastreio(QWidget *parent = nullptr);
    ~TF_RRastreio() override;

    // The start chosen and its controls.
    std::map<rastreio::Partida, QRadioButton *> opcoes;
    QLineEdit *edtIdentificacao = nullptr;
    QDateEdit *dtAbate = nullptr;
    QSpinBox *edtSequencia = nullptr;
    QComboBox *cbBanda = nullptr;
    QComboBox *cbEmpresa = nullptr; // the companies the user may use, "<Todas>" (0) first
    QLineEdit *edtLoteAbate = nullptr;
    QDateEdit *dtAbateInicio = nullptr;
    QDateEdit *dtAbateFim = nullptr;
    QComboBox *cbLinha = nullptr;   // the active lines of those companies, "<Todas>" (0) first
    QLineEdit *edtLoteSaida = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtOrdemProducao = nullptr;

    rastreio::ExecucaoRastreio execucao;
    data::Query Q_Empresas;
    data::Query Q_LinhaProducao;

    rastreio::Partida PartidaEscolhida() const;
    void EscolhePartida(rastreio::Partida partida);

    // The filters as the controls hold them; a message and Abort when a value is
    // missing or not a number.
    rastreio::FiltrosRastreio Filtros() const;

protected:
    void FormShow() override;
    void Relatorio(QObject *sender) override;

private:
    void habilitaGrupos();

    std::unique_ptr<rastreio::FormularioRastreio> ui;
};

// The window of the entry point Ex_F_RRastreio, owned by `dona`.
QWidget *CriaF_RRastreio(QWidget *dona);
