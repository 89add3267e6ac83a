/*
 * Turns command-line arguments into the R13 filter value and packages versions V7 and V6 of the
 * report as TipoRelatorio entries. Both steps of an entry share one reader,
 * FiltrosR13DosArgumentos: confere runs it with presets made from the local clock, and Prepara
 * runs it again with presets read from the database. Between the second reading and the run,
 * DescricoesR13 checks the codes against the database and fills in their texts. Prepara therefore
 * needs the main connection open, while confere works without it.
 */
#include "RelatorioR13.h"

#include "ExecucaoR13.h"
#include "InstrucoesR13.h"
#include "Relatorios.h"
#include "data/Global_Library.h"
#include "data/Query.h"
#include "data/RotinasBanco.h"

namespace cli {

namespace {

const QString kTodas = QStringLiteral("<Todas>");

// Both versions share the base list. The two options appended for V7 are also read only for V7 in
// FiltrosR13DosArgumentos, so a change to one place needs the same change in the other.
std::vector<Opcao> opcoesR13(r13::Versao versao)
{
    std::vector<Opcao> o = {
        {"--linha", "CÓDIGO", "Linha Produção (padrão: a primeira da lista da empresa atual)", "--linha 2"},
        {"--familia", "CÓDIGO", "Familia (padrão: 0, todas)", "--familia 101"},
        {"--abate", "DD/MM/AAAA[:DD/MM/AAAA]|todas",
         "Data do Abate, um dia ou um período; \"todas\" desliga o filtro (padrão: hoje)", "--abate 01/03/2026:07/03/2026"},
        {"--desossa", "DD/MM/AAAA[ HH:MM[:SS]][:DD/MM/AAAA[ HH:MM[:SS]]]",
         "Entrada Desossa, do início ao fim (padrão: sem filtro)", "--desossa \"10/03/2026 06:00:10/03/2026 18:00\""},
        {"--habilitacao", "CÓDIGO", "Habilitação (padrão: 0, todas)", "--habilitacao 11"},
        {"--op", "N[,N...]", "Ordem Produção, uma ou várias (padrão: todas)", "--op 5001,5002"},
        {"--sem-sequestro", QString(), "não imprime carcaças contidas em Câmaras de Sequestro", "--sem-sequestro"},
        {"--sem-peso", QString(), "não exibe o peso da desossa", "--sem-peso"},
        {"--sem-horario", QString(), "não exibe o horário da desossa", "--sem-horario"},
        {"--sem-legenda", QString(), "não exibe o quadro legenda", "--sem-legenda"},
        {"--sem-camara", QString(), "não exibe a coluna Câmara", "--sem-camara"},
    };
    if (versao == r13::Versao::V7) {
        o.push_back({"--ordem", "sequencia|horario", "Ordenação: Sequência Abate ou Horário da Desossa (padrão: sequencia)",
                     "--ordem horario"});
        o.push_back({"--observacao", "TEXTO", "Observação impressa no fim do relatório", "--observacao \"Conferido\""});
    }
    return o;
}

TipoRelatorio tipoR13(r13::Versao versao)
{
    TipoRelatorio t;
    t.nome = r13::ExecucaoR13::Nome(versao);
    t.titulo = r13::ExecucaoR13::Titulo(versao);
    t.opcoes = opcoesR13(versao);
    // Only an exception matters here, and the filters read are dropped. The local clock replaces
    // the server's and primeiraLinha stays 0, since neither preset can be fetched before
    // connecting.
    t.confere = [versao](const Argumentos &a) {
        PresetsR13 p;
        p.servidor = QDateTime::currentDateTime();
        FiltrosR13DosArgumentos(versao, a, p);
    };
    t.Prepara = [versao](const Argumentos &a) -> std::unique_ptr<relatorios::ExecucaoRelatorio> {
        r13::FiltrosR13 f = FiltrosR13DosArgumentos(versao, a, PresetsR13DoBanco());
        // Runs before execucao->Prepara, so an unknown code ends in a message naming its option
        // before the run is prepared.
        DescricoesR13(f);
        auto execucao = std::make_unique<r13::ExecucaoR13>(versao);
        try {
            execucao->Prepara(f);
            return execucao;
        } catch (const r13::ErroPeriodoDesossa &) {
            // The arguments' reader refuses such a period; kept for a caller's value.
            throw ErroArgumento(QStringLiteral("--desossa: Data Final maior do que a data Inicial !"));
        }
    };
    return t;
}

} // namespace

PresetsR13 PresetsR13DoBanco()
{
    PresetsR13 p;
    p.servidor = DataHoraServidor();
    data::Query linhas(ConexaoPrincipal());
    linhas.setSql(r13::InstrucaoLinhaProducao());
    linhas.open();
    // With no line listed primeiraLinha stays 0, and TextoLinhaListada later turns that 0 into the
    // message that no line is available.
    if (!linhas.isEmpty())
        p.primeiraLinha = linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    return p;
}

r13::FiltrosR13 FiltrosR13DosArgumentos(r13::Versao versao, const Argumentos &a, const PresetsR13 &presets)
{
    r13::FiltrosR13 f;
    // The window's state after it is shown.
    f.linha = presets.primeiraLinha;
    // Both ends start on the server's day, so without --abate the period is that single day.
    f.dataAbate = f.dataAbateFinal = presets.servidor.date();
    f.desossaInicial = f.desossaFinal = presets.servidor;

    if (a.tem("--linha"))
        f.linha = LeCodigo("--linha", a.valor("--linha"));
    if (a.tem("--familia"))
        f.familia = LeCodigo("--familia", a.valor("--familia"));
    if (a.tem("--habilitacao"))
        f.habilitacao = LeCodigo("--habilitacao", a.valor("--habilitacao"));
    if (a.tem("--abate")) {
        // The word is compared trimmed and in either case. Only the flag is cleared; the two dates
        // keep the preset day.
        if (a.valor("--abate").trimmed().compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0) {
            f.filtraDataAbate = false;
        } else {
            std::tie(f.dataAbate, f.dataAbateFinal) = LePeriodo("--abate", a.valor("--abate"));
        }
    }
    if (a.tem("--desossa")) {
        // Giving the option is what switches this filter on. The times preset above do not do so
        // by themselves.
        f.filtraDataDesossa = true;
        std::tie(f.desossaInicial, f.desossaFinal) = LePeriodoHorario("--desossa", a.valor("--desossa"));
    }
    if (a.tem("--op"))
        f.ordensProducao = LeListaNumeros("--op", a.valor("--op"));
    f.camarasSequestro = !a.tem("--sem-sequestro");
    f.exibePeso = !a.tem("--sem-peso");
    f.exibeHorario = !a.tem("--sem-horario");
    f.exibeLegenda = !a.tem("--sem-legenda");
    f.exibeCamara = !a.tem("--sem-camara");
    // For V6 both fields keep their defaults. LeEscolha gives the position in its list, so
    // sequencia is 0 and horario is 1, and reordering the names would change the meaning of
    // ordenacao.
    if (versao == r13::Versao::V7) {
        if (a.tem("--ordem"))
            f.ordenacao = LeEscolha("--ordem", a.valor("--ordem"), {QStringLiteral("sequencia"), QStringLiteral("horario")});
        f.observacao = a.valor("--observacao");
    }
    return f;
}

void DescricoesR13(r13::FiltrosR13 &f)
{
    // Called for its check alone: it throws when f.linha is not in the list, and the text it
    // returns is not used.
    TextoLinhaListada(r13::InstrucaoLinhaProducao(), f.linha);
    f.descricaoFamilia = kTodas;
    // Code 0 stands for all families, so nothing is looked up and the text stays at kTodas. The
    // qualification below follows the same rule.
    if (f.familia != 0) {
        const std::optional<QString> d = r13::DescricaoFamilia(f.familia);
        if (!d)
            throw ErroArgumento(QStringLiteral("--familia: Família de Rendimento não encontrada no Sistema!"));
        f.descricaoFamilia = *d;
    }
    f.descricaoHabilitacao = kTodas;
    if (f.habilitacao != 0) {
        const std::optional<QString> d = r13::DescricaoHabilitacao(f.habilitacao);
        if (!d)
            throw ErroArgumento(QStringLiteral("--habilitacao: Habilitação não encontrada!"));
        f.descricaoHabilitacao = *d;
    }
}

TipoRelatorio RelatorioR13V7() { return tipoR13(r13::Versao::V7); }
TipoRelatorio RelatorioR13V6() { return tipoR13(r13::Versao::V6); }

} // namespace cli
