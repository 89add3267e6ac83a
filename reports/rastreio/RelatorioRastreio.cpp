/*
 * Builds the page layout of a trace: header, title with warnings, a group per production order,
 * detail columns, summary and footer. MontaRelatorio picks the column table by direction and calls
 * one helper per band. Part of the text is fixed while the definition is built, and the rest is
 * filled by events that read the run and the current row during layout. Those events hold
 * references to the report and the run, so both must stay alive and in place while pages are made.
 */
#include "RelatorioRastreio.h"

#include "ExecucaoRastreio.h"
#include "reports/comum/Elementos.h"

#include <QColor>
#include <QLocale>

using namespace engine;
using namespace relatorios;

namespace rastreio {
namespace {

constexpr double kLargura = 277.0; // A4 landscape less the 10 mm margins
const QString kFormatoPeso = QStringLiteral("#,0.000;-#,0.000");
const QString kFormatoContagem = QStringLiteral("#,0;-#,0");
const QString kFormatoData = QStringLiteral("dd/mm/yyyy");
const QColor kCinza(0xEE, 0xEE, 0xEE);
const QColor kVermelho(0xB0, 0x00, 0x00);

// One detail column: campo is the field name the query must return, largura is in millimetres, and
// an empty formato asks for no format. The text is UTF-8, so titles go through fromUtf8.
struct Coluna {
    const char *titulo, *campo;
    double largura;
    Align alinhamento;
    const char *formato;
};

// The widths add up to 262 of the 277 mm. The rest of the line holds the DEVOLVIDO mark that
// MontaRelatorio puts at 262.5, so widening a column here means moving or shrinking that mark.
constexpr Coluna kColunasSaidas[] = {
    {"Lote (cx)", "LOTE", 18, Align::Left, ""},
    {"Produto", "CODIGO_PRODUTO", 14, Align::Left, ""},
    {"Descrição", "PRODUTO", 50, Align::Left, ""},
    {"Produção", "DATA_PRODUCAO", 20, Align::Left, "dd/mm/yyyy"},
    {"Código Rastr.", "CODIGO_RASTREABILIDADE", 30, Align::Left, ""},
    {"Peças", "PECAS", 14, Align::Right, "#,0.##"},
    {"Peso (kg)", "PESO", 20, Align::Right, "#,0.000;-#,0.000"},
    {"O.V.", "ORDEM_VENDA", 12, Align::Right, ""},
    {"Destino", "DESTINO", 30, Align::Left, ""},
    {"País", "PAIS", 28, Align::Left, ""},
    {"Armazenagem", "ARMAZENAGEM", 26, Align::Left, ""},
};

// The widths add up to 268 mm, which leaves 9 mm before the right edge.
constexpr Coluna kColunasPesagens[] = {
    {"Pesagem", "DATA_MOVIMENTO", 26, Align::Left, "dd/mm/yyyy hh:nn"},
    {"Peso (kg)", "PESO", 17, Align::Right, "#,0.000;-#,0.000"},
    {"Produto", "PRODUTO", 44, Align::Left, ""},
    {"Identificação", "IDENTIFICACAO", 32, Align::Left, ""},
    {"Lote Abate", "LOTE_ABATE", 16, Align::Right, ""},
    {"Seq.", "SEQUENCIA_ABATE", 11, Align::Right, ""},
    {"Banda", "BANDA", 10, Align::Center, ""},
    {"Abate", "DATA_ABATE", 19, Align::Left, "dd/mm/yyyy"},
    {"SIF", "SIF", 13, Align::Left, ""},
    {"Qualif.", "QUALIFICACAO", 14, Align::Left, ""},
    {"Câmara", "CAMARA", 44, Align::Left, ""},
    {"Recepção", "RECEPCAO", 22, Align::Left, ""},
};

// The locale is fixed, so the text doesn't depend on the machine's settings: 1234.5 gives
// 1.234,500.
QString kg(double valor) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 3); }

// Lays title and field of each column at the same x, so they stay aligned. x is the running sum of
// the widths, with half a millimetre free on either side: in the boxes' table the second column
// starts at 18, so its text begins at 18.5 and is 13 wide. N comes from the array, so a new row in
// the table needs no change here.
template <size_t N>
void colunas(Report &r, const Coluna (&lista)[N])
{
    const Font titulo = makeFont(7, true), dado = makeFont(7);
    Band &cab = r.pageHeader;
    // The strip covers 13 to 18 mm of the header, inside the height of 19 that cabecalho sets.
    shape(cab, QStringLiteral("ppFaixaTitulos"), 0, 13, kLargura, 5, kCinza, false);
    double x = 0;
    for (size_t i = 0; i < N; ++i) {
        const Coluna &c = lista[i];
        label(cab, QStringLiteral("ppTitulo%1").arg(i), x + 0.5, 13.8, c.largura - 1, 3.2, QString::fromUtf8(c.titulo),
              titulo, c.alinhamento);
        dbText(r.detail, QStringLiteral("ppCampo%1").arg(i), x + 0.5, 0.4, c.largura - 1, 3.2, QLatin1String(c.campo),
               dado, c.alinhamento, QString::fromUtf8(c.formato));
        x += c.largura;
    }
}

void cabecalho(Report &r, const ExecucaoRastreio &e)
{
    Band &cab = r.pageHeader;
    cab.height = 19;
    label(cab, QStringLiteral("ppTituloPagina"), 0, 0, 160, 5.8,
          e.adiante() ? QStringLiteral("Rastreio - do animal às caixas") : QStringLiteral("Rastreio - da caixa aos animais"),
          makeFont(14, true));
    label(cab, QStringLiteral("ppPartida"), 0, 7, kLargura, 4, DescricaoPartida(e.filtros()), makeFont(9, false, true));
    // 200 + 77 reaches the right edge at 277, where the text is aligned.
    auto *emissao = cab.add<SystemVariable>(QStringLiteral("ppEmissao"), 200, 0, 77, 4);
    emissao->variable = SystemVariableKind::PrintDateTime;
    emissao->font = makeFont(8);
    emissao->alignment = Align::Right;
}

void titulo(Report &r, const ExecucaoRastreio &e)
{
    Band &t = r.title;
    t.height = 12;
    t.canGrow = true;
    auto *regra = t.add<Memo>(QStringLiteral("ppRegra"), 0, 1, kLargura, 4);
    regra->text = e.regra();
    regra->font = makeFont(8, true);
    // These counts are read while the definition is built, so the run must have them before it
    // calls MontaRelatorio; a later change would not reach this text.
    QStringList avisos;
    const Resumo &s = e.resumo();
    if (s.empresasPartida > 1)
        avisos << QStringLiteral("A data e a sequência de abate existem em %1 empresas: todas estão listadas.")
                      .arg(s.empresasPartida);
    if (s.semOrigem > 0)
        avisos << QStringLiteral("ATENÇÃO: %1 pesagem(ns) sem origem registrada (nenhum animal ligado).").arg(s.semOrigem);
    if (s.ordensSemPermissao > 0)
        avisos << AvisoSemPermissao();
    auto *aviso = t.add<Memo>(QStringLiteral("ppAvisos"), 0, 6, kLargura, 4);
    // The rule's text can need more than one line, so the warnings are tied to it and not just to
    // their own fixed top.
    aviso->placedBelow = regra;
    aviso->text = avisos.join(QLatin1Char('\n'));
    aviso->font = makeFont(8, true);
    aviso->font.color = kVermelho;
    aviso->visible = !avisos.isEmpty();
}

// One section per value of the OP field. The rows must arrive with each order's lines together, or
// the same order would open more than one section.
void grupoOrdem(Report &r, const ExecucaoRastreio &e)
{
    Group *g = r.addGroup(QStringLiteral("ppGrupoOP"), QStringLiteral("OP"));
    g->keepTogether = false;
    g->reprintHeader = true;
    Band &h = g->header;
    h.height = 14;
    h.canGrow = true;
    linha(h, QStringLiteral("ppLinhaOP"), 0, 0.5, kLargura);
    auto *op = label(h, QStringLiteral("ppOP"), 0, 1.2, 160, 4.2, QString(), makeFont(9, true));
    auto *balanco = label(h, QStringLiteral("ppBalanco"), 0, 5.6, kLargura, 3.6, QString(), makeFont(8));
    auto *alerta = label(h, QStringLiteral("ppAlertaBalanco"), 160, 1.2, 117, 4.2,
                         QStringLiteral("SAÍDA MAIOR QUE A ENTRADA"), makeFont(9, true), Align::Right);
    alerta->font.color = kVermelho;
    auto *quartos = h.add<Memo>(QStringLiteral("ppQuartos"), 0, 9.6, kLargura, 3.4);
    quartos->font = makeFont(7);
    quartos->visible = false;
    // Runs for each header, since caption, balance and alert change with the order. The captured
    // pointers are the elements created above.
    g->beforeGenerate = [&r, &e, op, balanco, alerta, quartos] {
        const double numero = r.value(QStringLiteral("OP")).toDouble();
        // An order without a balance gives a default Balanco: empty texts, zero weights and a
        // yield of 0, with no division by zero. With 1000 kg in and 720 kg out the line shows
        // 72,00 %.
        const Balanco b = e.balancos().value(numero);
        op->caption = QStringLiteral("O.P. %1  %2  -  %3").arg(qlonglong(numero)).arg(b.descricao, b.linha);
        balanco->caption =
            QStringLiteral("Balanço da OP: entrada %1 kg, saída %2 kg, rendimento %3 %; devolvido (à parte) %4 kg")
                .arg(kg(b.entrada), kg(b.saida),
                     QLocale(QLocale::Portuguese, QLocale::Brazil).toString(b.rendimento(), 'f', 2), kg(b.devolvido));
        // Set both ways on every header, because the same label serves all the orders. The half
        // gram of tolerance keeps rounding residue from raising it: 100.001 kg out of 100.000
        // does, 100.0001 does not.
        alerta->visible = b.saidaAcimaEntrada();
        if (e.adiante()) {
            // Only the forward run fills these lines; backward, the memo stays hidden as created.
            const QStringList linhas = e.entradasPorOrdem().value(numero);
            quartos->text = QStringLiteral("Quartos do animal nesta OP:\n") + linhas.join(QLatin1Char('\n'));
            quartos->visible = true;
        }
    };
}

// Counted as the detail's rows passed: the text is made when the band prints.
QString textoResumo(const ExecucaoRastreio &e)
{
    const Resumo &v = e.resumo();
    QStringList linhas;
    linhas << QStringLiteral("Animais: %1    Ordens de produção: %2").arg(v.animais).arg(v.ordens);
    linhas << QStringLiteral("Quartos pesados: %1 (%2 kg)").arg(v.pesagens).arg(kg(v.pesoEntrada));
    if (e.adiante()) {
        // The lots counted include the returned ones, so they are taken off here: 12 lots with 2
        // returned print 10, and the 2 go on the next line.
        linhas << QStringLiteral("Lotes de saída (caixas): %1, %2 kg").arg(v.lotes - v.devolvidos).arg(kg(v.pesoSaida));
        linhas << QStringLiteral("Devolvidos (à parte): %1 caixa(s), %2 kg").arg(v.devolvidos).arg(kg(v.pesoDevolvido));
        linhas << QStringLiteral("Destinos / países afetados:");
        // The map's key is already the printed text, so each destination appears once, in key
        // order.
        for (auto it = v.destinos.cbegin(); it != v.destinos.cend(); ++it)
            linhas << QStringLiteral("    ") + it.key();
    } else if (v.semOrigem > 0) {
        linhas << QStringLiteral("Pesagens sem origem registrada: %1").arg(v.semOrigem);
    }
    return linhas.join(QLatin1Char('\n'));
}

void resumo(Report &r, const ExecucaoRastreio &e)
{
    Band &s = r.summary;
    s.height = 20;
    s.canGrow = true;
    linha(s, QStringLiteral("ppLinhaResumo"), 0, 1, kLargura, 0, 1.0);
    label(s, QStringLiteral("ppTituloResumo"), 0, 2, 100, 4.6, QStringLiteral("Resumo"), makeFont(10, true));
    auto *m = s.add<Memo>(QStringLiteral("ppResumo"), 0, 7.5, kLargura, 4);
    m->font = makeFont(8);
    auto *aviso = s.add<Memo>(QStringLiteral("ppAvisoPermissao"), 0, 12, kLargura, 4);
    aviso->placedBelow = m;
    aviso->text = AvisoSemPermissao();
    aviso->font = makeFont(8, true);
    aviso->font.color = kVermelho;
    // Unlike the counts, this one is taken while building and is not read again at print time.
    aviso->visible = e.resumo().ordensSemPermissao > 0;
    // Built any earlier, the text would miss the rows not yet read. Each print of the band makes
    // it again from the run's current counts.
    s.beforePrint = [&e, m] { m->text = textoResumo(e); };
}

void rodape(Report &r)
{
    Band &p = r.pageFooter;
    p.height = 6;
    linha(p, QStringLiteral("ppLinhaRodape"), 0, 0.5, kLargura);
    auto *pagina = p.add<SystemVariable>(QStringLiteral("ppPagina"), 200, 1.5, 77, 4);
    pagina->variable = SystemVariableKind::PageNofM;
    pagina->font = makeFont(8);
    pagina->alignment = Align::Right;
    label(p, QStringLiteral("ppRelatorio"), 0, 1.5, 60, 4, QStringLiteral("Rastreio"), makeFont(8));
}

} // namespace

// Expects a run whose balances and start are already resolved. The direction is decided here once
// and fixes the columns, so a run prepared with another start needs a new definition.
void MontaRelatorio(Report &r, const ExecucaoRastreio &execucao)
{
    // The events read the run's balances and lines, never a widget.
    const ExecucaoRastreio &e = execucao;
    r.page.orientation = Orientation::Landscape;
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 10;
    r.page.documentName = QStringLiteral("Rastreio");
    cabecalho(r, e);
    titulo(r, e);
    grupoOrdem(r, e);
    r.detail.height = 4;
    if (e.adiante()) {
        colunas(r, kColunasSaidas);
        auto *devolvido = label(r.detail, QStringLiteral("ppDevolvido"), 262.5, 0.4, 14, 3.2, QStringLiteral("DEVOLVIDO"),
                                makeFont(6, true), Align::Right);
        devolvido->font.color = kVermelho;
        // Tests the row's own DEVOLVIDO field and sets the mark both ways, or it would stay on for
        // the rows after a returned box.
        r.detail.beforePrint = [&r, devolvido] { devolvido->visible = r.value(QStringLiteral("DEVOLVIDO")).toInt() == 1; };
    } else {
        colunas(r, kColunasPesagens);
    }
    resumo(r, e);
    rodape(r);
}

} // namespace rastreio
