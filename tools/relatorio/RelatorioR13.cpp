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

std::vector<ColunaTabela> colunasR13(const r13::FiltrosR13 &f)
{
    std::vector<ColunaTabela> c = {
        {QStringLiteral("Data"), QStringLiteral("DATA_ENTRADA"), TipoColuna::Data},
        {QStringLiteral("OP"), QStringLiteral("OP"), TipoColuna::Inteiro},
        {QStringLiteral("Descrição OP"), QStringLiteral("OP_DESCRICAO"), TipoColuna::Texto},
        {QStringLiteral("Data do Abate"), QStringLiteral("DATA_ABATE"), TipoColuna::Data},
        {QStringLiteral("Linha"), QStringLiteral("LINHA_PRODUCAO_OP"), TipoColuna::Texto},
    };
    if (f.exibeCamara)
        c.push_back({QStringLiteral("Câmara"), QStringLiteral("CAMARA"), TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Lote"), QStringLiteral("LOTE"), TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Seq."), QStringLiteral("SEQUENCIA_ABATE"), TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Banda"), QStringLiteral("BANDA"), TipoColuna::Texto});
    c.push_back({QStringLiteral("SISBOV"), QStringLiteral("NUMERO_DIA"), TipoColuna::Texto});
    if (f.exibePeso)
        c.push_back({QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), TipoColuna::Peso});
    c.push_back({QStringLiteral("SIF"), QStringLiteral("CODIGO_SIF"), TipoColuna::Texto});
    if (f.exibeHorario)
        c.push_back({QStringLiteral("Horário da Desossa"), QStringLiteral("DATA_MOVIMENTO"), TipoColuna::DataHora});
    c.push_back({QStringLiteral("Habilitação"), QStringLiteral("DESTINO"), TipoColuna::Texto});
    c.push_back({QStringLiteral("Conforme Para"), QStringLiteral("STATUS"), TipoColuna::Texto});
    return c;
}

class R13Preparado : public RelatorioPreparado {
public:
    R13Preparado(r13::Versao versao, const r13::FiltrosR13 &filtros) : m_versao(versao), m_execucao(versao)
    {
        m_execucao.prepara(filtros);
    }
    QStringList argumentos() const override { return ArgumentosR13(m_versao, m_execucao.filtros()); }
    engine::Report &definicao() override { return m_execucao.ppRelatorio; }
    engine::RowSource &linhas() override { return m_execucao.linhas(); }
    std::vector<ColunaTabela> colunas() const override { return colunasR13(m_execucao.filtros()); }

private:
    r13::Versao m_versao;
    r13::ExecucaoR13 m_execucao;
};

TipoRelatorio tipoR13(r13::Versao versao)
{
    TipoRelatorio t;
    const bool v7 = versao == r13::Versao::V7;
    t.nome = v7 ? QStringLiteral("r13v7") : QStringLiteral("r13v6");
    t.titulo = QStringLiteral("R13 - Mapeamento de Quartos Desossados (versão %1)").arg(v7 ? 7 : 6);
    t.opcoes = opcoesR13(versao);
    t.confere = [versao](const Argumentos &a) {
        PresetsR13 p;
        p.servidor = QDateTime::currentDateTime();
        FiltrosR13DosArgumentos(versao, a, p);
    };
    t.prepara = [versao](const Argumentos &a) -> std::unique_ptr<RelatorioPreparado> {
        r13::FiltrosR13 f = FiltrosR13DosArgumentos(versao, a, PresetsR13DoBanco());
        DescricoesR13(f);
        try {
            return std::make_unique<R13Preparado>(versao, f);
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
    if (!linhas.isEmpty())
        p.primeiraLinha = linhas.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat();
    return p;
}

r13::FiltrosR13 FiltrosR13DosArgumentos(r13::Versao versao, const Argumentos &a, const PresetsR13 &presets)
{
    r13::FiltrosR13 f;
    // The window's state after it is shown.
    f.linha = presets.primeiraLinha;
    f.dataAbate = f.dataAbateFinal = presets.servidor.date();
    f.desossaInicial = f.desossaFinal = presets.servidor;

    if (a.tem("--linha"))
        f.linha = LeCodigo("--linha", a.valor("--linha"));
    if (a.tem("--familia"))
        f.familia = LeCodigo("--familia", a.valor("--familia"));
    if (a.tem("--habilitacao"))
        f.habilitacao = LeCodigo("--habilitacao", a.valor("--habilitacao"));
    if (a.tem("--abate")) {
        if (a.valor("--abate").trimmed().compare(QLatin1String("todas"), Qt::CaseInsensitive) == 0) {
            f.filtraDataAbate = false;
        } else {
            std::tie(f.dataAbate, f.dataAbateFinal) = LePeriodo("--abate", a.valor("--abate"));
        }
    }
    if (a.tem("--desossa")) {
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
    if (versao == r13::Versao::V7) {
        if (a.tem("--ordem"))
            f.ordenacao = LeEscolha("--ordem", a.valor("--ordem"), {QStringLiteral("sequencia"), QStringLiteral("horario")});
        f.observacao = a.valor("--observacao");
    }
    return f;
}

void DescricoesR13(r13::FiltrosR13 &f)
{
    TextoLinhaListada(r13::InstrucaoLinhaProducao(), f.linha);
    f.descricaoFamilia = kTodas;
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

QStringList ArgumentosR13(r13::Versao versao, const r13::FiltrosR13 &f)
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    const QString instante = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    QStringList a = {QStringLiteral("--linha"), QString::number(f.linha, 'f', 0),
                     QStringLiteral("--familia"), QString::number(f.familia, 'f', 0),
                     QStringLiteral("--habilitacao"), QString::number(f.habilitacao, 'f', 0),
                     QStringLiteral("--abate"),
                     f.filtraDataAbate ? f.dataAbate.toString(dia) + QLatin1Char(':') + f.dataAbateFinal.toString(dia)
                                       : QStringLiteral("todas")};
    if (f.filtraDataDesossa)
        a << QStringLiteral("--desossa")
          << f.desossaInicial.toString(instante) + QLatin1Char(':') + f.desossaFinal.toString(instante);
    if (const QString ops = ListaDigitada(f.ordensProducao); !ops.isEmpty())
        a << QStringLiteral("--op") << ops;
    const std::pair<bool, const char *> chaves[] = {
        {f.camarasSequestro, "--sem-sequestro"}, {f.exibePeso, "--sem-peso"}, {f.exibeHorario, "--sem-horario"},
        {f.exibeLegenda, "--sem-legenda"},       {f.exibeCamara, "--sem-camara"},
    };
    for (const auto &[ligada, opcao] : chaves) {
        if (!ligada)
            a << QString::fromLatin1(opcao);
    }
    if (versao == r13::Versao::V7) {
        a << QStringLiteral("--ordem") << (f.ordenacao == 1 ? QStringLiteral("horario") : QStringLiteral("sequencia"));
        if (!f.observacao.isEmpty())
            a << QStringLiteral("--observacao") << f.observacao;
    }
    return a;
}

TipoRelatorio RelatorioR13V7() { return tipoR13(r13::Versao::V7); }
TipoRelatorio RelatorioR13V6() { return tipoR13(r13::Versao::V6); }

} // namespace cli
