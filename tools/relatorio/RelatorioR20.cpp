// R20 on the command line: its arguments read into the same filter value the
// window fills.

#include "ExecucaoR20.h"
#include "InstrucoesR20.h"
#include "Relatorios.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"

namespace cli {

namespace {

const QString kTodos = QStringLiteral("<Todos>");

std::vector<Opcao> opcoesR20()
{
    return {
        {"--linha", "CÓDIGO", "Linha Produção (padrão: 0, todas)", "--linha 1"},
        {"--producao", "DD/MM/AAAA[:DD/MM/AAAA]|todas",
         "Data Produção, um dia ou um período; \"todas\" desliga o filtro (padrão: hoje)",
         "--producao 09/03/2026:15/03/2026"},
        {"--abate", "DD/MM/AAAA[:DD/MM/AAAA]|todas",
         "Data Abate, um dia ou um período; \"todas\" desliga o filtro (padrão: sem filtro)", "--abate 08/03/2026"},
        {"--tipo-peca", "traseiro,agulha,dianteiro",
         "Tipo Peça, um ou vários: Traseiro, Ponta de Agulha, Dianteiro (padrão: os três)", "--tipo-peca traseiro,dianteiro"},
        {"--op", "N[,N...]", "Ordem de Produção, uma ou várias (padrão: todas do período)", "--op 5001,5002"},
        {"--destino", "SIGLA[,SIGLA...]", "Destino, um ou vários (padrão: todos)", "--destino UE,CHN"},
        {"--produto", "CÓDIGO", "Produto (padrão: 0, todos)", "--produto 1010"},
        {"--agrupar-habilitacao", QString(), "Agrupar Entradas por Tipo Peça e Habilitação", "--agrupar-habilitacao"},
        {"--sem-assinaturas", QString(), "não exibe as assinaturas", "--sem-assinaturas"},
        {"--observacao", "TEXTO", "Observação impressa no fim do relatório", "--observacao \"Conferido\""},
    };
}

bool todas(const QString &valor) { return valor.trimmed().compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0; }

} // namespace

// FiltrosIniciais gives the presets for the day passed in, and the options then override their own
// fields. No query is opened here, which lets confere call it with the local date before
// connecting and Prepara call it with the server's.
r20::FiltrosR20 FiltrosR20DosArgumentos(const Argumentos &a, const QDate &diaServidor)
{
    r20::FiltrosR20 f = r20::FiltrosIniciais(diaServidor);
    if (a.tem("--linha"))
        f.linha = LeCodigo("--linha", a.valor("--linha"));
    if (a.tem("--producao")) {
        // The flag is set outright in both directions. "todas" turns the filter off and leaves the
        // preset dates alone; a date or period turns it on, which matters for --abate below, whose
        // filter is off unless asked for.
        f.filtrarDataProducao = !todas(a.valor("--producao"));
        if (f.filtrarDataProducao)
            std::tie(f.dataInicio, f.dataFim) = LePeriodo("--producao", a.valor("--producao"));
    }
    if (a.tem("--abate")) {
        f.filtrarDataAbate = !todas(a.valor("--abate"));
        if (f.filtrarDataAbate)
            std::tie(f.dataAbateInicio, f.dataAbateFim) = LePeriodo("--abate", a.valor("--abate"));
    }
    if (a.tem("--tipo-peca")) {
        // Naming a piece replaces the preset of all three. With "traseiro,dianteiro" the three
        // flags are cleared, then two are set again and pontaAgulha stays false. Repeating a name
        // changes nothing.
        f.traseiro = f.pontaAgulha = f.dianteiro = false;
        for (const QString &parte : a.valor("--tipo-peca").split(QLatin1Char(','))) {
            // The case numbers are positions in the list passed to LeEscolha, so names and cases
            // must be reordered together.
            switch (LeEscolha("--tipo-peca", parte,
                              {QStringLiteral("traseiro"), QStringLiteral("agulha"), QStringLiteral("dianteiro")})) {
            case 0: f.traseiro = true; break;
            case 1: f.pontaAgulha = true; break;
            case 2: f.dianteiro = true; break;
            }
        }
    }
    if (a.tem("--op"))
        f.ordensProducao = LeListaNumeros("--op", a.valor("--op"));
    if (a.tem("--destino")) {
        for (const QString &parte : a.valor("--destino").split(QLatin1Char(','))) {
            // split keeps empty parts, so "UE,,CHN" or a trailing comma is refused here instead of
            // adding an empty destination to the filter.
            if (parte.trimmed().isEmpty())
                throw ErroArgumento(QStringLiteral("--destino: destino vazio em '%1'").arg(a.valor("--destino")));
            f.destinos << parte.trimmed();
        }
    }
    if (a.tem("--produto"))
        f.produto = LeCodigo("--produto", a.valor("--produto"));
    // Format 'f' without decimals keeps the code in plain digits; the default format would show
    // 1234567 as 1.23457e+06. DescricoesR20 puts this text in its error message.
    f.textoProduto = QString::number(f.produto, 'f', 0);
    f.descricaoProduto = kTodos;
    f.agruparPorHabilitacao = a.tem("--agrupar-habilitacao");
    f.assinaturas = !a.tem("--sem-assinaturas");
    f.observacao = a.valor("--observacao");
    return f;
}

// Needs filters already filled by FiltrosR20DosArgumentos. Unlike the product, the line is looked
// up even when it is 0, so the run goes on only if the list holds a row with that id.
void DescricoesR20(r20::FiltrosR20 &f)
{
    f.textoLinha = TextoLinhaListada(r20::InstrucaoLinhaProducao(), f.linha);
    // Product 0 means all products and keeps the text kTodos set by the reader.
    if (f.produto > 0) {
        const QVariant d = BuscaValor(QStringLiteral("VELTO_VEN.PRODUTO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("CODIGO_PRODUTO"), QString(), f.produto);
        if (d.isNull())
            throw ErroArgumento(QStringLiteral("--produto: Produto %1 não localizado.").arg(f.textoProduto));
        f.descricaoProduto = d.toString();
    }
}

TipoRelatorio RelatorioR20()
{
    TipoRelatorio t;
    t.nome = r20::ExecucaoR20::Nome();
    t.titulo = r20::ExecucaoR20::Titulo();
    t.opcoes = opcoesR20();
    t.confere = [](const Argumentos &a) { FiltrosR20DosArgumentos(a, QDate::currentDate()); };
    t.Prepara = [](const Argumentos &a) -> std::unique_ptr<relatorios::ExecucaoRelatorio> {
        // The server's date decides which day the presets call today, so a wrong clock on this
        // machine does not shift the report.
        r20::FiltrosR20 f = FiltrosR20DosArgumentos(a, DataHoraServidor().date());
        DescricoesR20(f);
        auto execucao = std::make_unique<r20::ExecucaoR20>();
        execucao->Prepara(f);
        return execucao;
    };
    return t;
}

} // namespace cli
