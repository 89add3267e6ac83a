// The R13 filter window on the test fixture: its state after showing, the
// lookups and searches, the production-order filter, the run's checks and
// bindings, and the report it produces (read on the page model).

#include "Abort.h"
#include "AberturaCancelavel.h"
#include "CenarioR13.h"
#include "ErrorBox.h"
#include "Layout.h"
#include "NumEdit.h"
#include "PageModel.h"
#include "PageViewer.h"
#include "U_Preview7.h"
#include "../ui/SampleReport.h"
#include "U_RMapeamentoDesossaV7.h"
#include "data/Global_Library.h"
#include "data/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using baser13::Banco;

namespace {

// One drawn primitive copied out of the page model, text included, so it stays usable after
// another run replaces modelo.
struct Caixa {
    engine::PrimitiveKind kind;
    QRectF box;
    QString texto;
};

// Drives the real filter window with its outward calls replaced. Messages and searches are
// recorded instead of opening dialogs, Visualiza lays the report out into modelo, and Imprime just
// counts. Tests set the window's fields, call a command and then read the records or look up
// elements by name on the laid-out pages.
class JanelaR13 : public baser13::ComCenario {
protected:
    void SetUp() override
    {
        janela = std::make_unique<TF_RMapeamentoDesossaV7>();
        // Text and icon go into two parallel lists, so entry i of one belongs to entry i of the
        // other; a test that clears one should clear both if it reads them by position.
        janela->Mensagem = [this](QMessageBox::Icon icone, const QString &texto) {
            mensagens << texto;
            icones << icone;
        };
        // Both search hooks keep the SQL they were given and return the prepared answer. An empty
        // optional, the initial state, plays the user who cancels the search.
        janela->PesquisaRelatorio = [this](const QString &sql) {
            sqlPesquisa = sql;
            return respostaPesquisa;
        };
        janela->PesquisaMultipla = [this](const QString &sql) {
            sqlPesquisa = sql;
            return respostaPesquisa;
        };
        // The layout is done inside the hook and its result kept, so tests read modelo after the
        // command has returned. A further run replaces it, while the counter goes on adding up
        // within the test.
        janela->Visualiza = [this](engine::Report &r) {
            ++visualizacoes;
            modelo = engine::layoutReport(r);
        };
        janela->Imprime = [this](engine::Report &) { ++impressoes; };
        // Shown after the hooks are in place, so whatever the window does on showing already meets
        // them and not a real dialog.
        janela->show();
    }
    // The hooks refer to the fixture's members, and janela is declared before them, so it would
    // otherwise be destroyed after the records it writes to. Resetting it here ends the window
    // first.
    void TearDown() override { janela.reset(); }

    // The primitives of an element on a page (1-based).
    std::vector<Caixa> caixas(const QString &elemento, int pagina = 1) const
    {
        std::vector<Caixa> r;
        // at() throws for a page that does not exist, including page 0, whose index wraps to a
        // huge value. A wrong page number thus fails the test instead of reading outside the
        // vector.
        const engine::Page &p = modelo.pages.at(size_t(pagina - 1));
        for (const engine::Primitive &item : p.items)
            if (modelo.elementName(item) == elemento)
                r.push_back({item.kind, item.box, p.textOf(item).toString()});
        return r;
    }
    // The first match in drawing order, or nothing. Tests assert on the optional before reading
    // it, or compare it directly to check that an element was not printed.
    std::optional<Caixa> caixa(const QString &elemento, int pagina = 1) const
    {
        auto r = caixas(elemento, pagina);
        if (r.empty())
            return std::nullopt;
        return r.front();
    }
    // Looks through the whole report, so a false result means that the element was printed on no
    // page.
    bool existe(const QString &elemento) const
    {
        for (int p = 1; p <= modelo.pageCount(); ++p)
            if (!caixas(elemento, p).empty())
                return true;
        return false;
    }

    // Reads back the order numbers that the window stored under key 1. They come sorted by number,
    // so the order of typing in the memo is not part of the comparison.
    QList<int> chave1() const
    {
        data::Query q(ConexaoPrincipal());
        q.setSql("SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO");
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).asInteger();
        return r;
    }

    void visualiza() { janela->ExecutaVisualiza(); }

    std::unique_ptr<TF_RMapeamentoDesossaV7> janela;
    QStringList mensagens;
    QList<QMessageBox::Icon> icones;
    QString sqlPesquisa;
    std::optional<QStringList> respostaPesquisa;
    int visualizacoes = 0, impressoes = 0;
    engine::PageModel modelo;
};

// Left margin of the page. Boxes in the model are measured from the paper's edge while the tables
// in the tests give positions inside the report, so an element at 97.90 is expected at 6.35 +
// 97.90 = 104.25.
constexpr double kMargem = 6.35;

TEST_F(JanelaR13, EstadoDepoisDeMostrar)
{
    TF_RMapeamentoDesossaV7 &w = *janela;
    EXPECT_EQ(w.windowTitle(), "R13 - Mapeamento de Quartos Desossados");
    EXPECT_EQ(w.ClientArea()->size(), QSize(505, 543));
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(w.cxDateEditDataAbate->date(), hoje);
    EXPECT_EQ(w.cxDateEditDataAbateFinal->date(), hoje);
    EXPECT_TRUE(w.cxDateEditDataAbate->isEnabled());
    // The window took the current time when it was shown, a little before this line, so up to five
    // seconds of difference either way is accepted.
    EXPECT_LE(std::abs(w.cxDateEditDataDesossaInicial->dateTime().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_LE(std::abs(w.cxDateEditDataDesossaFinal->dateTime().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_FALSE(w.cxDateEditDataDesossaInicial->isEnabled());
    EXPECT_FALSE(w.cxDateEditDataDesossaFinal->isEnabled());
    EXPECT_TRUE(w.cbFiltrarDataAbate->isChecked());
    EXPECT_FALSE(w.cbFiltrarDataDesossa->isChecked());
    // The two fields mirror the check boxes as 0 or 1, the two values that the statements accept.
    EXPECT_EQ(w.filtrarDataAbate, 1);
    EXPECT_EQ(w.filtrarDataDesossa, 0);
    EXPECT_EQ(w.DBLookupComboBoxLinha->currentText(), "Desossa 1");
    EXPECT_EQ(w.LinhaEscolhida(), 1);
    EXPECT_EQ(w.edtFamilia->text(), "0");
    EXPECT_EQ(double(w.edtHabilitacao->Value()), 0);
    for (QLabel *l : {w.lblFamilia, w.lblHabilitacao, w.txtOrdemProducao})
        EXPECT_EQ(l->text(), "<Todas>");
    EXPECT_TRUE(w.edtOrdemProducao->toPlainText().isEmpty());
    for (QCheckBox *c : {w.cbCamarasSequestro, w.ckbExibePeso, w.ckbExibeHorario, w.CkB_ExibirLegenda, w.chkExibirCamara})
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    EXPECT_EQ(w.ordenacao(), 0);

    // Positions of the table (left, top, width).
    struct Pos {
        // Expected place of a widget inside the client area. A width of -1 means that it is not
        // checked, as for labels and check boxes sized by their text.
        QWidget *w;
        int x, y, largura;
    } pos[] = {
        {w.DBLookupComboBoxLinha, 115, 83, 353}, {w.edtFamilia, 115, 109, 70},   {w.btnFamilia, 190, 109, 21},
        {w.lblFamilia, 218, 112, -1},            {w.cxDateEditDataAbateFinal, 259, 132, 140},
        {w.cxDateEditDataAbate, 115, 133, 140},  {w.cbFiltrarDataAbate, 401, 134, -1},
        {w.cxDateEditDataDesossaInicial, 115, 159, 140}, {w.cxDateEditDataDesossaFinal, 259, 159, 140},
        {w.cbFiltrarDataDesossa, 401, 161, -1},  {w.edtHabilitacao, 115, 184, 81}, {w.btnHabilitacao, 198, 184, 21},
        {w.lblHabilitacao, 227, 188, 244},       {w.edtOrdemProducao, 115, 210, 81}, {w.btnOrdemProducao, 198, 210, 23},
        {w.txtOrdemProducao, 227, 211, -1},      {w.edtObservacao, 115, 288, 353}, {w.cbCamarasSequestro, 115, 376, -1},
        {w.ckbExibePeso, 115, 394, -1},          {w.ckbExibeHorario, 115, 412, -1}, {w.CkB_ExibirLegenda, 115, 431, -1},
        {w.chkExibirCamara, 115, 450, -1},       {w.rgOrdenacao, 105, 473, 356},
    };
    for (const Pos &p : pos) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        // mapTo gives the position relative to the client area even when a widget sits inside
        // another container, where pos() would be relative to that container.
        EXPECT_EQ(p.w->mapTo(w.ClientArea(), QPoint(0, 0)), QPoint(p.x, p.y));
        if (p.largura > 0) {
            EXPECT_EQ(p.w->width(), p.largura);
        }
    }
    EXPECT_EQ(w.edtOrdemProducao->height(), 72);
    EXPECT_EQ(w.edtObservacao->height(), 82);
    // The object name has an accent that the member's name lacks, so a lookup by object name must
    // use the accented form.
    EXPECT_EQ(w.btnFamilia->objectName(), QString::fromUtf8("btnFamília"));
}

// Hides and shows the same window object: the text must go on the second showing, which proves
// that clearing belongs to showing and not to construction.
TEST_F(JanelaR13, ObservacaoEsvaziadaACadaExibicao)
{
    janela->edtObservacao->setPlainText("resto de outra vez");
    janela->hide();
    janela->show();
    EXPECT_TRUE(janela->edtObservacao->toPlainText().isEmpty());
}

TEST_F(JanelaR13, MemoDeOrdensComLinhaEmBranco)
{
    janela->edtOrdemProducao->setPlainText("123\n\n456");
    janela->MontaFiltroOrdemProducao();
    // The blank line is skipped; it does not end the list and does not become order 0.
    EXPECT_EQ(chave1(), QList<int>({123, 456}));
    EXPECT_EQ(janela->Execucao().filtrarOP, 1);
    EXPECT_EQ(janela->Execucao().listaOPFiltro, "123, 456");

    // The run hands the list to the page header; no row matches these OPs, so
    // the report is the engine's one blank page.
    visualiza();
    ASSERT_EQ(visualizacoes, 1);
    // Read from the report object because the page is blank. The header's caption is set even when
    // no row is found to print it.
    EXPECT_EQ(janela->ppRelatorio.get<engine::Label>("ppLblOrdemProducao").caption, "123, 456");
    EXPECT_EQ(modelo.pageCount(), 1);
    EXPECT_TRUE(modelo.pages[0].items.empty());

    // With rows the header prints it.
    janela->cbFiltrarDataAbate->click();
    janela->edtOrdemProducao->setPlainText("1000\n\n2000");
    visualiza();
    ASSERT_TRUE(caixa("ppLblOrdemProducao"));
    EXPECT_EQ(caixa("ppLblOrdemProducao")->texto, "1000, 2000");
    EXPECT_EQ(janela->linhas().lidas(), 6);

    // An empty memo: every OP, "<Todas>".
    janela->edtOrdemProducao->setPlainText("  \n");
    // A memo with spaces and line breaks alone counts as empty. The stored list is emptied as
    // well, so the numbers of the previous run do not linger under key 1.
    janela->MontaFiltroOrdemProducao();
    EXPECT_EQ(chave1(), QList<int>());
    EXPECT_EQ(janela->Execucao().filtrarOP, 0);
    EXPECT_EQ(janela->Execucao().listaOPFiltro, "<Todas>");

    // A line that is not a number stops with the conversion message.
    janela->edtOrdemProducao->setPlainText("12\nabc");
    ErrorBoxRecorder erros;
    visualiza();
    EXPECT_EQ(erros.messages(), QStringList({"'abc' não é um valor inteiro válido."}));
    // The lines are converted and stored one by one, so 12 is already in the table when "abc"
    // stops the run. The next run has to rebuild the list from scratch.
    EXPECT_EQ(chave1(), QList<int>({12}));
    // Still 2 from the two good runs above: the conversion error ends the command before the
    // report is produced.
    EXPECT_EQ(visualizacoes, 2);
}

// A plant user's keys, as one table: each row acts on the real window (or on
// the real preview of its report) and states what the user must see.
TEST_F(JanelaR13, TeclasComoOUsuarioDigita)
{
    TF_RMapeamentoDesossaV7 &w = *janela;
    w.activateWindow();
    // Keys reach a widget through the focus, and focus needs an active window. Without this wait
    // the first key presses could go nowhere.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.cbFiltrarDataDesossa->click(); // enables the date-time edits

    // A click into a date edit's text, the caret inside its first section.
    const auto clicaNaData = [](QDateTimeEdit *data) {
        // The click has to land on the line edit inside the date edit, because that child owns the
        // text and the caret.
        auto *texto = data->findChild<QLineEdit *>();
        data->setFocus(Qt::MouseFocusReason);
        // Between the day's two digits.
        const int x = 4 + texto->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
    };
    // The preview, on a report of several pages, driven while it is open.
    SampleReport exemplo;
    // Opens a real preview with show() and not exec(), so the steps run in line here. It waits up
    // to ten seconds for the pages to be ready. An ASSERT inside a lambda leaves that lambda
    // alone, so after a failure in here the table goes on to its next row.
    const auto naPrevia = [&](const std::function<void(TCF_Preview7 &)> &passos) {
        TCF_Preview7 previa;
        previa.setReport(exemplo.report);
        previa.resize(900, 650);
        previa.show();
        previa.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&previa));
        ASSERT_TRUE(QTest::qWaitFor([&] { return previa.Executed; }, 10000));
        passos(previa);
    };
    // Sends the key to whichever widget has the focus at that moment, so a series of Tabs walks
    // through the window as it does for a user.
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };

    // One row of the table: a name for the failure message, the keys to press and the state to
    // check afterwards. The rows that use the preview do their checking while it is open and leave
    // confere empty.
    struct Caso {
        const char *nome;
        std::function<void()> teclas;
        std::function<void()> confere;
    };
    // The rows share one window and run in this order. Some build on the text left by the ones
    // before: "1000" and "2000" are typed in one row, "3000" is added in the next, and later rows
    // expect the three lines. Moving or removing a row changes what the others find.
    const Caso casos[] = {
        {"clique na data do abate e 05122026",
         [&] {
             clicaNaData(w.cxDateEditDataAbate);
             // Eight digits without separators: the edit moves from day to month to year by
             // itself, giving 5 December 2026.
             QTest::keyClicks(QApplication::focusWidget(), "05122026");
         },
         [&] { EXPECT_EQ(w.cxDateEditDataAbate->date(), QDate(2026, 12, 5)); }},
        {"clique na entrada da desossa e 05122026063000",
         [&] {
             clicaNaData(w.cxDateEditDataDesossaInicial);
             // Fourteen digits fill the date and then hour, minute and second: 05/12/2026
             // 06:30:00.
             QTest::keyClicks(QApplication::focusWidget(), "05122026063000");
         },
         [&] {
             EXPECT_EQ(w.cxDateEditDataDesossaInicial->dateTime(), QDateTime(QDate(2026, 12, 5), QTime(6, 30)));
         }},
        {"Ctrl+Enter no memo de OPs quebra a linha",
         [&] {
             w.edtOrdemProducao->clear();
             w.edtOrdemProducao->setFocus(Qt::MouseFocusReason);
             QTest::keyClicks(w.edtOrdemProducao, "1000");
             tecla(Qt::Key_Return, Qt::ControlModifier);
             QTest::keyClicks(w.edtOrdemProducao, "2000");
         },
         [&] {
             EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "1000\n2000");
             EXPECT_EQ(QApplication::focusWidget(), w.edtOrdemProducao);
             // The break must go into the order memo alone. An empty observation shows that the
             // focus did not move on before "2000" was typed.
             EXPECT_TRUE(w.edtObservacao->toPlainText().isEmpty());
         }},
        {"Shift+Enter (teclado numérico) também",
         [&] {
             // The numeric keypad sends Key_Enter with the keypad modifier, a different key code
             // from the main Key_Return, so the window has to handle both.
             tecla(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
             QTest::keyClicks(w.edtOrdemProducao, "3000");
         },
         [&] { EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "1000\n2000\n3000"); }},
        {"Enter sozinho segue para a Observação",
         [&] { tecla(Qt::Key_Return); },
         [&] {
             // Without Ctrl or Shift, Enter moves to the next field and the text stays as it was,
             // with no break at its end.
             EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "1000\n2000\n3000");
             EXPECT_EQ(QApplication::focusWidget(), w.edtObservacao);
         }},
        {"Tab sai do memo de OPs sem tabulação no texto, Shift+Tab volta",
         [&] {
             w.edtOrdemProducao->setFocus(Qt::MouseFocusReason);
             tecla(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.edtObservacao);
             tecla(Qt::Key_Tab); // the observation memo is left the same way
             ASSERT_EQ(QApplication::focusWidget(), w.cbCamarasSequestro);
             // Two steps back for the two steps forward: from the check box to the observation,
             // and from there to the order memo. The texts are compared below to show that neither
             // memo took a tab character.
             tecla(Qt::Key_Backtab, Qt::ShiftModifier);
             tecla(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         [&] {
             EXPECT_EQ(QApplication::focusWidget(), w.edtOrdemProducao);
             EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "1000\n2000\n3000");
             EXPECT_TRUE(w.edtObservacao->toPlainText().isEmpty());
         }},
        {"da Família à caixa da data do abate em três Tabs, digitando a data no caminho",
         [&] {
             w.edtFamilia->setFocus(Qt::MouseFocusReason);
             tecla(Qt::Key_Tab);
             // The end date is visited before the start date, and the family's search button is no
             // stop on the way.
             ASSERT_EQ(QApplication::focusWidget(), w.cxDateEditDataAbateFinal);
             // Typed right after arriving by Tab, without a click. The digits must replace the
             // date from the day on, giving 7 December 2026.
             QTest::keyClicks(QApplication::focusWidget(), "07122026");
             tecla(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.cxDateEditDataAbate);
             tecla(Qt::Key_Tab);
         },
         [&] {
             EXPECT_EQ(QApplication::focusWidget(), w.cbFiltrarDataAbate);
             EXPECT_EQ(w.cxDateEditDataAbateFinal->date(), QDate(2026, 12, 7));
         }},
        {"uma parada por data e hora, nos dois sentidos",
         [&] {
             w.cxDateEditDataDesossaInicial->setFocus(Qt::MouseFocusReason);
             // Qt's date-time edit would normally use Tab to go from day to month and so on. Here
             // a single Tab has to leave the whole field, and a single Shift+Tab has to enter it
             // again.
             tecla(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.cxDateEditDataDesossaFinal);
             tecla(Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), w.cbFiltrarDataDesossa);
             tecla(Qt::Key_Backtab, Qt::ShiftModifier);
             tecla(Qt::Key_Backtab, Qt::ShiftModifier);
         },
         [&] { EXPECT_EQ(QApplication::focusWidget(), w.cxDateEditDataDesossaInicial); }},
        {"a página digitada depois de voltar à prévia substitui a da caixa",
         [&] {
             naPrevia([&](TCF_Preview7 &previa) {
                 // Page 3 is the target of the typed number below, so the sample needs at least
                 // three pages.
                 ASSERT_GE(previa.pages().pageCount(), 3);
                 ASSERT_EQ(QApplication::focusWidget(), previa.NumEdit1);
                 // The user looks at another window; the preview moves on
                 // meanwhile, then comes back to the front.
                 QWidget outra;
                 outra.show();
                 outra.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
                 // The page changes while another window is in front, so the number box is updated
                 // to 2 without the user being in it.
                 previa.ppViewer1->nextPage();
                 ASSERT_EQ(previa.NumEdit1->text(), "2");
                 previa.activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(&previa));
                 ASSERT_EQ(QApplication::focusWidget(), previa.NumEdit1);
                 // On the return to the preview the old "2" must be replaced. If the digit were
                 // merely added, the box would hold 23 or 32 and not 3.
                 QTest::keyClicks(previa.NumEdit1, "3");
                 tecla(Qt::Key_Return);
                 EXPECT_EQ(previa.ppViewer1->absolutePageNo(), 3);
                 EXPECT_EQ(previa.NumEdit1->text(), "3");
             });
         },
         [] {}},
        {"Esc na lista de zoom aberta fecha só a lista",
         [&] {
             naPrevia([&](TCF_Preview7 &previa) {
                 previa.AdrockComboBox1->setFocus(Qt::MouseFocusReason);
                 previa.AdrockComboBox1->showPopup();
                 QAbstractItemView *lista = previa.AdrockComboBox1->view();
                 ASSERT_TRUE(QTest::qWaitFor([&] { return lista->isVisible(); }));
                 // The open list is a window of its own, so Esc is sent to its view. Closing it
                 // must not also reject the preview behind it.
                 QTest::keyClick(lista, Qt::Key_Escape);
                 EXPECT_FALSE(lista->isVisible());
                 EXPECT_TRUE(previa.isVisible());
                 EXPECT_EQ(previa.result(), 0);
                 // Esc on the window itself still closes it.
                 tecla(Qt::Key_Escape);
                 EXPECT_FALSE(previa.isVisible());
             });
         },
         [] {}},
        {"Ctrl+End mostra o topo da última página, Ctrl+Home o da primeira",
         [&] {
             naPrevia([&](TCF_Preview7 &previa) {
                 QScrollBar *vertical = previa.ppViewer1->verticalScrollBar();
                 const int paginas = previa.pages().pageCount();
                 ASSERT_GE(paginas, 2);
                 // The page must be taller than the visible part; otherwise the scroll value would
                 // be 0 all the time and the checks for the top of a page would prove nothing.
                 ASSERT_GT(vertical->maximum(), 0);
                 previa.NumEdit1->setFocus(Qt::MouseFocusReason);
                 tecla(Qt::Key_End); // the bottom of page 1
                 // Plain End stays on the page and goes to its bottom, so the jump that follows
                 // starts from a scrolled position and has to bring it back to 0.
                 ASSERT_EQ(vertical->value(), vertical->maximum());
                 tecla(Qt::Key_End, Qt::ControlModifier);
                 EXPECT_EQ(previa.ppViewer1->absolutePageNo(), paginas);
                 EXPECT_EQ(vertical->value(), 0);
                 // Scrolled down once more, so that the 0 expected after Ctrl+Home comes from the
                 // key and not from the position already being at the top.
                 tecla(Qt::Key_End);
                 tecla(Qt::Key_Home, Qt::ControlModifier);
                 EXPECT_EQ(previa.ppViewer1->absolutePageNo(), 1);
                 EXPECT_EQ(vertical->value(), 0);
             });
         },
         [] {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        c.teclas();
        c.confere();
    }
}

TEST_F(JanelaR13, InicioDaDesossaDepoisDoFim)
{
    janela->cbFiltrarDataDesossa->click();
    EXPECT_EQ(janela->filtrarDataDesossa, 1);
    EXPECT_TRUE(janela->cxDateEditDataDesossaInicial->isEnabled());
    janela->cxDateEditDataDesossaInicial->setDateTime(QDateTime(baser13::diaBase(), QTime(10, 0)));
    // One second before the start, the smallest difference the fields can hold in this direction.
    janela->cxDateEditDataDesossaFinal->setDateTime(QDateTime(baser13::diaBase(), QTime(9, 59, 59)));
    janela->edtOrdemProducao->setPlainText("2000");
    ErrorBoxRecorder erros;
    visualiza();
    EXPECT_EQ(mensagens, QStringList({"Data Final maior do que a data Inicial !"}));
    EXPECT_EQ(icones, QList<QMessageBox::Icon>({QMessageBox::NoIcon}));
    EXPECT_TRUE(erros.messages().isEmpty());
    EXPECT_EQ(visualizacoes, 0);
    // The date check comes before the queries, so the report's data set has not been opened at
    // all.
    EXPECT_FALSE(janela->linhas().aberta());
    // The order list has already been stored by then: the run writes the filter first and checks
    // the dates after it.
    EXPECT_EQ(chave1(), QList<int>({2000}));

    // With the filter off the same dates are bound but ignored.
    mensagens.clear();
    // The click turns the filter off again while both edits keep their reversed values, and the
    // run goes through without a message.
    janela->cbFiltrarDataDesossa->click();
    visualiza();
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(visualizacoes, 1);
    EXPECT_EQ(janela->linhas().lidas(), 0); // line 1, OP 2000 is on line 2
}

TEST_F(JanelaR13, BuscasDeFamiliaEHabilitacao)
{
    TF_RMapeamentoDesossaV7 &w = *janela;
    w.edtFamilia->setValue(101);
    // The exit handler is called directly, so its result can be checked without moving the focus.
    w.edtFamiliaExit();
    EXPECT_EQ(w.lblFamilia->text(), "Traseiro Especial");

    w.edtFamilia->setValue(999);
    // An unknown family warns, goes back to 0 and "<Todas>", and then throws Abort to stop
    // whatever was going on. An unknown qualification, further down, resets the same way but shows
    // a critical icon and does not throw.
    EXPECT_THROW(w.edtFamiliaExit(), Abort);
    EXPECT_EQ(mensagens, QStringList({"Família de Rendimento não encontrada no Sistema!"}));
    EXPECT_EQ(icones.value(0), QMessageBox::Warning);
    EXPECT_EQ(w.edtFamilia->text(), "0");
    EXPECT_EQ(w.lblFamilia->text(), "<Todas>");

    mensagens.clear();
    icones.clear();
    w.edtHabilitacao->setValue(99);
    EXPECT_NO_THROW(w.edtHabilitacaoExit());
    EXPECT_EQ(mensagens, QStringList({"Habilitação não encontrada!"}));
    EXPECT_EQ(icones.value(0), QMessageBox::Critical);
    EXPECT_EQ(double(w.edtHabilitacao->Value()), 0);
    EXPECT_EQ(w.lblHabilitacao->text(), "<Todas>");
    w.edtHabilitacao->setValue(11);
    w.edtHabilitacaoExit();
    // The label shows the description alone, while the search list has the code in front of it, as
    // in "CH - Chile".
    EXPECT_EQ(w.lblHabilitacao->text(), "Chile");

    // The family search hands back a code; the label follows.
    respostaPesquisa = QStringList({"102"});
    w.btnFamiliaClick();
    EXPECT_TRUE(sqlPesquisa.contains("referencia_rastreabilidade in (1, 2, 3)"));
    EXPECT_EQ(double(w.edtFamilia->Value()), 102);
    EXPECT_EQ(w.lblFamilia->text(), "Ponta de Agulha");
    // Cancelled: nothing changes.
    respostaPesquisa.reset();
    w.btnHabilitacaoClick();
    // The SQL was still handed to the search, so the dialog did open; it is the empty answer that
    // leaves the 11 in place.
    EXPECT_TRUE(sqlPesquisa.contains("< Todos >"));
    EXPECT_EQ(double(w.edtHabilitacao->Value()), 11);
}

TEST_F(JanelaR13, PesquisaDeOrdensAcrescentaAoMemo)
{
    TF_RMapeamentoDesossaV7 &w = *janela;
    w.edtOrdemProducao->setPlainText("2000");
    respostaPesquisa = QStringList({"2000", "3000"});
    w.btnOrdemProducaoClick();
    // Found orders are added below what was typed, without removing repeats, so 2000 stands twice.
    // That does no harm to the report, as a repeated number in the stored list does not repeat its
    // rows.
    EXPECT_EQ(w.edtOrdemProducao->toPlainText(), "2000\n2000\n3000");
    EXPECT_EQ(w.txtOrdemProducao->text(), "");
    // Without the deboning filter: 60 months back to the end of today.
    const QDate hoje = QDate::currentDate();
    EXPECT_TRUE(sqlPesquisa.contains("to_date('" + hoje.addMonths(-60).toString("dd/MM/yyyy") + "', 'DD/MM/YYYY')"))
        << sqlPesquisa.toStdString();
    // The end date is a day plus 0.99999 of a day. Of 86400 seconds that is 86399.1, so the range
    // reaches 23:59:59 and stops short of the next day.
    EXPECT_TRUE(sqlPesquisa.contains("to_date('" + hoje.toString("dd/MM/yyyy") + "', 'DD/MM/YYYY') + 0.99999"));
    // With it: the two days of the deboning range.
    w.cbFiltrarDataDesossa->click();
    w.cxDateEditDataDesossaInicial->setDateTime(QDateTime(QDate(2026, 2, 1), QTime(6, 0)));
    w.cxDateEditDataDesossaFinal->setDateTime(QDateTime(QDate(2026, 2, 3), QTime(18, 0)));
    w.btnOrdemProducaoClick();
    // The times in the fields, 06:00 and 18:00, are dropped: the search covers both days in full,
    // even though the report's own range uses the hours.
    EXPECT_TRUE(sqlPesquisa.contains("to_date('01/02/2026', 'DD/MM/YYYY')"));
    EXPECT_TRUE(sqlPesquisa.contains("to_date('03/02/2026', 'DD/MM/YYYY') + 0.99999"));
}

TEST_F(JanelaR13, ParametrosComOsTiposDeclarados)
{
    janela->cbFiltrarDataAbate->click();
    visualiza();
    ASSERT_EQ(visualizacoes, 1);
    EXPECT_EQ(janela->linhas().lidas(), 6);
    using data::ParamType;
    // Expected types of the main query's parameters. The legend's list further down has some of
    // the same names with another type: REFERENCIA_RASTREABILIDADE and the filter switches are
    // Integer here and Float there, so the two queries cannot share one binding routine blindly.
    const std::vector<std::pair<const char *, ParamType>> relatorio = {
        {"ID_LINHA_PRODUCAO", ParamType::Float},      {"ORDENACAO", ParamType::Float},
        {"REFERENCIA_RASTREABILIDADE", ParamType::Integer}, {"ID_DESTINO_ABATE", ParamType::Float},
        {"IMPRIME_CARCACA_SEQUESTRO", ParamType::Float}, {"filtrar_data_desossa", ParamType::Integer},
        {"DATA_INICIAL", ParamType::DateTime},        {"DATA_FINAL", ParamType::DateTime},
        {"filtrar_data_abate", ParamType::Integer},   {"DATA_ABATE", ParamType::Date},
        {"DATA_ABATE_FINAL", ParamType::Date},        {"FILTRAROP", ParamType::Integer},
    };
    for (auto [nome, tipo] : relatorio) {
        const data::Parameter *p = janela->Q_Relatorio.findParam(nome);
        // findParam returns a pointer, so a missing name has to end the test here, before it is
        // used.
        ASSERT_TRUE(p) << nome;
        EXPECT_EQ(p->type(), tipo) << nome;
        // Even the dates of a filter that is switched off must have a value; the switch, not a
        // null, tells the statement to ignore them.
        EXPECT_FALSE(p->isNull()) << nome;
    }
    EXPECT_EQ(janela->Q_Relatorio.findParam("ID_LINHA_PRODUCAO")->value().toDouble(), 1);
    EXPECT_EQ(janela->Q_Relatorio.findParam("filtrar_data_abate")->value().toInt(), 0);
    const std::vector<std::pair<const char *, ParamType>> legenda = {
        {"REFERENCIA_RASTREABILIDADE", ParamType::Float}, {"id_linha_producao", ParamType::Float},
        {"ID_DESTINO_ABATE", ParamType::Float},       {"IMPRIME_CARCACA_SEQUESTRO", ParamType::Float},
        {"filtrar_data_desossa", ParamType::Float},   {"DATA_INICIAL", ParamType::DateTime},
        {"DATA_FINAL", ParamType::DateTime},          {"filtrar_data_abate", ParamType::Float},
        {"DATA_ABATE", ParamType::Date},              {"DATA_ABATE_FINAL", ParamType::Date},
        {"FILTRAROP", ParamType::Float},
    };
    for (auto [nome, tipo] : legenda) {
        const data::Parameter *p = janela->Q_Legenda.findParam(nome);
        ASSERT_TRUE(p) << nome;
        EXPECT_EQ(p->type(), tipo) << nome;
    }
}

// The report of line 1 with the slaughter filter off (the fixture's dates are
// not today's).
class RelatorioR13 : public JanelaR13 {
protected:
    // The base version must come first because it creates the window. The box is checked when the
    // window is shown, so one click turns the filter off; a second one would turn it on again.
    void SetUp() override
    {
        JanelaR13::SetUp();
        janela->cbFiltrarDataAbate->click();
    }
};

TEST_F(RelatorioR13, ColunaCamaraDesligadaERestaurada)
{
    // The other columns take over the chamber's space. The lot moves from 13.76 to 0, and the
    // SISBOV column grows from 33.60 to 46.30. The weight column does not move: 29.90 + 46.30 =
    // 76.20, its position in both layouts.
    janela->chkExibirCamara->setChecked(false);
    visualiza();
    ASSERT_EQ(visualizacoes, 1);
    EXPECT_FALSE(existe("ppRetCamara"));
    EXPECT_FALSE(existe("ppTxtCamara"));
    const struct {
        const char *nome;
        double left, width;
    } semCamara[] = {{"ppRetLote", 0, 9.53}, {"ppRetSeq", 9.53, 9.26}, {"ppRetBanda", 18.79, 11.11},
                     {"ppRetSisbov", 29.90, 46.30}, {"pprecPeso", 76.20, 21.96}};
    for (const auto &e : semCamara) {
        auto c = caixa(e.nome);
        ASSERT_TRUE(c) << e.nome;
        EXPECT_NEAR(c->box.x(), kMargem + e.left, 0.006) << e.nome;
        EXPECT_NEAR(c->box.width(), e.width, 0.006) << e.nome;
    }
    EXPECT_EQ(janela->linhas().lidas(), 6);

    // The same window and report object as before, so the run has to put back the positions that
    // the previous one changed, not merely make the column visible.
    janela->chkExibirCamara->setChecked(true);
    visualiza();
    const struct {
        const char *nome;
        double left, width;
    } comCamara[] = {{"ppRetCamara", 0, 14.02}, {"ppRetLote", 13.76, 9.53}, {"ppRetSeq", 23.02, 9.26},
                     {"ppRetBanda", 32.02, 11.11}, {"ppRetSisbov", 42.86, 33.60}, {"pprecPeso", 76.20, 21.96}};
    for (const auto &e : comCamara) {
        auto c = caixa(e.nome);
        ASSERT_TRUE(c) << e.nome;
        EXPECT_NEAR(c->box.x(), kMargem + e.left, 0.006) << e.nome;
        EXPECT_NEAR(c->box.width(), e.width, 0.006) << e.nome;
    }
}

TEST_F(RelatorioR13, QuatroLayoutsNaPagina)
{
    // One combination of the two check boxes with the positions it must produce; -1 for
    // horarioCaixa means that no time column is printed. Position and width of the last column add
    // up to the same edge in each row: 146.05 + 51.33, 124.32 + 73.06 and 103.12 + 94.26 are all
    // 197.38.
    struct Caso {
        bool peso, horario;
        double sif, horarioCaixa, conforme, conformeLargura;
    } casos[] = {
        {true, true, 97.90, 106.36, 146.05, 51.33},
        {true, false, 97.90, -1, 124.32, 73.06},
        {false, true, 76.17, 84.63, 124.32, 73.06},
        {false, false, 76.17, -1, 103.12, 94.26},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.peso) + std::to_string(c.horario));
        // The four cases run on one window, so each run must work from the layout left by the one
        // before and not count on the design positions.
        janela->ckbExibePeso->setChecked(c.peso);
        janela->ckbExibeHorario->setChecked(c.horario);
        visualiza();
        ASSERT_TRUE(caixa("ppreclblSif"));
        EXPECT_NEAR(caixa("ppreclblSif")->box.x(), kMargem + c.sif, 0.006);
        ASSERT_TRUE(caixa("ppreclblConformePara"));
        EXPECT_NEAR(caixa("ppreclblConformePara")->box.x(), kMargem + c.conforme, 0.006);
        EXPECT_NEAR(caixa("ppreclblConformePara")->box.width(), c.conformeLargura, 0.006);
        // Checked over the whole report in both directions: present when a position is given,
        // absent when it is -1.
        EXPECT_EQ(existe("pprecHorario"), c.horarioCaixa > 0);
        if (c.horarioCaixa > 0) {
            EXPECT_NEAR(caixa("pprecHorario")->box.x(), kMargem + c.horarioCaixa, 0.006);
        }
        // No weight column and no "kg" total anywhere without the weight.
        for (const char *e : {"pprecPeso", "ppedtPeso", "pplblKgOp", "pplblKgData", "pplblKgGeral",
                              "ppedtSomaPesoGeral"})
            EXPECT_EQ(existe(e), c.peso) << e;
        // The table keeps its right edge.
        EXPECT_NEAR(caixa("ppreclblConformePara")->box.right(), kMargem + 197.38, 0.02);
    }
}

TEST_F(RelatorioR13, LegendaSemPesoEObservacao)
{
    janela->ckbExibePeso->setChecked(false);
    // An observation made of spaces and line breaks counts as empty, so neither its label nor its
    // memo may be printed.
    janela->edtObservacao->setPlainText("   \n  ");
    visualiza();
    ASSERT_EQ(visualizacoes, 1);
    // The legend is looked up on the last page, whatever the number of pages turns out to be.
    const int ultima = modelo.pageCount();
    ASSERT_TRUE(caixa("ppreclblPecaTraseiro", ultima));
    // Without the weight boxes the piece boxes are widened to fill their place; the weight
    // headings and totals must be gone from the report.
    EXPECT_NEAR(caixa("ppreclblPecaTraseiro", ultima)->box.width(), 28.84, 0.006);
    EXPECT_NEAR(caixa("ppreclblPecaGeral", ultima)->box.width(), 28.60, 0.006);
    ASSERT_TRUE(caixa("ppedtPecaTraseiro", ultima));
    EXPECT_NEAR(caixa("ppedtPecaTraseiro", ultima)->box.width(), 26.72, 0.006);
    EXPECT_FALSE(existe("ppreclblPesoTraseiro"));
    EXPECT_FALSE(existe("ppedtPesoGeral"));
    EXPECT_FALSE(existe("ppLabel7"));
    EXPECT_FALSE(existe("ppMemoObservacao"));

    // Counts blank when zero except the overall column; the legend's rows.
    QStringList descricoes;
    for (const Caixa &c : caixas("ppDBText18", ultima))
        descricoes << c.texto;
    EXPECT_EQ(descricoes, QStringList({"CH - Chile", "UE - União Europeia", "UE - União Europeia"}));
    QStringList dianteiros;
    for (const Caixa &c : caixas("ppedtPecaDianteiro", ultima))
        dianteiros << c.texto;
    EXPECT_TRUE(dianteiros.join("").isEmpty());

    // Three lines with a blank one in the middle: a text with content brings the label and the
    // memo back on the next run.
    janela->edtObservacao->setPlainText("Primeira linha\n\nTerceira linha");
    visualiza();
    EXPECT_TRUE(existe("ppLabel7"));
    ASSERT_TRUE(existe("ppMemoObservacao"));
}

TEST_F(RelatorioR13, CabecalhoComDesossaAMeiaNoiteEDataDeEmissao)
{
    janela->cbFiltrarDataDesossa->click();
    janela->cxDateEditDataDesossaInicial->setDateTime(QDateTime(baser13::diaBase(), QTime(0, 0)));
    janela->cxDateEditDataDesossaFinal->setDateTime(QDateTime(baser13::diaBase(), QTime(23, 59, 59)));
    visualiza();
    ASSERT_EQ(visualizacoes, 1);
    // A time of exactly midnight is left out and the date stands alone. The end at 23:59:59 keeps
    // its time.
    EXPECT_EQ(caixa("ppLblEntradaDesossaInicio")->texto, "10/03/2026");
    EXPECT_EQ(caixa("ppLblEntradaDesossaFinal")->texto, "10/03/2026 23:59:59");
    EXPECT_TRUE(existe("ppLabel6"));
    EXPECT_FALSE(existe("ppLabel18"));
    EXPECT_FALSE(caixa("ppLblDataAbate")); // empty: nothing printed
    // Company 1 prints the issue date.
    EXPECT_TRUE(janela->Execucao().ImprimiDataEmissao);
    EXPECT_TRUE(existe("ppLabel3"));
    EXPECT_TRUE(existe("ppSystemVariable1"));
    EXPECT_EQ(caixa("ppLbFamilia")->texto, "<Todas>");
    EXPECT_EQ(caixa("ppDBText4")->texto, "TESTE");
    EXPECT_EQ(caixa("ppLabel25")->texto, "R13");
    // Totals of the OP and the day: six rows, 410.75 kg.
    EXPECT_EQ(caixa("ppDBCalc9")->texto, "6");
    // Printed in kilograms with three decimals and a decimal comma, so 410.75 reads "410,750".
    EXPECT_EQ(caixa("ppedtSomaPesoOP")->texto, "410,750");
}

TEST_F(RelatorioR13, ImprimeVaiParaAImpressora)
{
    janela->ExecutaImprime();
    // The print command goes through the Imprime hook alone; the preview hook must not be called
    // on the way.
    EXPECT_EQ(impressoes, 1);
    EXPECT_EQ(visualizacoes, 0);
}

} // namespace

namespace {

// Visualiza as the user gets it: the preview window, modal, with the report's
// pages; the window is released when it closes.
TEST_F(RelatorioR13, VisualizaAbreAPrevia)
{
    TF_RMapeamentoDesossaV7 &w = *janela;
    w.Visualiza = [&w](engine::Report &) {}; // replaced below by a fresh window's default
    // A new window without the fixture's hooks, so it keeps its default Visualiza, the one that
    // opens the preview.
    auto real = std::make_unique<TF_RMapeamentoDesossaV7>();
    real->show();
    real->cbFiltrarDataAbate->click();
    int paginas = -1;
    bool viuPrevia = false;
    const QString dir = qEnvironmentVariable("DESOSSA_BINARY_DIR");
    // Queued before ExecutaVisualiza because that call does not return while the modal preview is
    // open. The timer fires once events are being processed and then plays the user from inside.
    QTimer::singleShot(0, [&] {
        QElapsedTimer t;
        t.start();
        TCF_Preview7 *previa = nullptr;
        while (t.elapsed() < 10000) {
            // Keeps events flowing while it waits, so the preview can open and lay out its pages.
            // The cast gives null for no modal window or one of another kind, and the loop goes on
            // for up to ten seconds.
            QApplication::processEvents();
            previa = qobject_cast<TCF_Preview7 *>(QApplication::activeModalWidget());
            if (previa && previa->Executed)
                break;
        }
        if (previa) {
            viuPrevia = true;
            paginas = previa->pages().pageCount();
            // The pictures are saved when DESOSSA_BINARY_DIR is set; the checks do not depend on
            // them.
            if (!dir.isEmpty())
                previa->grab().save(QDir(dir).filePath("r13-previa.png"));
            // Closes the preview, which lets the blocked ExecutaVisualiza return. Without it the
            // test would hang.
            previa->reject();
        }
    });
    real->ExecutaVisualiza();
    EXPECT_TRUE(viuPrevia);
    EXPECT_EQ(paginas, 1);
    // After the command has returned no modal window may be left in front of the filter window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    if (!dir.isEmpty())
        real->grab().save(QDir(dir).filePath("r13-janela.png"));
}

} // namespace

namespace {

TEST_F(RelatorioR13, DuasDatasDeAbateNaMesmaOPDaoDoisBlocos)
{
    janela->DBLookupComboBoxLinha->setCurrentIndex(janela->DBLookupComboBoxLinha->findData(5.0));
    ASSERT_EQ(janela->LinhaEscolhida(), 5);
    visualiza();
    ASSERT_EQ(janela->linhas().lidas(), 2);
    QStringList ops;
    for (const Caixa &c : caixas("ppDBText12"))
        ops << c.texto;
    // One order with two slaughter dates. The date is part of the description, so the report
    // starts a new block for it. The order's total is printed once per block, twice here, while
    // the day's total appears once because both blocks belong to the same OP date.
    EXPECT_EQ(ops, QStringList({"5000 OP linha 5 - Abate: 09/03/2026", "5000 OP linha 5 - Abate: 10/03/2026"}));
    EXPECT_EQ(caixas("ppLabel40").size(), 2u); // "Total OP"
    EXPECT_EQ(caixas("ppLabel27").size(), 1u); // "Total Data": one OP date
}

TEST_F(RelatorioR13, LegendaDesligadaNaoImprime)
{
    janela->CkB_ExibirLegenda->setChecked(false);
    visualiza();
    EXPECT_FALSE(existe("ppLabel43"));
    EXPECT_FALSE(existe("ppDBText18"));
    // Belongs to the summary and not to the legend, so switching the legend off must leave it in
    // place.
    EXPECT_TRUE(existe("ppLabel14")); // "Total Geral" of the summary
    // Switched on again in the same window, to show that the hidden part of the report comes back.
    janela->CkB_ExibirLegenda->setChecked(true);
    visualiza();
    EXPECT_TRUE(existe("ppLabel43"));
}

// F3 in a field must do the same as its search button: fill in the answer and bring the label up
// to date. The keys go to the real widgets, so their event handling is part of what is tested.
TEST_F(JanelaR13, F3AbreAPesquisaDoCampo)
{
    respostaPesquisa = QStringList({"103"});
    janela->edtFamilia->setFocus();
    QTest::keyClick(janela->edtFamilia, Qt::Key_F3);
    EXPECT_EQ(janela->lblFamilia->text(), "Dianteiro");
    respostaPesquisa = QStringList({"1000"});
    janela->edtOrdemProducao->setFocus();
    QTest::keyClick(janela->edtOrdemProducao, Qt::Key_F3);
    // The memo was empty, so the order found by the search stands alone without a leading line
    // break.
    EXPECT_EQ(janela->edtOrdemProducao->toPlainText(), "1000");
}

} // namespace

namespace {

TEST_F(RelatorioR13, LogotipoLidoUmaVezPorJanelaEDataDeEmissaoDesligada)
{
    // A small image made in memory and stored as BMP bytes. Its unusual size, 60 by 20, lets the
    // check below recognise that the picture in the report is the one from the database.
    QImage logo(60, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "BMP"));
    banco->executa("UPDATE VELTO_FIS__EMPRESA SET LOGOTIPO = ? WHERE CODIGO_EMPRESA = 1", {bmp});
    // Changed before the first run, so the run finds the issue date switched off for company 1.
    banco->executa("UPDATE VELTO_PEC__PARAMETROS SET DATA_EMISSAO_RELATORIO = 0 WHERE CODIGO_EMPRESA = 1");

    visualiza();
    ASSERT_TRUE(caixa("ppImage1"));
    EXPECT_EQ(janela->ppRelatorio.get<engine::Image>("ppImage1").picture.size(), QSize(60, 20));
    EXPECT_FALSE(janela->Execucao().ImprimiDataEmissao);
    // Label and date go together, while the element with the user's name stays: the switch must
    // not hide the rest of that line.
    EXPECT_FALSE(existe("ppLabel3"));
    EXPECT_FALSE(existe("ppSystemVariable1"));
    EXPECT_TRUE(existe("ppDBText4")); // user and page stay

    // The logo is not read again by this window: a removed logo still prints.
    banco->executa("UPDATE VELTO_FIS__EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1");
    visualiza();
    EXPECT_TRUE(caixa("ppImage1"));
    // A new window reads it afresh.
    SetUp();
    janela->cbFiltrarDataAbate->click();
    visualiza();
    EXPECT_FALSE(caixa("ppImage1"));
    // Puts the company's setting back to 1, the value that the header's test and the statement's
    // test expect.
    banco->executa("UPDATE VELTO_PEC__PARAMETROS SET DATA_EMISSAO_RELATORIO = 1 WHERE CODIGO_EMPRESA = 1");
}

} // namespace

namespace {

// A statement that would run for hours opens behind the modal progress window: Esc
// there interrupts it and the command ends in the silent Abort, with no window left;
// the connection serves the next statement.
TEST_F(JanelaR13, EscNaJanelaDeProgressoInterrompeAAbertura)
{
    // Twenty copies of one table without a join condition, so the count has to go through every
    // combination: three rows alone would give 3 to the 20th power, about 3.5 billion.
    QStringList tabelas;
    for (int i = 0; i < 20; ++i)
        tabelas << QStringLiteral("VELTO_PCP.FAMILIA F%1").arg(i);
    data::Query longa(ConexaoPrincipal());
    longa.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabelas.join(QStringLiteral(", ")));
    bool viuProgresso = false;
    QTimer vigia;
    // Looks every 50 ms for a modal progress window and presses Esc there. It fires during the
    // opening because AbreCancelavel keeps events going while the statement runs. The label is
    // compared here and checked later, when the window no longer exists.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto *progresso = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget())) {
            viuProgresso = progresso->labelText() == QStringLiteral("Lendo os dados do relatório...");
            QTest::keyClick(progresso, Qt::Key_Escape);
        }
    });
    vigia.start(50);
    EXPECT_THROW(comum::AbreCancelavel(janela.get(), ConexaoPrincipal(), [&] { longa.open(); }), Abort);
    // Stopped before the next opening, so that no further Esc can reach it and turn the expected
    // database error into a cancellation.
    vigia.stop();
    EXPECT_TRUE(viuProgresso);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The connection's hook for the running statement must be empty again, or later statements on
    // the same connection would still call into the finished opening.
    EXPECT_FALSE(ConexaoPrincipal().whileRunning);

    // An error of the opening itself, not cancelled, passes through as it is.
    longa.setSql(QStringLiteral("SELECT NAO_EXISTE FROM VELTO_PCP.FAMILIA"));
    // A column that does not exist fails at once. The caller must get the DatabaseError itself, so
    // that a real error is not mistaken for the user's silent cancel.
    EXPECT_THROW(comum::AbreCancelavel(janela.get(), ConexaoPrincipal(), [&] { longa.open(); }), data::DatabaseError);

    longa.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM VELTO_PCP.FAMILIA"));
    // The same query object and connection work again after an interruption and an error, without
    // being opened anew.
    longa.open();
    EXPECT_GT(longa.fieldByName(QStringLiteral("N")).asInteger(), 0);
}

} // namespace
