/*
 * Checks a report file against its stamp and against a fresh run of the same report, and lists the
 * rows that differ. The file's extension picks a reader, which fills a Conteudo with the stamp and
 * whatever rows the format holds. The stamp's report name and filters then rebuild the report,
 * whose rows are digested and collected in a single pass. Diferencas is called only where a digest
 * differs from the stamp's. Verifica turns the outcome into the exit status: 0 same, 1 different,
 * 2 altered file or bad argument, 3 any other failure.
 */
#include "Verificacao.h"

#include "Argumentos.h"
#include "Carimbo.h"
#include "Conexao.h"
#include "DigestoLinhas.h"
#include "LeituraPdf.h"
#include "LeituraXlsx.h"
#include "Relatorios.h"
#include "Saida.h"
#include "TextoPng.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>

#include <memory>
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
    // Decides which form of the rerun's rows verifica collects, since file and rerun can be
    // compared only in the same form.
    bool emCsv = false;
    // The second section's lines, when the file carries them (PDF, PNG).
    std::optional<QList<QByteArray>> entradas;
    // Why a format holds no rows, said when they differ.
    QString semLinhas;
    // A spreadsheet's cells are read once the report's columns say what they hold.
    std::unique_ptr<LeituraXlsx> planilha;
};

// Splits text whose lines each end in a line feed: "h\n1\n2\n" gives "h", "1", "2" and an empty
// piece, and leaves "1" and "2". Empty text also splits into one empty piece, so the list must be
// tested again before the header is removed.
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
        // A doubled quote inside a quoted cell flips the state twice and leaves it as it was, so
        // escaped quotes need no case of their own.
        if (c == '"')
            aspas = !aspas;
        // Only CR LF outside quotes ends a record; a lone line feed stays in it. The quotes are
        // kept too, because the records are compared byte for byte with what LinhaCsv makes.
        if (!aspas && c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            r << atual;
            atual.clear();
            ++i;
            continue;
        }
        atual += c;
    }
    // Takes a last record that has no CR LF; a text ending in CR LF gains no empty record here.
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

// The second section a file carries, checked against the stamp; nothing when it
// carries none.
std::optional<QList<QByteArray>> entradasConferidas(const std::optional<QByteArray> &texto, const Carimbo &carimbo)
{
    // Nothing is returned also when the stamp registers no entries, since there is then no digest
    // to check the text against.
    if (!texto || carimbo.entradasSha256.isEmpty())
        return std::nullopt;
    // The digest covers the whole expanded text, header included, so it is taken before
    // linhasCanonicas drops the header.
    if (QCryptographicHash::hash(*texto, QCryptographicHash::Sha256).toHex() != carimbo.entradasSha256.toLatin1())
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: as entradas anexadas não são as que o carimbo registrou"));
    return linhasCanonicas(*texto);
}

Conteudo lePdf(const QString &arquivo)
{
    // Opening has its own try so that a PDF the reader cannot take is reported as having no stamp,
    // while a failure after opening is reported as an alteration.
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
        // Unlike a PNG, a PDF must carry its rows: a missing attachment counts as an alteration.
        const std::optional<QByteArray> linhas = pdf->anexo(QString::fromLatin1(kAnexoLinhas));
        if (!linhas
            || QCryptographicHash::hash(*linhas, QCryptographicHash::Sha256).toHex() != c.carimbo.linhasSha256.toLatin1())
            throw ArquivoAlterado(QStringLiteral("arquivo alterado: as linhas anexadas não são as que o carimbo registrou"));
        c.linhas = linhasCanonicas(*linhas);
        c.entradas = entradasConferidas(pdf->anexo(QString::fromLatin1(kAnexoEntradas)), c.carimbo);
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
    // The mark has to go first. With it in place the "# carimbo: " test would fail, that line
    // would be dropped as the titles, and the real titles would be counted as a row.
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

// The first page of a run's PNG carries its rows; any page is checked with them
// when that page is beside it with the same stamp.
Conteudo lePng(const QString &arquivo)
{
    Conteudo c;
    std::optional<LeituraPng> pagina;
    try {
        pagina.emplace(arquivo);
        c.carimbo = exigeCarimbo(Carimbo::dosCampos(pagina->textos()));
    } catch (const ArquivoIlegivel &e) {
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: %1").arg(QString::fromUtf8(e.what())));
    }
    const QFileInfo info(arquivo);
    // For "vendas-12.png" the base name is "vendas-12" and the first page "vendas-1.png". Only the
    // last number is taken off, so "a-2-3" leads to "a-2-1.png". A name without a page number
    // stands for its own first page.
    const QRegularExpressionMatch nome = QRegularExpression(QStringLiteral("^(.*)-[1-9][0-9]*$")).match(info.completeBaseName());
    const QString primeira = nome.hasMatch() ? info.dir().filePath(nome.captured(1) + QStringLiteral("-1.png")) : arquivo;
    std::optional<QByteArray> linhas;
    std::optional<QByteArray> entradas;
    try {
        // Declared outside the branches because comAnexos may point into it until the attachments
        // have been read.
        std::optional<LeituraPng> outra;
        const LeituraPng *comAnexos = nullptr;
        if (QFileInfo(primeira) == info) {
            comAnexos = &*pagina;
        } else if (QFileInfo::exists(primeira)) {
            outra.emplace(primeira);
            // A page 1 beside this one may come from another run, so its rows are used only if
            // every field of the two stamps agrees.
            const std::optional<Carimbo> dela = Carimbo::dosCampos(outra->textos());
            if (dela && dela->campos() == c.carimbo.campos())
                comAnexos = &*outra;
        }
        if (comAnexos) {
            linhas = comAnexos->anexo(QString::fromLatin1(kAnexoLinhas));
            entradas = comAnexos->anexo(QString::fromLatin1(kAnexoEntradas));
        }
        c.entradas = entradasConferidas(entradas, c.carimbo);
    } catch (const ArquivoIlegivel &e) {
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: '%1': %2").arg(primeira, QString::fromUtf8(e.what())));
    }
    // Not an error: the rerun's digest can still be compared with the stamp's. Only the list of
    // changed rows is lost, and semLinhas tells the user why.
    if (!linhas) {
        c.semLinhas = QStringLiteral("(as linhas ficam na primeira página, '%1', que não está ao lado deste arquivo "
                                     "com o mesmo carimbo; com ela, verificar diz quais mudaram)")
                          .arg(primeira);
        return c;
    }
    if (QCryptographicHash::hash(*linhas, QCryptographicHash::Sha256).toHex() != c.carimbo.linhasSha256.toLatin1())
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: as linhas da primeira página não são as que o carimbo registrou"));
    c.linhas = linhasCanonicas(*linhas);
    return c;
}

Conteudo leXlsx(const QString &arquivo)
{
    // Only the stamp is read here. The cells wait for linhasDaPlanilha, which needs the column
    // types that verifica gets from the rebuilt report.
    Conteudo c;
    try {
        c.planilha = std::make_unique<LeituraXlsx>(arquivo);
    } catch (const ArquivoIlegivel &e) {
        throw ArquivoAlterado(QStringLiteral("o arquivo não tem carimbo (%1)").arg(QString::fromUtf8(e.what())));
    }
    c.carimbo = exigeCarimbo(Carimbo::dosCampos(c.planilha->propriedades()));
    return c;
}

// The sheets' rows in canonical form. The stamp's digest is over the values, so
// any changed, added or removed cell shows, while a workbook saved again
// unchanged by a spreadsheet program still passes.
QList<QByteArray> linhasDaPlanilha(LeituraXlsx &planilha, const std::vector<ColunaTabela> &colunas,
                                   const Carimbo &carimbo)
{
    // Rebuilds the bytes the stamp's digest was taken over: the header, then each row followed by
    // a line feed. A change to the canonical form must be made here too.
    QCryptographicHash digesto(QCryptographicHash::Sha256);
    digesto.addData(CabecalhoCanonico(colunas));
    QList<QByteArray> r;
    try {
        planilha.percorreLinhas([&](const std::vector<QVariant> &celulas) {
            // Extra cells are refused because the loop below stops at the last column and would
            // leave them out of the digest.
            if (celulas.size() > colunas.size())
                throw ArquivoAlterado(QStringLiteral("arquivo alterado: a linha %1 tem células além das colunas do relatório")
                                          .arg(r.size() + 1));
            QByteArray linha;
            for (size_t c = 0; c < colunas.size(); ++c) {
                if (c > 0)
                    linha += '\t';
                // A short row is filled with empty fields: text cells "a" and "b" under four
                // columns give "a", tab, "b", tab, tab.
                if (c < celulas.size())
                    AcrescentaCanonico(linha, ValorCelula(celulas[c], colunas[c].tipo), colunas[c].tipo);
            }
            // The line feed goes into the digest only; the kept row has none, to match the rerun's
            // lines, which lose theirs through chopped(1).
            digesto.addData(linha);
            digesto.addData("\n");
            r << linha;
        });
    } catch (const ArquivoIlegivel &e) {
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: %1").arg(QString::fromUtf8(e.what())));
    }
    // Known only after the last row, so the rows gathered in r are returned only once the whole
    // sheet has passed.
    if (digesto.result().toHex() != carimbo.linhasSha256.toLatin1())
        throw ArquivoAlterado(QStringLiteral("arquivo alterado: as células não são as que o carimbo registrou"));
    return r;
}

// A canonical row with its fields apart; a CSV row as it stands.
QString mostra(const QByteArray &linha)
{
    return QString::fromUtf8(linha).replace(QLatin1Char('\t'), QStringLiteral(" | "));
}

int verifica(const QStringList &args, std::FILE *saida)
{
    // The file must come before the options; the rest of the list is parsed as options.
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        throw ErroArgumento(QStringLiteral("informe o arquivo a conferir"));
    const QString arquivo = args.first();
    // The user chooses only the configuration. The filters come from the stamp, so that the rerun
    // asks for the same rows.
    const Argumentos a = Argumentos::le(args.mid(1), {{"--config", "ARQUIVO", QString(), QString()}});
    if (!QFileInfo(arquivo).isFile())
        throw ErroArgumento(QStringLiteral("arquivo '%1' não encontrado").arg(arquivo));
    const std::optional<Formato> formato = FormatoDoArquivo(arquivo);
    if (!formato)
        throw ErroArgumento(QStringLiteral("extensão de '%1' desconhecida (use .pdf, .png, .xlsx ou .csv)").arg(arquivo));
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
        conteudo = leXlsx(arquivo);
        break;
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
        // These arguments came from the file and not from the command line, so the error is told
        // as one of the stamp.
        throw ArquivoAlterado(QStringLiteral("os filtros do carimbo não valem: %1").arg(QString::fromUtf8(e.what())));
    }

    // Declared before the report, and so destroyed after it: the library's session outlasts
    // whatever the report holds.
    UsoGlobalLibrary sessao;
    Conecta(a.tem("--config") ? a.valor("--config") : ConfigPadrao());
    std::unique_ptr<relatorios::ExecucaoRelatorio> relatorio = tipo->Prepara(filtros);
    const TabelaRelatorio principal = relatorio->tabelas().front();
    const std::vector<ColunaTabela> &colunas = principal.colunas;
    // Done before the rerun is compared, so a spreadsheet with changed cells ends as altered and
    // not as a difference in the database.
    if (conteudo.planilha)
        conteudo.linhas = linhasDaPlanilha(*conteudo.planilha, colunas, carimbo);
    // One pass over the rows: their digests, and the lines to compare should they differ.
    QList<QByteArray> canonicas;
    QList<QByteArray> linhasCsv;
    QList<QByteArray> entradas;
    // Each line arrives with its line feed, which is cut off for the comparison. A CSV needs no
    // canonical lines, as the loop below builds its own.
    FonteComDigesto digesto(*principal.linhas, colunas, [&](const QByteArray &l) {
        if (!conteudo.emCsv)
            canonicas << l.chopped(1);
    });
    // The second section is run only when the stamp registers one. The pointer may still be null
    // afterwards, and the entries then count as equal.
    const std::unique_ptr<SecaoSecundaria> secaoDoTipo =
        carimbo.entradasSha256.isEmpty() ? nullptr : relatorio->secaoDoCarimbo();
    SecaoSecundaria *secao = secaoDoTipo.get();
    if (secao)
        digesto.comSecao(*secao, [&](const QByteArray &l) { entradas << l.chopped(1); });
    digesto.rewind();
    const std::vector<int> campos = CamposCsv(digesto, colunas);
    // Row r is turned into CSV before release(r + 1) gives it up. Both digests are read after this
    // loop, when every row has gone through.
    for (int r = 0; digesto.fetch(r); ++r) {
        if (conteudo.emCsv)
            linhasCsv << LinhaCsv(digesto, r, colunas, campos);
        digesto.release(r + 1);
    }
    const bool mesmasLinhas = digesto.conclui() == carimbo.linhasSha256.toLatin1();
    const bool mesmasEntradas = !secao || digesto.digestoSecao() == carimbo.entradasSha256.toLatin1();
    if (mesmasLinhas && mesmasEntradas) {
        std::fprintf(saida, "mesmas linhas (%lld)", static_cast<long long>(carimbo.linhas));
        if (secao)
            std::fprintf(saida, " e mesmas entradas (%lld)", static_cast<long long>(carimbo.entradas));
        std::fprintf(saida, "\n");
        return 0;
    }
    // Prints at most 10 differences and counts the others: with 25 in all, the last line says "...
    // e mais 15 diferenças".
    auto lista = [saida](const QList<QByteArray> &arquivo, const QList<QByteArray> &banco) {
        int total = 0;
        const QStringList d = Diferencas(arquivo, banco, 10, &total);
        for (const QString &l : d)
            std::fprintf(saida, "%s\n", l.toUtf8().constData());
        if (total > d.size())
            std::fprintf(saida, "... e mais %d diferenças\n", total - int(d.size()));
    };
    if (!mesmasLinhas) {
        std::fprintf(saida, "linhas diferentes: o arquivo tem %lld, o banco dá agora %lld\n",
                     static_cast<long long>(carimbo.linhas), static_cast<long long>(digesto.linhas()));
        // canonicas begins with the header, which mid(1) drops just as linhasCanonicas did for the
        // file. linhasCsv holds only fetched rows and needs no cut.
        if (conteudo.linhas)
            lista(*conteudo.linhas, conteudo.emCsv ? linhasCsv : canonicas.mid(1));
        else
            std::fprintf(saida, "%s\n", conteudo.semLinhas.toUtf8().constData());
    }
    if (!mesmasEntradas) {
        std::fprintf(saida, "entradas diferentes: o arquivo tem %lld, o banco dá agora %lld\n",
                     static_cast<long long>(carimbo.entradas), static_cast<long long>(digesto.linhasSecao()));
        // Of the readers, only those for PDF and PNG fill entradas, and a PNG only when the page
        // with the attachments was found.
        if (conteudo.entradas)
            lista(*conteudo.entradas, entradas.mid(1));
        else
            std::fprintf(saida, "(este formato guarda só o resumo das entradas; o PDF ou o PNG dizem quais mudaram)\n");
    }
    return 1;
}

} // namespace

// Compares two lists of rows and describes at most maximo differences, while total, if not null,
// receives the count of all of them. Added rows are numbered by their place in banco, removed and
// changed ones by their place in arquivo, from 1.
QStringList Diferencas(const QList<QByteArray> &arquivo, const QList<QByteArray> &banco, int maximo, int *total)
{
    // Rows are matched in order; after a difference the next few rows on each
    // side are searched for a match, so that one added or removed row does not
    // count every row after it as changed.
    constexpr qsizetype kJanela = 64;
    QStringList r;
    int n = 0;
    auto anota = [&](const QString &texto) {
        // The counter advances even when the text is dropped, which is how total goes beyond
        // maximo.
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
        // Once one side has run out the search above finds nothing, so all that is left of the
        // other side is added or removed, however long.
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
            // No match within the window, and both sides still have a row: the two are taken as
            // one changed row, and both indexes advance.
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
    // Errors go to erro with the command's name in front; the result of the comparison goes to
    // saida.
    auto mensagem = [erro](const QString &texto) {
        std::fprintf(erro, "desossa_relatorio verificar: %s\n", texto.toUtf8().constData());
    };
    try {
        return verifica(args, saida);
    } catch (const ArquivoAlterado &e) {
        // The specific handlers must stay above std::exception. ArquivoAlterado derives from it,
        // and with the general handler first it would end in status 3 instead of 2.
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
