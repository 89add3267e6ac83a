#pragma once
// One recall trace from a value of its filters, without widgets. Forward (animal to
// boxes): the animals of the start go to keys 21 (slaughter records) and 22 (traced
// reception items) of CLAUSULA_IN, their weighings give the production orders (key
// 23, with the day of the first weighing) and the orders give every box that may
// hold them. Backward (box to animals): the orders of the box go to key 23 with the
// box's day, and every quarter weighed into them up to that day is listed with its
// animal. The link is the production order: deboning mixes its quarters.
//
//     rastreio::ExecucaoRastreio execucao;   // on the module's main connection
//     execucao.Prepara(filtros);             // throws PartidaNaoEncontrada when nothing starts
//     engine::PageModel paginas = engine::layoutReport(execucao.definicao());

#include "FiltrosRastreio.h"
#include "FonteContada.h"
#include "ReportDefinition.h"
#include "data/Query.h"
#include "reports/comum/ExecucaoRelatorio.h"
#include "MemoryRowSource.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <stdexcept>

namespace rastreio {

// The start names nothing the user may see: a clear message, a bad argument to
// the command line.
class PartidaNaoEncontrada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One order into key 23 of CLAUSULA_IN with its day (forward: the first weighing
// traced into it; backward: the day the box was made; none: no bound).
void InsereOrdemRastreio(double ordem, const QDate &dia);

// Kilograms of one production order, whole.
struct Balanco {
    double entrada = 0;
    double saida = 0;      // boxes not returned
    double devolvido = 0;  // returned boxes, kept apart
    QString descricao;
    QString linha;
    double rendimento() const { return entrada > 0 ? saida / entrada * 100.0 : 0; }
    bool saidaAcimaEntrada() const { return saida > entrada + 0.0005; }
};

// Boxes not returned that went to one destination, country and customer.
struct Destino {
    QString destino;
    QString pais;
    QString cliente;
    int caixas = 0;
    double peso = 0;
};

// What the page's summary states. The counts of the detail's rows (forward: the
// boxes and destinations; backward: the animals and quarters) are complete once
// those rows have passed, as the summary band at the end reads them.
struct Resumo {
    int animais = 0;
    int ordens = 0;
    int lotes = 0;          // output lots, one box each
    double pesoSaida = 0;   // kg of boxes not returned
    int devolvidos = 0;
    double pesoDevolvido = 0;
    int pesagens = 0;       // backward: quarters weighed in
    double pesoEntrada = 0;
    int semOrigem = 0;      // backward: weighings no way links to an animal
    int empresasPartida = 0;      // forward by date and sequence: companies matched
    int ordensSemPermissao = 0;   // forward: orders of companies the user may not use
    QMap<QString, Destino> destinos; // by "DESTINO / PAÍS - CLIENTE"
};

// The notice when the trace reaches what the user may not see.
QString AvisoSemPermissao();

class ExecucaoRastreio : public relatorios::ExecucaoCom<FiltrosRastreio> {
public:
    ExecucaoRastreio();

    void Prepara(const FiltrosRastreio &filtros) override;
    const FiltrosRastreio &filtros() const override { return m_filtros; }
    engine::Report &definicao() override { return *m_relatorio; }
    std::vector<relatorios::TabelaRelatorio> tabelas() override;
    QStringList argumentos() const override;
    void fecha() override;
    QString nome() const override { return Nome(); }
    QString titulo() const override { return Titulo(); }

    static QString Nome() { return QStringLiteral("rastreio"); }
    static QString Titulo() { return QStringLiteral("Rastreio - do animal às caixas, da caixa aos animais"); }

    bool adiante() const { return Adiante(m_filtros.partida); }
    const Resumo &resumo() const { return m_resumo; }
    const QMap<double, Balanco> &balancos() const { return m_balancos; }
    // Forward: the lines of the animals' quarters weighed into each order.
    const QHash<double, QStringList> &entradasPorOrdem() const { return m_entradasPorOrdem; }
    // The rule that decided which boxes or animals are listed, as the page states it.
    QString regra() const;

    data::Query Q_Pesagens;
    data::Query Q_Saidas;

private:
    void resolvePartida();
    void resolveAnimais(const QString &instrucao, const std::function<void(data::Query &)> &liga);
    void resolveOrdens(const QString &instrucao, const std::function<void(data::Query &)> &liga, bool comDia);
    void leEntradasAdiante();
    void leBalancos();
    void contaOrdensSemPermissao();
    void contaSemOrigem();
    void zeraSaidas();
    void contaSaida(const std::vector<QVariant> &linha);
    void zeraPesagens();
    void contaPesagem(const std::vector<QVariant> &linha);
    void ligaPesagens();

    FiltrosRastreio m_filtros;
    std::unique_ptr<engine::Report> m_relatorio;
    Resumo m_resumo;
    FonteContada m_fontePesagens;
    FonteContada m_fonteSaidas;
    engine::MemoryRowSource m_linhasBalanco;
    // Rebuilt from the summary when read: it follows the boxes' sheet.
    class FonteDestinos : public engine::MemoryRowSource {
    public:
        explicit FonteDestinos(const Resumo &resumo);
        void rewind() override;

    private:
        const Resumo &m_resumo;
    } m_linhasDestinos{m_resumo};
    QSet<double> m_pesagensContadas;
    QSet<QString> m_animaisContados;
    QMap<double, Balanco> m_balancos;
    QHash<double, QStringList> m_entradasPorOrdem;
};

// Every column of a direction's detail, as the spreadsheet and the CSV write it.
std::vector<relatorios::ColunaTabela> ColunasSaidas();
std::vector<relatorios::ColunaTabela> ColunasPesagens();
std::vector<relatorios::ColunaTabela> ColunasBalanco();
std::vector<relatorios::ColunaTabela> ColunasDestinos();

} // namespace rastreio
