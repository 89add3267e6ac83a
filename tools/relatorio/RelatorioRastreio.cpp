// The recall trace on the command line: exactly one start, read into the same
// filter value the window fills.

#include "ExecucaoRastreio.h"
#include "Relatorios.h"

namespace cli {

namespace {

// The list only describes the options for the user. Which of them may be combined is decided in
// FiltrosRastreioDosArgumentos, so a new option needs its rule there as well.
std::vector<Opcao> opcoesRastreio()
{
    return {
        {"--sisbov", "NÚMERO", "animal pelo número do DIA, brinco ou DIA de recepção rastreada (para frente)",
         "--sisbov 105000123456789"},
        {"--abate", "DD/MM/AAAA[:DD/MM/AAAA]",
         "com --sequencia: data de abate do animal; sem ela: o abate do dia ou período inteiro (para frente)",
         "--abate 14/12/2026 --sequencia 12"},
        {"--sequencia", "N", "sequência de abate, com --abate", "--sequencia 12"},
        {"--banda", "A|B", "só uma banda da carcaça, com --sequencia (padrão: as duas)", "--banda A"},
        {"--empresa", "CÓDIGO", "empresa da sequência de abate (padrão: todas que o usuário pode ver)", "--empresa 1"},
        {"--linha", "CÓDIGO", "linha de desossa, com o período de abate (padrão: todas)", "--linha 2"},
        {"--lote-abate", "N", "lote de abate inteiro (para frente)", "--lote-abate 7"},
        {"--lote", "N", "lote de saída, como impresso na etiqueta da caixa (para trás)", "--lote 9123"},
        {"--codigo", "CÓDIGO", "código de rastreabilidade, com --produto (para trás)", "--codigo BR-4507-141226"},
        {"--produto", "CÓDIGO", "produto do código de rastreabilidade", "--produto 2001"},
        {"--op", "N", "ordem de produção (para trás)", "--op 5001"},
    };
}

} // namespace

// Works in a fixed order: collect the starts given, insist on exactly one, refuse options that do
// not go with it, and only then read the values. The chain of branches at the end relies on this,
// since it never has to weigh two starts against each other.
rastreio::FiltrosRastreio FiltrosRastreioDosArgumentos(const Argumentos &a)
{
    using rastreio::Partida;
    rastreio::FiltrosRastreio f;
    // --sequencia is not a start of its own; it only changes how --abate is labelled and read.
    // Given alone it leaves partidas empty, and the user is asked for a start.
    const bool sequencia = a.tem("--sequencia");
    QStringList partidas;
    if (a.tem("--sisbov"))
        partidas << QStringLiteral("--sisbov");
    if (a.tem("--abate"))
        partidas << (sequencia ? QStringLiteral("--abate --sequencia") : QStringLiteral("--abate"));
    if (a.tem("--lote-abate"))
        partidas << QStringLiteral("--lote-abate");
    if (a.tem("--lote"))
        partidas << QStringLiteral("--lote");
    if (a.tem("--codigo"))
        partidas << QStringLiteral("--codigo");
    if (a.tem("--op"))
        partidas << QStringLiteral("--op");
    if (partidas.isEmpty())
        throw ErroArgumento(QStringLiteral("informe o início do rastreio: --sisbov, --abate (com --sequencia ou não), "
                                           "--lote-abate, --lote, --codigo com --produto ou --op"));
    // For --lote with --op the message begins with "--lote, --op", so the user sees which options
    // clash.
    if (partidas.size() > 1)
        throw ErroArgumento(QStringLiteral("%1: informe um só início do rastreio").arg(partidas.join(QStringLiteral(", "))));
    // Refuses an option that is present without its companion, so that it is not silently ignored.
    // An absent option passes whatever `permitido` says.
    auto soCom = [&a](const char *opcao, bool permitido, const char *comQue) {
        if (a.tem(QLatin1String(opcao)) && !permitido)
            throw ErroArgumento(QStringLiteral("%1: só vale com %2").arg(QLatin1String(opcao), QLatin1String(comQue)));
    };
    // Reached without --abate only when another start was given: "--lote 9123 --sequencia 12" has
    // one start and is stopped here.
    soCom("--sequencia", a.tem("--abate"), "--abate");
    // Testing `sequencia` alone is enough, because the line above has already refused --sequencia
    // without --abate.
    soCom("--banda", sequencia, "--abate e --sequencia");
    soCom("--empresa", sequencia, "--abate e --sequencia");
    // A line narrows a slaughter period only. With --sequencia the start is a single animal, so
    // --linha is refused there.
    soCom("--linha", a.tem("--abate") && !sequencia, "--abate sem --sequencia");
    soCom("--produto", a.tem("--codigo"), "--codigo");

    if (a.tem("--sisbov")) {
        f.partida = Partida::Identificacao;
        f.identificacao = a.valor("--sisbov").trimmed();
        // The value was trimmed just above, so an argument made of spaces counts as missing.
        if (f.identificacao.isEmpty())
            throw ErroArgumento(QStringLiteral("--sisbov: informe a identificação do animal"));
    } else if (a.tem("--abate") && sequencia) {
        f.partida = Partida::Sequencia;
        // With a sequence the date is one day, read by LeData; a period is accepted only in the
        // branch without --sequencia.
        f.dataAbate = LeData("--abate", a.valor("--abate"));
        f.sequencia = int(LeCodigo("--sequencia", a.valor("--sequencia")));
        // LeEscolha gives 0 for A and 1 for B. Adding 1 stores 1 or 2, so neither band is stored
        // as 0.
        if (a.tem("--banda"))
            f.banda = LeEscolha("--banda", a.valor("--banda"), {QStringLiteral("a"), QStringLiteral("b")}) + 1;
        if (a.tem("--empresa"))
            f.empresa = int(LeCodigo("--empresa", a.valor("--empresa")));
    } else if (a.tem("--abate")) {
        f.partida = Partida::PeriodoAbate;
        std::tie(f.dataAbate, f.dataAbateFim) = LePeriodo("--abate", a.valor("--abate"));
        if (a.tem("--linha"))
            f.linha = LeCodigo("--linha", a.valor("--linha"));
    } else if (a.tem("--lote-abate")) {
        f.partida = Partida::LoteAbate;
        f.loteAbate = LeCodigo("--lote-abate", a.valor("--lote-abate"));
    } else if (a.tem("--lote")) {
        f.partida = Partida::LoteSaida;
        f.loteSaida = LeCodigo("--lote", a.valor("--lote"));
    } else if (a.tem("--codigo")) {
        f.partida = Partida::Codigo;
        f.codigo = a.valor("--codigo").trimmed();
        if (f.codigo.isEmpty())
            throw ErroArgumento(QStringLiteral("--codigo: informe o código de rastreabilidade"));
        // soCom has refused --produto without --codigo; this closes the other direction, since the
        // code is traced together with its product.
        if (!a.tem("--produto"))
            throw ErroArgumento(QStringLiteral("--codigo: informe também --produto"));
        f.produto = LeCodigo("--produto", a.valor("--produto"));
    } else {
        // Only --op can be left here: partidas held exactly one start and the other five were
        // tested above.
        f.partida = Partida::OrdemProducao;
        f.ordemProducao = LeCodigo("--op", a.valor("--op"));
    }
    return f;
}

TipoRelatorio RelatorioRastreio()
{
    TipoRelatorio t;
    t.nome = rastreio::ExecucaoRastreio::Nome();
    t.titulo = rastreio::ExecucaoRastreio::Titulo();
    t.opcoes = opcoesRastreio();
    // This reader needs no presets, so confere and Prepara make the same call and accept the same
    // arguments.
    t.confere = [](const Argumentos &a) { FiltrosRastreioDosArgumentos(a); };
    t.Prepara = [](const Argumentos &a) -> std::unique_ptr<relatorios::ExecucaoRelatorio> {
        auto execucao = std::make_unique<rastreio::ExecucaoRastreio>();
        // A well-formed start may still not be found by the run. That exception becomes an
        // ErroArgumento, the type used for the other argument errors.
        try {
            execucao->Prepara(FiltrosRastreioDosArgumentos(a));
        } catch (const rastreio::PartidaNaoEncontrada &e) {
            throw ErroArgumento(QString::fromStdString(e.what()));
        }
        return execucao;
    };
    // The cast holds because Prepara above creates an ExecucaoRastreio. Passing the run of another
    // report to this function would be undefined behaviour.
    t.avisos = [](relatorios::ExecucaoRelatorio &execucao) {
        QStringList avisos;
        if (static_cast<rastreio::ExecucaoRastreio &>(execucao).resumo().ordensSemPermissao > 0)
            avisos << rastreio::AvisoSemPermissao();
        return avisos;
    };
    return t;
}

} // namespace cli
