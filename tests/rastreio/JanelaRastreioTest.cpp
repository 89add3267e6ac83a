// The recall trace's filter window on the trace fixture: one start active at a
// time, the value it hands to the run for each kind of start, the Portuguese
// message (and no run) for bad input or a start that names nothing, and the
// report going to the preview or the printer with its stamp.

#include "CenarioRastreio.h"
#include "ErrorBox.h"
#include "Layout.h"
#include "U_RRastreio.h"
#include "data/RotinasBanco.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

using rastreio::FiltrosRastreio;
using rastreio::Partida;

// Googletest looks this overload up through the argument's own namespace, and QString lives in the
// global one, so it must stay outside the unnamed namespace below. With it a failed comparison
// prints readable text.
void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Googletest builds a new object of this class for each test, so the window, the lists and the
// counters start afresh, while the database stays the one shared by the suite.
class JanelaRastreio : public cenariorastreio::ComCenarioRastreio {
protected:
    void SetUp() override
    {
        janela = std::make_unique<TF_RRastreio>();
        // The window speaks through replaceable hooks, so the tests collect what it would have
        // shown and no dialog waits for a click. The icon is dropped: only the text can be
        // checked.
        janela->Mensagem = [this](QMessageBox::Icon, const QString &texto) { mensagens << texto; };
        janela->Visualiza = [this](engine::Report &r) {
            ++visualizacoes;
            // Laying the report out here reads its rows while the run behind it is still open, and
            // gives the page count the tests check.
            paginas = engine::layoutReport(r).pages.size();
            // What a PDF printed from the preview would carry.
            carimbo.clear();
            // pdfMetadata is a callable that may be unset, hence the test before the call. The map
            // was emptied first, so a stamp left by an earlier preview cannot satisfy a later
            // case.
            if (r.pdfMetadata)
                for (const auto &[chave, valor] : r.pdfMetadata({}).fields)
                    carimbo.insert(chave, valor);
        };
        // Only the call is counted; nothing is laid out and no printer is reached.
        janela->Imprime = [this](engine::Report &) { ++impressoes; };
        janela->show();
    }

    std::unique_ptr<TF_RRastreio> janela;
    QStringList mensagens;
    int visualizacoes = 0, impressoes = 0;
    std::size_t paginas = 0;
    QMap<QString, QString> carimbo;
    // Kept apart from mensagens: the tests expect this one to stay empty, so bad input reported
    // through the error box instead of the window's own message fails them.
    ErrorBoxRecorder erros;
};

const QDate d13(2026, 3, 13), d14(2026, 3, 14);

TEST_F(JanelaRastreio, SoOGrupoEscolhidoFicaHabilitado)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Rastreio - do animal às caixas, da caixa aos animais"));
    // Nothing has been clicked yet: this is the start the window opens with.
    EXPECT_EQ(janela->PartidaEscolhida(), Partida::Identificacao);
    EXPECT_TRUE(janela->edtIdentificacao->isEnabled());
    EXPECT_FALSE(janela->edtLoteSaida->isEnabled());

    // The click goes through the radio button itself, as the user's would; the later tests call
    // EscolhePartida instead.
    janela->opcoes.at(Partida::LoteSaida)->click();
    EXPECT_EQ(janela->PartidaEscolhida(), Partida::LoteSaida);
    EXPECT_TRUE(janela->edtLoteSaida->isEnabled());
    // The editors have different types, so the list is spelled as QWidget pointers; the class name
    // in the message tells which kind of editor was left enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{janela->edtIdentificacao, janela->dtAbate, janela->edtSequencia,
                                                       janela->edtLoteAbate, janela->dtAbateFim, janela->edtCodigo,
                                                       janela->edtProduto, janela->edtOrdemProducao})
        EXPECT_FALSE(w->isEnabled()) << w->metaObject()->className();

    // What an earlier start typed stays out of the value.
    janela->edtIdentificacao->setText(QStringLiteral("105000000000001"));
    janela->edtLoteSaida->setText(QStringLiteral("901"));
    // setText also works on a disabled editor, so the identification box really holds its 15
    // digits here. Filtros must read only the chosen start: 901 comes out as a number and the
    // identification empty.
    const FiltrosRastreio f = janela->Filtros();
    EXPECT_EQ(f.partida, Partida::LoteSaida);
    EXPECT_EQ(f.loteSaida, 901);
    EXPECT_TRUE(f.identificacao.isEmpty());

    const QImage imagem = janela->grab().toImage();
    EXPECT_FALSE(imagem.isNull());
    // The picture is written only when the variable names a file, so an ordinary run leaves
    // nothing on disk.
    if (const QByteArray destino = qgetenv("DESOSSA_CAPTURA_JANELA"); !destino.isEmpty())
        imagem.save(QString::fromLocal8Bit(destino));
}

TEST_F(JanelaRastreio, ListasDoBancoEDatasDeAbateComoNasOutrasJanelas)
{
    // Reads the code stored with each entry, not its text, and keeps the order of the list. The
    // entry shown as <Todas> carries code 0.
    auto codigos = [](const QComboBox *lista) {
        QList<double> r;
        for (int i = 0; i < lista->count(); ++i)
            r << lista->itemData(i).toDouble();
        return r;
    };
    // Company 2 and its line are not the user's: neither is offered.
    EXPECT_EQ(codigos(janela->cbEmpresa), (QList<double>{0, 1}));
    EXPECT_EQ(codigos(janela->cbLinha), (QList<double>{0, 1}));
    EXPECT_EQ(janela->cbEmpresa->currentText(), QStringLiteral("<Todas>"));
    EXPECT_EQ(janela->cbLinha->currentText(), QStringLiteral("<Todas>"));
    // Yesterday is counted from DataHoraServidor(), not from QDate::currentDate(), so the expected
    // value comes from the module's own clock.
    const QDate ontem = DataHoraServidor().date().addDays(-1);
    for (const QDateEdit *d : {janela->dtAbate, janela->dtAbateInicio, janela->dtAbateFim})
        EXPECT_EQ(d->date(), ontem);

    // The line list is still on <Todas>, which must reach the filters as 0, that is, no line
    // chosen.
    janela->EscolhePartida(Partida::PeriodoAbate);
    EXPECT_EQ(janela->Filtros().linha, 0);
}

TEST_F(JanelaRastreio, CadaPartidaPreencheOValorQueAExecucaoRecebe)
{
    // preenche types into the window and confere checks the filters the run ended up with, so each
    // case covers the whole way from editor to run.
    struct Caso {
        const char *nome;
        Partida partida;
        std::function<void(TF_RRastreio &)> preenche;
        std::function<void(const FiltrosRastreio &)> confere;
    };
    // The first case types the tag with a blank on each side and expects "3000001": the window
    // trims before it searches.
    const Caso casos[] = {
        {"animal", Partida::Identificacao, [](TF_RRastreio &j) { j.edtIdentificacao->setText(" 3000001 "); },
         [](const FiltrosRastreio &f) { EXPECT_EQ(f.identificacao, QStringLiteral("3000001")); }},
        {"data e sequência", Partida::Sequencia,
         [](TF_RRastreio &j) {
             // In the fixture 13/03 with sequence 1 exists in company 1 (R1) and in company 2
             // (R5), so the case also sets the company.
             j.dtAbate->setDate(d13);
             j.edtSequencia->setValue(1);
             j.cbBanda->setCurrentIndex(1);
             // The codes are stored as doubles, so the entry is looked up by 1.0 and not by its
             // position in the list.
             j.cbEmpresa->setCurrentIndex(j.cbEmpresa->findData(1.0));
         },
         [](const FiltrosRastreio &f) {
             EXPECT_EQ(f.dataAbate, d13);
             EXPECT_EQ(f.sequencia, 1);
             EXPECT_EQ(f.banda, 1);
             EXPECT_EQ(f.empresa, 1);
         }},
        {"lote de abate", Partida::LoteAbate, [](TF_RRastreio &j) { j.edtLoteAbate->setText("1"); },
         [](const FiltrosRastreio &f) { EXPECT_EQ(f.loteAbate, 1); }},
        {"período e linha", Partida::PeriodoAbate,
         [](TF_RRastreio &j) {
             j.dtAbateInicio->setDate(d13);
             j.dtAbateFim->setDate(d14);
             j.cbLinha->setCurrentIndex(j.cbLinha->findData(1.0));
         },
         [](const FiltrosRastreio &f) {
             // The first day of the period travels in dataAbate, the same field that the start by
             // date and sequence uses. The two days differ, so swapped ends would show.
             EXPECT_EQ(f.dataAbate, d13);
             EXPECT_EQ(f.dataAbateFim, d14);
             EXPECT_EQ(f.linha, 1);
         }},
        {"caixa", Partida::LoteSaida, [](TF_RRastreio &j) { j.edtLoteSaida->setText("901"); },
         [](const FiltrosRastreio &f) { EXPECT_EQ(f.loteSaida, 901); }},
        {"código e produto", Partida::Codigo,
         [](TF_RRastreio &j) {
             j.edtCodigo->setText("BR1234-130326");
             j.edtProduto->setText("2001");
         },
         [](const FiltrosRastreio &f) {
             EXPECT_EQ(f.codigo, QStringLiteral("BR1234-130326"));
             EXPECT_EQ(f.produto, 2001);
         }},
        {"ordem", Partida::OrdemProducao, [](TF_RRastreio &j) { j.edtOrdemProducao->setText("100"); },
         [](const FiltrosRastreio &f) { EXPECT_EQ(f.ordemProducao, 100); }},
    };
    // One window serves all the cases, as in a user's session: what earlier cases typed is still
    // in their editors when the next start is chosen.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = visualizacoes;
        janela->EscolhePartida(c.partida);
        c.preenche(*janela);
        janela->ExecutaVisualiza();
        // The list is not cleared between cases, so a message from one case also fails those after
        // it; the first failure is the one to look at.
        EXPECT_EQ(mensagens, QStringList());
        EXPECT_EQ(erros.messages(), QStringList());
        EXPECT_EQ(visualizacoes, antes + 1);
        EXPECT_GT(paginas, 0u);
        EXPECT_EQ(carimbo.value(QStringLiteral("relatorio")), QStringLiteral("rastreio"));
        EXPECT_GT(carimbo.value(QStringLiteral("linhas")).toInt(), 0);
        // These are the filters kept by the run, not a second reading of the editors.
        EXPECT_EQ(janela->execucao.filtros().partida, c.partida);
        c.confere(janela->execucao.filtros());
    }
    // The last case's start, OP 100, is still chosen, so printing needs no new input.
    janela->ExecutaImprime();
    EXPECT_EQ(impressoes, 1);
}

TEST_F(JanelaRastreio, EntradaRuimOuPartidaQueNaoExisteDizOQueENaoRoda)
{
    struct Caso {
        Partida partida;
        std::function<void(TF_RRastreio &)> preenche;
        QString mensagem;
    };
    // The cases up to the last are refused for what the editors hold: blanks count as empty, and
    // "-5" and "1.5" are numbers but not valid ones. The last, 999, is well formed and fails only
    // in the search.
    const Caso casos[] = {
        {Partida::Identificacao, [](TF_RRastreio &j) { j.edtIdentificacao->setText("  "); },
         QStringLiteral("Informe o SISBOV, o brinco ou o DIA do animal.")},
        {Partida::Sequencia, [](TF_RRastreio &j) { j.edtSequencia->setValue(0); },
         QStringLiteral("Informe a sequência de abate.")},
        {Partida::LoteAbate, [](TF_RRastreio &j) { j.edtLoteAbate->setText("12a"); },
         QStringLiteral("'12a' não é um número válido para o lote de abate.")},
        {Partida::PeriodoAbate,
         [](TF_RRastreio &j) {
             j.dtAbateInicio->setDate(d14);
             j.dtAbateFim->setDate(d13);
         },
         QStringLiteral("A data final do abate é anterior à data inicial.")},
        {Partida::LoteSaida, [](TF_RRastreio &j) { j.edtLoteSaida->setText("-5"); },
         QStringLiteral("'-5' não é um número válido para o lote de saída.")},
        {Partida::Codigo,
         [](TF_RRastreio &j) {
             j.edtCodigo->setText("BR1234-130326");
             j.edtProduto->clear();
         },
         QStringLiteral("Informe o produto do código.")},
        {Partida::OrdemProducao, [](TF_RRastreio &j) { j.edtOrdemProducao->setText("1.5"); },
         QStringLiteral("'1.5' não é um número válido para a ordem de produção.")},
        {Partida::Identificacao, [](TF_RRastreio &j) { j.edtIdentificacao->setText("999"); },
         QStringLiteral("Identificação do animal 999: nenhum animal encontrado entre as empresas que o usuário pode "
                        "ver.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Cleared for each case so that the whole list can be compared: exactly one message,
        // neither repeated nor followed by another.
        mensagens.clear();
        janela->EscolhePartida(c.partida);
        c.preenche(*janela);
        janela->ExecutaVisualiza();
        EXPECT_EQ(mensagens, QStringList{c.mensagem});
        EXPECT_EQ(erros.messages(), QStringList());
        // The counter is never reset, so it must still be 0 after every case.
        EXPECT_EQ(visualizacoes, 0);
    }
}

} // namespace
