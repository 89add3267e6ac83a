#include "Verificacao.h"

#include "Argumentos.h"
#include "Carimbo.h"
#include "Conexao.h"
#include "DigestoLinhas.h"
#include "LeituraPdf.h"
#include "Relatorios.h"
#include "Saida.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>

namespace cli {

namespace {

// A file that is not what its stamp says, or has none (exit status 2).
class ArquivoAlterado : public std::runtime_error {
public:
    explicit ArquivoAlterado(const QString &m) : std::runtime_error(m.toStdString()) {}
};

// What the file says of itself and the rows it holds, comparable with a rerun.
struct Conteudo {
    Carimbo carimbo;
    // Rows as the file holds them, in the form `emCsv` says, without the header;
    // nothing when the format keeps only the digest.
    std::optional<QList<QByteArray>> linhas;
    bool emCsv = false;
};

QList<QByteArray> linhasCanonicas(const QByteArray &texto)
{
    QList<QByteArray> r = texto.split('\n');
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    if (!r.isEmpty())
        r.removeFirst(); // the header
    return r;
}

// CSV records, a quoted cell may hold a line break.
QList<QByteArray> registrosCsv(const QByteArray &texto)
{
    QList<QByteArray> r;
    QByteArray atual;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"')
            aspas = !aspas;
        if (!aspas && c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            r << atual;
            atual.clear();
            ++i;
            continue;
        }
        atual += c;
    }
    if (!atual.isEmpty())
        r << atual;
    return r;
}

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ArquivoIlegivel(f.errorString());
    return f.readAll();
}

Carimbo exigeCarimbo(const std::optional<Carimbo> &c)
{
    if (!c)
        throw ArquivoAlterado(QStringLiteral("o arquivo não tem carimbo"));
    return *c;
}

Conteudo lePdf(const QString &arquivo)
{
    std::optional<LeituraPdf> pdf;
    try {
        pdf.emplace(arquivo);
    } catch (const ArquivoIlegivel &) {
        throw ArquivoAlterado(QStringLiteral("o arquivo não tem carimbo (não é um PDF destes relatórios, ou foi regravado)"));
    }
    Conteudo c;
    try {
        c.carimbo = exigeCarimbo(Carimbo::dosCampos(pdf->informacao()));
        if (c.carimbo.paginasSha256.toLatin1() != pdf->digestoPaginas())
            throw ArquivoAlterado(QStringLiteral("arquivo alterado: as páginas não são as que o carimbo registrou"));
        const std::optional<QByteArray> linhas = pdf->anexo(QString::fromLatin1(kAnexoLinhas));
        if (!linhas
            || QCryptographicHash::hash(*linhas, QCryptographicHash::Sha256).toHex() != c.carimbo.linhasSha256.toLatin1())
            throw ArquivoAlterado(QStringLiteral("arquivo alterado: as linhas anexadas não são as que o carimbo registrou"));
        c.linhas = linhasCanonicas(*linhas);
    } catch (const ArquivoIlegivel &e) {
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: %1").arg(QString::fromUtf8(e.what())));
    }
    return c;
}

Conteudo leCsv(const QString &arquivo)
{
    Conteudo c;
    const QString lado = arquivo + QStringLiteral(".carimbo");
    if (!QFileInfo::exists(lado))
        throw ArquivoAlterado(QStringLiteral("o arquivo não tem carimbo ('%1' não existe)").arg(lado));
    c.carimbo = exigeCarimbo(Carimbo::doTexto(leArquivo(lado)));
    QByteArray texto = leArquivo(arquivo);
    if (texto.startsWith("\xEF\xBB\xBF"))
        texto.remove(0, 3);
    QList<QByteArray> registros = registrosCsv(texto);
    if (!registros.isEmpty() && registros.first().startsWith("# carimbo: "))
        registros.removeFirst();
    if (!registros.isEmpty())
        registros.removeFirst(); // the titles
    c.linhas = registros;
    c.emCsv = true;
    return c;
}

Conteudo lePng(const QString &arquivo)
{
    QImageReader leitor(arquivo, "png");
    std::vector<std::pair<QString, QString>> campos;
    for (const QString &chave : leitor.textKeys())
        campos.emplace_back(chave, leitor.text(chave));
    Conteudo c;
    c.carimbo = exigeCarimbo(Carimbo::dosCampos(campos));
    return c;
}

// A canonical row with its fields apart; a CSV row as it stands.
QString mostra(const QByteArray &linha)
{
    return QString::fromUtf8(linha).replace(QLatin1Char('\t'), QStringLiteral(" | "));
}

int verifica(const QStringList &args, std::FILE *saida)
{
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        throw ErroArgumento(QStringLiteral("informe o arquivo a conferir"));
    const QString arquivo = args.first();
    const Argumentos a = Argumentos::le(args.mid(1), {{"--config", "ARQUIVO", QString(), QString()}});
    if (!QFileInfo(arquivo).isFile())
        throw ErroArgumento(QStringLiteral("arquivo '%1' não encontrado").arg(arquivo));
    const std::optional<Formato> formato = FormatoDoArquivo(arquivo);
    if (!formato)
        throw ErroArgumento(QStringLiteral("extensão de '%1' desconhecida (use .pdf, .png ou .csv)").arg(arquivo));
    Conteudo conteudo;
    switch (*formato) {
    case Formato::Pdf:
        conteudo = lePdf(arquivo);
        break;
    case Formato::Csv:
        conteudo = leCsv(arquivo);
        break;
    case Formato::Png:
        conteudo = lePng(arquivo);
        break;
    case Formato::Xlsx:
        throw ErroArgumento(QStringLiteral("uma planilha não se confere aqui; confira o PDF ou o CSV do mesmo relatório"));
    }
    const Carimbo &carimbo = conteudo.carimbo;
    const TipoRelatorio *tipo = TipoRelatorioPorNome(carimbo.relatorio);
    if (!tipo)
        throw ArquivoAlterado(QStringLiteral("o carimbo fala de um relatório desconhecido, '%1'").arg(carimbo.relatorio));
    Argumentos filtros;
    try {
        filtros = Argumentos::le(SeparaArgumentos(carimbo.filtros), tipo->opcoes);
        tipo->confere(filtros);
    } catch (const ErroArgumento &e) {
        throw ArquivoAlterado(QStringLiteral("os filtros do carimbo não valem: %1").arg(QString::fromUtf8(e.what())));
    }

    UsoGlobalLibrary sessao;
    Conecta(a.tem("--config") ? a.valor("--config") : ConfigPadrao());
    std::unique_ptr<relatorios::ExecucaoRelatorio> relatorio = tipo->Prepara(filtros);
    const TabelaRelatorio principal = relatorio->tabelas().front();
    const std::vector<ColunaTabela> &colunas = principal.colunas;
    // One pass over the rows: their digest, and the lines to compare should it differ.
    QList<QByteArray> canonicas;
    QList<QByteArray> linhasCsv;
    FonteComDigesto digesto(*principal.linhas, colunas, [&](const QByteArray &l) {
        if (!conteudo.emCsv)
            canonicas << l.chopped(1);
    });
    digesto.rewind();
    const std::vector<int> campos = CamposCsv(digesto, colunas);
    for (int r = 0; digesto.fetch(r); ++r) {
        if (conteudo.emCsv)
            linhasCsv << LinhaCsv(digesto, r, colunas, campos);
        digesto.release(r + 1);
    }
    const QByteArray agora = digesto.conclui();
    if (agora == carimbo.linhasSha256.toLatin1()) {
        std::fprintf(saida, "mesmas linhas (%lld)\n", static_cast<long long>(carimbo.linhas));
        return 0;
    }
    const qint64 atuais = digesto.linhas();
    std::fprintf(saida, "linhas diferentes: o arquivo tem %lld, o banco dá agora %lld\n",
                 static_cast<long long>(carimbo.linhas), static_cast<long long>(atuais));
    if (!conteudo.linhas) {
        std::fprintf(saida, "(este formato guarda só o resumo das linhas; o PDF ou o CSV dizem quais mudaram)\n");
        return 1;
    }
    const QList<QByteArray> banco = conteudo.emCsv ? linhasCsv : canonicas.mid(1);
    int total = 0;
    const QStringList d = Diferencas(*conteudo.linhas, banco, 10, &total);
    for (const QString &l : d)
        std::fprintf(saida, "%s\n", l.toUtf8().constData());
    if (total > d.size())
        std::fprintf(saida, "... e mais %d diferenças\n", total - int(d.size()));
    return 1;
}

} // namespace

QStringList Diferencas(const QList<QByteArray> &arquivo, const QList<QByteArray> &banco, int maximo, int *total)
{
    // Rows are matched in order; after a difference the next few rows on each
    // side are searched for a match, so that one added or removed row does not
    // count every row after it as changed.
    constexpr qsizetype kJanela = 64;
    QStringList r;
    int n = 0;
    auto anota = [&](const QString &texto) {
        if (n++ < maximo)
            r << texto;
    };
    qsizetype i = 0, j = 0;
    while (i < arquivo.size() || j < banco.size()) {
        if (i < arquivo.size() && j < banco.size() && arquivo[i] == banco[j]) {
            ++i, ++j;
            continue;
        }
        qsizetype acrescentadas = -1, removidas = -1;
        for (qsizetype k = 1; k <= kJanela && acrescentadas < 0 && removidas < 0; ++k) {
            if (i < arquivo.size() && j + k < banco.size() && banco[j + k] == arquivo[i])
                acrescentadas = k;
            else if (j < banco.size() && i + k < arquivo.size() && arquivo[i + k] == banco[j])
                removidas = k;
        }
        if (i >= arquivo.size())
            acrescentadas = banco.size() - j;
        else if (j >= banco.size())
            removidas = arquivo.size() - i;
        if (acrescentadas > 0) {
            for (qsizetype k = 0; k < acrescentadas; ++k, ++j)
                anota(QStringLiteral("linha %1 acrescentada: %2").arg(j + 1).arg(mostra(banco[j])));
        } else if (removidas > 0) {
            for (qsizetype k = 0; k < removidas; ++k, ++i)
                anota(QStringLiteral("linha %1 removida: %2").arg(i + 1).arg(mostra(arquivo[i])));
        } else {
            anota(QStringLiteral("linha %1 alterada:\n  no arquivo: %2\n  no banco:   %3")
                      .arg(i + 1)
                      .arg(mostra(arquivo[i]), mostra(banco[j])));
            ++i, ++j;
        }
    }
    if (total)
        *total = n;
    return r;
}

int Verifica(const QStringList &args, std::FILE *saida, std::FILE *erro)
{
    auto mensagem = [erro](const QString &texto) {
        std::fprintf(erro, "desossa_relatorio verificar: %s\n", texto.toUtf8().constData());
    };
    try {
        return verifica(args, saida);
    } catch (const ArquivoAlterado &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 2;
    } catch (const ErroArgumento &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 2;
    } catch (const ArquivoIlegivel &e) {
        mensagem(QStringLiteral("não foi possível ler o arquivo: %1").arg(QString::fromUtf8(e.what())));
        return 3;
    } catch (const data::DatabaseError &e) {
        mensagem(QStringLiteral("erro do banco de dados: %1").arg(e.message()));
        return 3;
    } catch (const std::exception &e) {
        mensagem(QString::fromUtf8(e.what()));
        return 3;
    }
}

} // namespace cli
