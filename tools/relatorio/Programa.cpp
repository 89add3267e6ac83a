/*
 * Runs the command line: Executa answers help and version, passes `verificar` on, and otherwise
 * calls executa and turns its exceptions into messages and exit statuses. executa checks the
 * arguments, connects, prepares the report and writes it in the chosen format. The rows are read
 * through a chain of sources, digest inside progress, so that writing the file also counts and
 * digests them. The stamp can therefore be completed only after the last row has passed, which is
 * why the writers get callbacks for it. Nothing is committed until the whole output has been
 * written.
 */
#include "Programa.h"

#include "Andamento.h"
#include "Argumentos.h"
#include "Carimbo.h"
#include "DigestoLinhas.h"
#include "LinhasCompactadas.h"
#include "Verificacao.h"
#include "Conexao.h"
#include "Layout.h"
#include "Relatorios.h"
#include "Saida.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Error.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <new>
#include <optional>
#include <cstdio>
#include <initializer_list>

namespace cli {

namespace {

// Both the argument parser and the help text read this list, so an option added here is accepted
// and documented at once.
const std::vector<Opcao> kOpcoesComuns = {
    {"--saida", "ARQUIVO", "arquivo gerado; a extensão escolhe o formato: .pdf, .png (uma imagem por página), "
                           ".xlsx (planilha com as linhas) ou .csv (\";\", vírgula decimal, UTF-8)",
     "--saida R13.pdf"},
    {"--config", "ARQUIVO", "configuração da conexão, no formato de config/demo.ini (padrão: config/demo.ini)",
     "--config /etc/desossa/planta.ini"},
    {"--carimbo", QString(),
     "CSV: o carimbo também na primeira linha, como comentário (sempre em ARQUIVO.csv.carimbo; "
     "os outros formatos o levam sempre dentro do arquivo)",
     "--carimbo"},
    {"--ajuda", QString(), "mostra esta ajuda (também --help ou -h)", "--ajuda"},
    {"--versao", QString(), "mostra a versão do programa (também --version)", "--versao"},
};

// Compares whole arguments at any position, so "r20 --ajuda" asks for help as well.
bool pedeAlgum(const QStringList &args, std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes) {
        if (args.contains(QLatin1String(n)))
            return true;
    }
    return false;
}

// Brazilian decimal comma, one digit: 1234 ms gives "1,2 s".
QString segundos(qint64 ms)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Generates one report and returns 0; every failure leaves as an exception, for Executa to
// translate. Argument checks come first, so that a mistyped option is reported without a
// connection being made.
int executa(const QStringList &args, std::FILE *erro, bool terminal)
{
    QElapsedTimer relogio;
    relogio.start();
    if (args.isEmpty())
        throw ErroArgumento(QStringLiteral("informe o relatório (r13v7, r13v6, r20, rastreio) e --saida; veja --ajuda"));
    const TipoRelatorio *tipo = TipoRelatorioPorNome(args[0]);
    if (!tipo) {
        QStringList nomes;
        for (const TipoRelatorio &t : TiposRelatorio())
            nomes << t.nome;
        throw ErroArgumento(QStringLiteral("relatório desconhecido '%1' (use %2)").arg(args[0], nomes.join(QStringLiteral(", "))));
    }
    // The report's own options are added to the common ones, so an option of another report is not
    // in the list.
    std::vector<Opcao> aceitas = kOpcoesComuns;
    aceitas.insert(aceitas.end(), tipo->opcoes.begin(), tipo->opcoes.end());
    const Argumentos a = Argumentos::le(args.mid(1), aceitas);
    if (!a.tem("--saida") || a.valor("--saida").trimmed().isEmpty())
        throw ErroArgumento(QStringLiteral("--saida: informe o arquivo a gerar (.pdf, .png, .xlsx ou .csv)"));
    const QString destino = a.valor("--saida");
    const std::optional<Formato> formato = FormatoDoArquivo(destino);
    if (!formato)
        throw ErroArgumento(QStringLiteral("--saida: extensão de '%1' desconhecida (use .pdf, .png, .xlsx ou .csv)").arg(destino));
    // The report checks its own filters here, still before the session and the connection.
    tipo->confere(a);
    // A CSV's stamp goes beside it; a name the file system takes must leave room for it.
    constexpr int kMaiorNome = 255;
    const QString nomeCarimbo = QFileInfo(destino).fileName() + QStringLiteral(".carimbo");
    // The limit is measured in encoded bytes, not characters: an accented letter takes two in
    // UTF-8. ".carimbo" takes 8, which leaves 247 for the CSV's own name.
    if (*formato == Formato::Csv && QFile::encodeName(nomeCarimbo).size() > kMaiorNome)
        throw ErroArgumento(QStringLiteral("--saida: nome longo demais; o carimbo vai ao lado, em '%1', "
                                           "que não pode passar de %2 bytes")
                                .arg(nomeCarimbo)
                                .arg(kMaiorNome));

    UsoGlobalLibrary sessao;
    CapturaSinais sinais; // ends before the session, whose connection it stops
    // The path is made absolute first, so that a bare file name leads to the current directory.
    LimpaTemporariosAntigos(QFileInfo(QFileInfo(destino).absoluteFilePath()).absolutePath());
    ArquivoSaida saida(destino);
    Andamento andamento(erro, terminal);
    andamento.fase(QStringLiteral("Conectando..."));
    const Origem origem = Conecta(a.tem("--config") ? a.valor("--config") : ConfigPadrao());
    // Set only once there is a connection to interrupt. A statement stopped this way fails as a
    // database error, which Executa recognises by the pending signal.
    sinais.aoSinal([] { ConexaoPrincipal().interrupt(); });
    // A signal that came while connecting had no callback to run yet, so it is looked for here.
    Andamento::confere();
    andamento.fase(QStringLiteral("Lendo linhas..."));
    std::unique_ptr<relatorios::ExecucaoRelatorio> relatorio = tipo->Prepara(a);
    Andamento::confere();
    if (tipo->avisos) {
        for (const QString &aviso : tipo->avisos(*relatorio)) {
            // Progress goes to the same stream, so its line is cleared before a message is
            // printed.
            andamento.limpa();
            std::fprintf(erro, "desossa_relatorio: %s\n", qUtf8Printable(aviso));
        }
    }
    // The main table is the one the stamp's digest and the CSV take.
    std::vector<TabelaRelatorio> tabelas = relatorio->tabelas();
    // A copy, so that it keeps pointing at the original rows when the xlsx branch replaces the
    // source in `tabelas`. front() needs the report to have at least one table.
    const TabelaRelatorio principal = tabelas.front();

    Carimbo carimbo;
    carimbo.relatorio = tipo->nome;
    carimbo.titulo = tipo->titulo;
    carimbo.programa = TextoVersao().trimmed();
    // The filters come from the prepared report, not from the command line as typed.
    carimbo.filtros = JuntaArgumentos(relatorio->argumentos());
    carimbo.usuario = origem.usuario;
    carimbo.empresa = EmpresaAtual().toString();
    carimbo.banco = origem.banco;
    carimbo.geradoEm = QDateTime::currentDateTime();

    int linhas = 0;
    int paginas = 0;
    const Continua continua = [] { Andamento::confere(); };
    // Owns the second section, which the digest below reads by reference, so it must outlive it.
    // It is null for a report without one.
    const std::unique_ptr<SecaoSecundaria> secaoDoTipo = relatorio->secaoDoCarimbo();
    SecaoSecundaria *secao = secaoDoTipo.get();
    // The rows' count and digests are known once the rows have passed.
    auto registraDigestos = [&](FonteComDigesto &digesto) {
        carimbo.linhasSha256 = QString::fromLatin1(digesto.conclui());
        carimbo.linhas = digesto.linhas();
        carimbo.entradasSha256 = QString::fromLatin1(digesto.digestoSecao());
        carimbo.entradas = digesto.linhasSecao();
    };
    if (FormatoDePaginas(*formato)) {
        engine::Report &definicao = relatorio->definicao();
        // Kept so that the report's own source can be put back once the wrappers below are gone.
        engine::RowSource *fonte = definicao.source;
        // Both page formats carry the rows, and the second section: the PDF as
        // embedded files, the PNG in its first page.
        const std::unique_ptr<LinhasCompactadas> copia = CopiaDasLinhas(saida, QStringLiteral("linhas.tsv.z"));
        // Wraps the source: each row that passes is digested and also handed, in the same form, to
        // the compressed copy.
        FonteComDigesto digesto(*fonte, principal.colunas, [&copia](const QByteArray &linha) {
            copia->acrescenta(linha);
        });
        // Declared outside the `if` because the section's callback refers to it until the rows
        // end; null means there is nothing to attach.
        std::unique_ptr<LinhasCompactadas> copiaSecao;
        if (secao) {
            copiaSecao = CopiaDasLinhas(saida, QStringLiteral("entradas.tsv.z"));
            digesto.comSecao(*secao, [&copiaSecao](const QByteArray &linha) { copiaSecao->acrescenta(linha); });
        }
        // Builds the document's metadata once the rows have passed. The order matters: the digests
        // are completed first because the stamp holds them, and each copy is concluded before it
        // is attached, since until then its file lacks the end of the stream.
        auto metadados = [&] {
            registraDigestos(digesto);
            copia->conclui();
            engine::DocumentMetadata m = carimbo.metadados();
            m.attachments.push_back(carimbo::AnexoLinhas(saida.rascunho(QStringLiteral("linhas.tsv.z"))));
            if (copiaSecao) {
                copiaSecao->conclui();
                m.attachments.push_back(carimbo::AnexoEntradas(saida.rascunho(QStringLiteral("entradas.tsv.z"))));
            }
            return m;
        };
        // The layout reads from comAndamento, which reads from digesto, which reads from the
        // original source, so one pass serves the pages, the digest and the copy.
        FonteComAndamento comAndamento(digesto, andamento);
        // Points the report at a local object, so both ways out of the `try` below must restore
        // `fonte`.
        definicao.source = &comAndamento;
        engine::LayoutOptions opcoes;
        opcoes.progress = [&andamento](int feitas) {
            andamento.pagina(feitas);
            // May throw out of the layout when a signal has come, so a long report stops between
            // pages. The callback itself never asks to stop: it returns true.
            Andamento::confere();
            return true;
        };
        andamento.fase(QStringLiteral("Paginando"));
        try {
            if (*formato == Formato::Pdf) {
                // The callback receives the pages' digest, which has to be in the stamp before the
                // metadata is made from it.
                GravaPdf(definicao, opcoes, saida, &paginas, [&](const QByteArray &conteudo) {
                    carimbo.paginasSha256 = QString::fromLatin1(conteudo);
                    return metadados();
                });
            } else {
                // The whole layout is made before metadados is called, because only then have all
                // rows been read. No page digest is set for PNG.
                const engine::PageModel modelo = engine::layoutReport(definicao, opcoes);
                const engine::DocumentMetadata m = metadados();
                paginas = modelo.pageCount();
                andamento.fase(QStringLiteral("Gravando %1 páginas...").arg(paginas));
                GravaPng(modelo, saida, 150, continua, m);
            }
        } catch (...) {
            definicao.source = fonte;
            throw;
        }
        definicao.source = fonte;
        linhas = comAndamento.lidas();
    } else {
        // Without pages the table's rows are read directly, and no compressed copy is made.
        FonteComDigesto digesto(*principal.linhas, principal.colunas);
        if (secao)
            digesto.comSecao(*secao);
        FonteComAndamento comAndamento(digesto, andamento);
        andamento.fase(QStringLiteral("Gravando"));
        if (*formato == Formato::Xlsx) {
            // The workbook gets all the tables, but only the main one is read through the digest
            // and the progress.
            tabelas.front().linhas = &comAndamento;
            linhas = GravaXlsx(tabelas, saida, continua, [&] {
                registraDigestos(digesto);
                return carimbo.metadados();
            });
        } else {
            std::function<QString()> primeiraLinha;
            if (a.tem("--carimbo")) {
                // A function and not a text, because the line includes the digests: the writer
                // must call it only after the rows. It stays empty without --carimbo, and no first
                // line is asked for.
                primeiraLinha = [&] {
                    registraDigestos(digesto);
                    return carimbo.linhaComentario();
                };
            }
            linhas = GravaCsv(comAndamento, principal.colunas, saida, continua, primeiraLinha);
            // The stamp beside the CSV is written with or without --carimbo, so the digests are
            // recorded here too.
            registraDigestos(digesto);
            GravaCarimbo(carimbo, saida);
        }
    }
    // Last look for a signal, so that one that came during the writing still stops the run before
    // the commit.
    Andamento::confere();
    const QStringList arquivos = saida.commit();
    // Comes after the commit, so that a run that fails leaves the earlier pages alone.
    if (*formato == Formato::Png) {
        const QStringList antigas = RemovePaginasAntigas(saida.destino(), paginas);
        if (!antigas.isEmpty()) {
            andamento.limpa();
            std::fprintf(erro, "desossa_relatorio: %s\n",
                         qUtf8Printable(QStringLiteral("removidas %1 páginas de uma geração anterior (%2 ... %3)")
                                            .arg(antigas.size())
                                            .arg(QFileInfo(antigas.first()).fileName(),
                                                 QFileInfo(antigas.last()).fileName())));
        }
    }

    // An empty report is not a failure: the file has been written and the status is still 0; only
    // this notice tells the user.
    if (linhas == 0) {
        andamento.limpa();
        std::fprintf(erro, "desossa_relatorio: nenhuma linha para os filtros informados\n");
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // Builds a line such as "r13v7: 1.234 linhas, 12 páginas -> R13.pdf (3,4 s)". The pages are
    // left out for xlsx and csv, where `paginas` stays 0, and several files are shown as the first
    // and the last.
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

QString TextoVersao()
{
    return QStringLiteral("desossa_relatorio " DESOSSA_VERSAO "\n");
}

// The option lists come from the same tables that executa parses with, so the help follows them;
// the introduction and the examples are fixed text and must be kept in step by hand.
QString TextoAjuda()
{
    QString t = QStringLiteral(
        "desossa_relatorio: gera um relatório da desossa em arquivo, sem janela.\n\n"
        "Uso: desossa_relatorio RELATÓRIO [filtros...] --saida ARQUIVO [--config ARQUIVO] [--carimbo]\n"
        "     desossa_relatorio verificar ARQUIVO [--config ARQUIVO]\n\n"
        "A senha do usuário vem de DESOSSA_PASSWORD, do arquivo de configuração ou é pedida no terminal;\n"
        "nunca na linha de comando. Filtro omitido: o valor inicial da janela do relatório.\n"
        "Saída: 0 gerado; 2 argumento inválido; 1 falha do banco de dados ou do arquivo;\n"
        "130 interrompido por Ctrl+C (SIGINT); 143 interrompido por SIGTERM.\n\n"
        "Todo arquivo leva um carimbo: relatório, filtros, usuário, empresa, banco, data e hora, número de\n"
        "linhas e o SHA-256 das linhas (PDF: também das páginas). \"verificar\" lê o carimbo, confere o\n"
        "arquivo e roda o relatório de novo com os mesmos filtros no banco configurado. Saída: 0 mesmas\n"
        "linhas; 1 linhas acrescentadas, removidas ou alteradas (as primeiras listadas); 2 arquivo alterado,\n"
        "sem carimbo ou argumento inválido; 3 falha do banco de dados ou da leitura.\n\n"
        "Opções de todos os relatórios:\n");
    auto lista = [&t](const std::vector<Opcao> &opcoes) {
        for (const Opcao &o : opcoes) {
            // All four texts go in one arg() call, so a "%1" inside one of them would not be taken
            // for a placeholder. An option without a value gets no space after its name.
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
    // GNU's spellings too, so that scripts and help2man find them.
    if (pedeAlgum(args, {"--ajuda", "--help", "-h"})) {
        std::fputs(TextoAjuda().toUtf8().constData(), stdout);
        return 0;
    }
    if (pedeAlgum(args, {"--versao", "--version"})) {
        std::fputs(TextoVersao().toUtf8().constData(), stdout);
        return 0;
    }
    // Stays outside the `try` below, because its statuses have their own meaning: 2 also stands
    // for an altered file, and 3 for a database failure. Its result is returned as it is.
    if (!args.isEmpty() && args.first() == QLatin1String("verificar"))
        return Verifica(args.mid(1), stdout, erro);
    auto mensagem = [erro](const QString &texto) {
        std::fprintf(erro, "desossa_relatorio: %s\n", texto.toUtf8().constData());
    };
    // As the shell reports a process a signal ended: 130 for SIGINT, 143 for SIGTERM.
    auto interrompido = [&mensagem] {
        mensagem(QStringLiteral("interrompido; nenhum arquivo foi alterado"));
        return 128 + Andamento::sinal();
    };
    // Handlers are tried in order, so the specific ones must stay above std::exception: it would
    // take bad_alloc too, and the advice to choose a shorter period would be lost.
    try {
        return executa(args, erro, terminal);
    } catch (const ErroArgumento &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 2;
    } catch (const Interrompido &) {
        return interrompido();
    } catch (const data::DatabaseError &e) {
        // A statement stopped by the signal fails with the database's own words.
        if (Andamento::sinal())
            return interrompido();
        mensagem(QStringLiteral("erro do banco de dados: %1").arg(e.message()));
        return 1;
    } catch (const std::bad_alloc &) {
        mensagem(QStringLiteral("memória insuficiente para este relatório; escolha um período menor; "
                                "nenhum arquivo foi alterado"));
        return 1;
    } catch (const std::exception &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 1;
    }
}

} // namespace cli
