#include "Programa.h"

#include "Andamento.h"
#include "Argumentos.h"
#include "DemoConfig.h"
#include "Layout.h"
#include "Relatorios.h"
#include "Saida.h"
#include "data/Error.h"
#include "data/Global_Library.h"
#include "module/ConfiguracaoConexao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace cli {

namespace {

const std::vector<Opcao> kOpcoesComuns = {
    {"--saida", "ARQUIVO", "arquivo gerado; a extensão escolhe o formato: .pdf, .png (uma imagem por página), "
                           ".xlsx (planilha com as linhas) ou .csv (\";\", vírgula decimal, UTF-8)",
     "--saida R13.pdf"},
    {"--config", "ARQUIVO", "configuração da conexão, no formato de config/demo.ini (padrão: config/demo.ini)",
     "--config /etc/desossa/planta.ini"},
    {"--ajuda", QString(), "mostra esta ajuda", "--ajuda"},
};

QString configPadrao()
{
#ifdef DESOSSA_SOURCE_DIR
    return QStringLiteral(DESOSSA_SOURCE_DIR "/config/demo.ini");
#else
    return QStringLiteral("config/demo.ini");
#endif
}

// The user's password: the environment, the configuration file (as the host
// program reads it), or a prompt on the terminal without echo. Never an argument.
QString senhaDoUsuario(const DemoConfig &config)
{
    if (qEnvironmentVariableIsSet("DESOSSA_PASSWORD"))
        return qEnvironmentVariable("DESOSSA_PASSWORD");
    if (!config.password.isEmpty())
        return config.password;
    std::FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw ErroArgumento(QStringLiteral("senha do usuário %1 não informada: defina DESOSSA_PASSWORD").arg(config.user));
    const int fd = fileno(tty);
    termios antes{};
    const bool ehTerminal = tcgetattr(fd, &antes) == 0;
    if (ehTerminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &semEco);
    }
    std::fprintf(tty, "Senha do usuário %s: ", config.user.toUtf8().constData());
    std::fflush(tty);
    char linha[512] = {};
    const bool lida = std::fgets(linha, sizeof linha, tty) != nullptr;
    if (ehTerminal)
        tcsetattr(fd, TCSAFLUSH, &antes);
    std::fputs("\n", tty);
    std::fclose(tty);
    QString senha = QString::fromLocal8Bit(linha);
    while (senha.endsWith(QLatin1Char('\n')) || senha.endsWith(QLatin1Char('\r')))
        senha.chop(1);
    if (!lida)
        throw ErroArgumento(QStringLiteral("senha do usuário %1 não informada").arg(config.user));
    return senha;
}

void conecta(const QString &arquivoConfig)
{
    if (!QFileInfo(arquivoConfig).isFile())
        throw ErroArgumento(QStringLiteral("--config: arquivo '%1' não encontrado").arg(arquivoConfig));
    // The module's own settings (driver, role password) come from the same file
    // unless the environment says otherwise, as for the host program.
    if (qEnvironmentVariableIsEmpty("DESOSSA_CONFIG"))
        qputenv("DESOSSA_CONFIG", QFileInfo(arquivoConfig).absoluteFilePath().toLocal8Bit());
    const DemoConfig config = DemoConfig::read(arquivoConfig);
    if (config.database.isEmpty() || config.user.isEmpty())
        throw ErroArgumento(QStringLiteral("--config: '%1' não tem [conexao] banco e usuario").arg(arquivoConfig));
    ConfiguracaoConexao c;
    c.servidor = config.database;
    c.usuario = config.user;
    c.senha = senhaDoUsuario(config);
    c.empresaPadrao = QString::number(config.company, 'f', 0);
    if (!Global_Library)
        Global_Library = new TGlobal_Library;
    AbreConexaoPrincipal(c);
}

// Releases the data module the program created.
struct Sessao {
    bool criada = !Global_Library;
    ~Sessao()
    {
        if (criada) {
            delete Global_Library;
            Global_Library = nullptr;
        }
    }
};

QString segundos(qint64 ms)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

int executa(const QStringList &args, std::FILE *erro, bool terminal)
{
    QElapsedTimer relogio;
    relogio.start();
    if (args.isEmpty())
        throw ErroArgumento(QStringLiteral("informe o relatório (r13v7, r13v6, r20) e --saida; veja --ajuda"));
    const TipoRelatorio *tipo = TipoRelatorioPorNome(args[0]);
    if (!tipo) {
        QStringList nomes;
        for (const TipoRelatorio &t : TiposRelatorio())
            nomes << t.nome;
        throw ErroArgumento(QStringLiteral("relatório desconhecido '%1' (use %2)").arg(args[0], nomes.join(QStringLiteral(", "))));
    }
    std::vector<Opcao> aceitas = kOpcoesComuns;
    aceitas.insert(aceitas.end(), tipo->opcoes.begin(), tipo->opcoes.end());
    const Argumentos a = Argumentos::le(args.mid(1), aceitas);
    if (!a.tem("--saida") || a.valor("--saida").trimmed().isEmpty())
        throw ErroArgumento(QStringLiteral("--saida: informe o arquivo a gerar (.pdf, .png, .xlsx ou .csv)"));
    const QString destino = a.valor("--saida");
    const std::optional<Formato> formato = FormatoDoArquivo(destino);
    if (!formato)
        throw ErroArgumento(QStringLiteral("--saida: extensão de '%1' desconhecida (use .pdf, .png, .xlsx ou .csv)").arg(destino));
    tipo->confere(a);

    ArquivoSaida saida(destino);
    Andamento andamento(erro, terminal);
    Andamento::capturaSinais();
    Sessao sessao;
    andamento.fase(QStringLiteral("Conectando..."));
    conecta(a.tem("--config") ? a.valor("--config") : configPadrao());
    andamento.fase(QStringLiteral("Lendo linhas..."));
    std::unique_ptr<RelatorioPreparado> relatorio = tipo->prepara(a);
    Andamento::confere();

    int linhas = 0;
    int paginas = 0;
    const Continua continua = [] { Andamento::confere(); };
    if (FormatoDePaginas(*formato)) {
        engine::Report &definicao = relatorio->definicao();
        engine::RowSource *fonte = definicao.source;
        FonteComAndamento comAndamento(*fonte, andamento);
        definicao.source = &comAndamento;
        engine::LayoutOptions opcoes;
        opcoes.progress = [&andamento](int feitas) {
            andamento.pagina(feitas);
            Andamento::confere();
            return true;
        };
        andamento.fase(QStringLiteral("Paginando"));
        try {
            if (*formato == Formato::Pdf) {
                GravaPdf(definicao, opcoes, saida, &paginas);
            } else {
                const engine::PageModel modelo = engine::layoutReport(definicao, opcoes);
                paginas = modelo.pageCount();
                andamento.fase(QStringLiteral("Gravando %1 páginas...").arg(paginas));
                GravaPng(modelo, saida, 150, continua);
            }
        } catch (...) {
            definicao.source = fonte;
            throw;
        }
        definicao.source = fonte;
        linhas = comAndamento.lidas();
    } else {
        FonteComAndamento comAndamento(relatorio->linhas(), andamento);
        andamento.fase(QStringLiteral("Gravando"));
        if (*formato == Formato::Xlsx)
            linhas = GravaXlsx(comAndamento, relatorio->colunas(), saida, continua);
        else
            linhas = GravaCsv(comAndamento, relatorio->colunas(), saida, continua);
    }
    Andamento::confere();
    const QStringList arquivos = saida.commit();

    if (linhas == 0) {
        andamento.limpa();
        std::fprintf(erro, "desossa_relatorio: nenhuma linha para os filtros informados\n");
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString resumo = QStringLiteral("%1: %2 linhas").arg(tipo->nome, br.toString(linhas));
    if (paginas > 0)
        resumo += QStringLiteral(", %1 páginas").arg(br.toString(paginas));
    resumo += QStringLiteral(" -> %1").arg(arquivos.size() == 1 ? arquivos.first()
                                                                  : QStringLiteral("%1 ... %2").arg(arquivos.first(), arquivos.last()));
    resumo += QStringLiteral(" (%1)").arg(segundos(relogio.elapsed()));
    andamento.conclui(resumo);
    return 0;
}

} // namespace

QString TextoAjuda()
{
    QString t = QStringLiteral(
        "desossa_relatorio: gera um relatório da desossa em arquivo, sem janela.\n\n"
        "Uso: desossa_relatorio RELATÓRIO [filtros...] --saida ARQUIVO [--config ARQUIVO]\n\n"
        "A senha do usuário vem de DESOSSA_PASSWORD, do arquivo de configuração ou é pedida no terminal;\n"
        "nunca na linha de comando. Filtro omitido: o valor inicial da janela do relatório.\n"
        "Saída: 0 gerado; 2 argumento inválido; 1 falha do banco de dados ou do arquivo.\n\n"
        "Opções de todos os relatórios:\n");
    auto lista = [&t](const std::vector<Opcao> &opcoes) {
        for (const Opcao &o : opcoes) {
            t += QStringLiteral("  %1%2\n      %3\n      exemplo: %4\n")
                     .arg(o.nome, o.valor.isEmpty() ? QString() : QLatin1Char(' ') + o.valor, o.ajuda, o.exemplo);
        }
    };
    lista(kOpcoesComuns);
    for (const TipoRelatorio &r : TiposRelatorio()) {
        t += QStringLiteral("\n%1: %2\n").arg(r.nome, r.titulo);
        lista(r.opcoes);
    }
    t += QStringLiteral(
        "\nExemplos:\n"
        "  desossa_relatorio r13v7 --linha 2 --abate 09/03/2026 --saida R13.pdf\n"
        "  desossa_relatorio r13v6 --linha 2 --abate 01/03/2026:31/03/2026 --op 5001,5002 --saida R13.xlsx\n"
        "  desossa_relatorio r20 --linha 1 --producao 09/03/2026:15/03/2026 --saida R20.xlsx\n");
    return t;
}

int Executa(const QStringList &args, std::FILE *erro, bool terminal)
{
    if (args.contains(QStringLiteral("--ajuda"))) {
        std::fputs(TextoAjuda().toUtf8().constData(), stdout);
        return 0;
    }
    auto mensagem = [erro](const QString &texto) {
        std::fprintf(erro, "desossa_relatorio: %s\n", texto.toUtf8().constData());
    };
    try {
        return executa(args, erro, terminal);
    } catch (const ErroArgumento &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 2;
    } catch (const Interrompido &) {
        mensagem(QStringLiteral("interrompido; nenhum arquivo foi alterado"));
        return 130;
    } catch (const data::DatabaseError &e) {
        mensagem(QStringLiteral("erro do banco de dados: %1").arg(e.message()));
        return 1;
    } catch (const std::exception &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace cli
