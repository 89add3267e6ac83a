/*
 * Writes reports as PDF, PNG, XLSX or CSV, working on temporary files so that a failed run leaves
 * no half-written destination. An ArquivoSaida owns a temporary folder beside the destination; the
 * writing functions ask it for paths, fill them, and commit() then syncs the files and renames
 * them into place. If an exception comes before that, its destructor removes the folder and the
 * old files remain. Table rows are read forward from an engine::RowSource, each released once
 * written. Failures leave as ErroSaida, and FalhaDeGravacao tells a full disk from other causes.
 */
#include "Saida.h"

#include "Render.h"
#include "TextoPng.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace cli {

std::optional<Formato> FormatoDoArquivo(const QString &caminho)
{
    // Only the part after the last dot counts, in either case: "mapa.v2.PDF" is a PDF, and a name
    // without a known suffix gives nullopt.
    const QString ext = QFileInfo(caminho).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return Formato::Pdf;
    if (ext == QLatin1String("png"))
        return Formato::Png;
    if (ext == QLatin1String("xlsx"))
        return Formato::Xlsx;
    if (ext == QLatin1String("csv"))
        return Formato::Csv;
    return std::nullopt;
}

bool FormatoDePaginas(Formato formato)
{
    switch (formato) {
    case Formato::Pdf:
    case Formato::Png:
        return true;
    case Formato::Xlsx:
    case Formato::Csv:
        return false;
    }
    return false;
}

namespace {

// A rename would put a regular file in the place of a FIFO, a device or a socket
// that a destination names (directly or through a link): refuse and leave it alone.
void exigeArquivoComum(const QString &destino)
{
    // stat follows links, so a link to a device is judged as the device. A destination that does
    // not exist makes stat fail and is accepted. Folders pass this test because the constructor
    // refuses them with its own message.
    struct stat info {};
    if (::stat(QFile::encodeName(destino).constData(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        throw ErroSaida(QStringLiteral("--saida: '%1' não é um arquivo comum (FIFO, dispositivo ou socket); "
                                       "nada foi gravado")
                            .arg(destino));
}

} // namespace

namespace {
// Shared by the constructor and LimpaTemporariosAntigos, which finds leftover folders by it. The
// leading dot hides the folder, so the search has to ask for hidden entries.
const QLatin1String kPrefixoTemporario(".desossa_relatorio-");
}

// The path is made absolute once, so a later change of working directory does not move the
// destination. The checks on the parent folder and on the destination come before anything is
// created on disk.
ArquivoSaida::ArquivoSaida(const QString &destino) : m_destino(QFileInfo(destino).absoluteFilePath())
{
    const QString pasta = QFileInfo(m_destino).absolutePath();
    if (!QFileInfo(pasta).isDir())
        throw ErroSaida(QStringLiteral("--saida: a pasta '%1' não existe").arg(pasta));
    if (QFileInfo(m_destino).isDir())
        throw ErroSaida(QStringLiteral("--saida: '%1' é uma pasta").arg(m_destino));
    exigeArquivoComum(m_destino);
    // Beside the destination, so that the final rename stays on one file system.
    m_pasta = std::make_unique<QTemporaryDir>(QDir(pasta).filePath(kPrefixoTemporario + QStringLiteral("XXXXXX")));
    if (!m_pasta->isValid())
        throw ErroSaida(QStringLiteral("--saida: não é possível gravar na pasta '%1': %2").arg(pasta, m_pasta->errorString()));
    // The lock tells a later run's clean-up that this folder is in use; the
    // system drops it with the process, however that ends.
    m_trava = ::open(QFile::encodeName(m_pasta->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_trava >= 0)
        ::flock(m_trava, LOCK_EX | LOCK_NB);
}

ArquivoSaida::~ArquivoSaida()
{
    // The folder is removed while the lock is still held, so a clean-up running at the same moment
    // finds it in use. Closing the descriptor then drops the lock. Files already renamed by
    // commit() are no longer inside and survive.
    m_pasta.reset();
    if (m_trava >= 0)
        ::close(m_trava);
}

// Removes the folders of runs that ended without reaching the destructor. `idade` is in seconds,
// counted from the folder's last modification, and the paths returned are those removed
// completely. Folders that fail a test are skipped without an error.
QStringList LimpaTemporariosAntigos(const QString &pasta, qint64 idade)
{
    const QDir dir(pasta);
    const QStringList nomes = dir.entryList({kPrefixoTemporario + QStringLiteral("??????")},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks
                                                | QDir::CaseSensitive);
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    QStringList removidas;
    for (const QString &nome : nomes) {
        const QString caminho = dir.filePath(nome);
        // With these flags a link or plain file that took the name after the listing fails to open
        // and is skipped.
        const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // The order of the conditions matters: owner and age first, then the lock without waiting,
        // and the removal last, with the lock held. A running program holds its own lock, so flock
        // fails and its folder stays. With `idade` 3600, a folder changed 3599 seconds ago is kept
        // and one changed 3600 seconds ago may go.
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && agora - qint64(info.st_mtime) >= idade
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(caminho).removeRecursively())
            removidas << caminho;
        ::close(fd);
    }
    return removidas;
}

// Returns a path in the temporary folder and records it with its final name for commit(). The name
// is the count so far plus the final suffix, so two PNG pages become 0.png and 1.png. Nothing is
// created here: the caller must write the file, or commit() fails when it tries to open it.
QString ArquivoSaida::temporario(const QString &final)
{
    // A short name: the destination's own may already be as long as a name can be.
    const QString t = m_pasta->filePath(QStringLiteral("%1.%2").arg(m_arquivos.size()).arg(QFileInfo(final).suffix()));
    m_arquivos.emplace_back(t, final);
    return t;
}

// Works in two passes: all files are checked and synced before the first rename, so an error in
// the first pass leaves the destinations untouched. The renames follow in the order the paths were
// requested. The list is cleared at the end, so a second call would rename nothing and return an
// empty list.
QStringList ArquivoSaida::commit()
{
    QStringList r;
    for (const auto &[temporario, final] : m_arquivos) {
        // Repeats the constructor's check because the destination may have changed while the
        // report was written, and because the numbered pages and the stamp have names the
        // constructor did not see.
        exigeArquivoComum(final);
        // On disk before the rename, or a crash could leave an empty file in its place.
        const int fd = ::open(QFile::encodeName(temporario).constData(), O_RDONLY | O_CLOEXEC);
        const bool gravado = fd >= 0 && ::fdatasync(fd) == 0;
        // Kept before close(), which may overwrite errno.
        const int erro = errno;
        if (fd >= 0)
            ::close(fd);
        if (!gravado)
            throw ErroSaida(QStringLiteral("não foi possível gravar '%1': %2")
                                .arg(final, erro == ENOSPC || erro == EDQUOT ? QStringLiteral("o disco está cheio")
                                                                             : QString::fromLocal8Bit(std::strerror(erro))));
    }
    for (const auto &[temporario, final] : m_arquivos) {
        // rename replaces an existing file in one step, so a reader finds the old report or the
        // new one, not a part of it.
        if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0)
            throw ErroSaida(QStringLiteral("--saida: não foi possível gravar '%1': %2")
                                .arg(final, QString::fromLocal8Bit(std::strerror(errno))));
        r << final;
    }
    m_arquivos.clear();
    return r;
}

// Builds the error for the caller to throw. It must run while the partial file still exists: once
// the temporary folder is removed, its space is free again and the disk no longer looks full.
// f_bavail is the space open to ordinary users, which can reach 0 while f_bfree still counts
// blocks reserved for root. With space left, or if statvfs fails, `detalhe` is shown.
ErroSaida FalhaDeGravacao(const QString &arquivo, const QString &detalhe)
{
    struct statvfs livre {};
    const bool cheio = ::statvfs(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), &livre) == 0
                       && (livre.f_bavail == 0 || livre.f_bfree == 0);
    return ErroSaida(QStringLiteral("não foi possível gravar '%1': %2")
                         .arg(arquivo, cheio ? QStringLiteral("o disco está cheio") : detalhe));
}

namespace {

// The spreadsheet library and the image writer's PNG library print their own
// English lines on standard error when a write fails (a full disk); the program
// says what failed itself, so their lines go nowhere while they write.
class SemLinhasDasBibliotecas {
public:
    // Replaces descriptor 2 itself, so text written by C libraries is caught too. This affects the
    // whole process, so objects of this class should live only around the library call. If the
    // duplicate or /dev/null cannot be opened, standard error stays as it was.
    SemLinhasDasBibliotecas()
    {
        std::fflush(stderr);
        m_erro = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_erro >= 0 && nulo >= 0)
            ::dup2(nulo, STDERR_FILENO);
        if (nulo >= 0)
            ::close(nulo);
    }
    ~SemLinhasDasBibliotecas()
    {
        // Flushed before the original is put back, so text still buffered goes to /dev/null and
        // not to the user.
        std::fflush(stderr);
        if (m_erro >= 0) {
            ::dup2(m_erro, STDERR_FILENO);
            ::close(m_erro);
        }
    }
    // A copy would restore and close the same descriptor a second time.
    SemLinhasDasBibliotecas(const SemLinhasDasBibliotecas &) = delete;
    SemLinhasDasBibliotecas &operator=(const SemLinhasDasBibliotecas &) = delete;

private:
    // Duplicate of the original standard error; -1 means that there is nothing to restore.
    int m_erro = -1;
};

// Turns the engine's returned status into an exception. `arquivo` should be the final name, since
// the temporary one means nothing to the user.
void confere(const engine::ExportResult &r, const QString &arquivo)
{
    if (!r.ok())
        throw FalhaDeGravacao(arquivo, r.message);
}

// A pure date becomes the start of its day, so TextoCelula and GravaXlsx can handle both date
// column types through one type.
QDateTime comoDataHora(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

} // namespace

void GravaPdf(engine::Report &relatorio, const engine::LayoutOptions &opcoes, ArquivoSaida &saida, int *paginas,
              const engine::PdfMetadataProvider &metadados)
{
    confere(engine::exportReportPdf(relatorio, saida.temporario(saida.destino()), opcoes, paginas, metadados),
            saida.destino());
}

void GravaPng(const engine::PageModel &paginas, ArquivoSaida &saida, double dpi, const Continua &continua,
              const engine::DocumentMetadata &metadados)
{
    const QFileInfo destino(saida.destino());
    const QString base = destino.dir().filePath(destino.completeBaseName());
    for (int i = 0; i < paginas.pageCount(); ++i) {
        continua();
        const QString final = QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
        const QString temporario = saida.temporario(final);
        engine::ExportResult r;
        {
            // The inner block ends the redirection right after the export, so the code that
            // follows has standard error back.
            const SemLinhasDasBibliotecas semLinhas;
            r = engine::exportPng(paginas, i, temporario, dpi, metadados);
        }
        confere(r, final);
        // Attachments go into the first page only, while `metadados` is passed for each page. They
        // are added to the temporary file, so commit() publishes the page with them already
        // inside.
        if (i > 0)
            continue;
        for (const engine::Attachment &anexo : metadados.attachments) {
            try {
                AcrescentaTextoCompactadoPng(temporario, anexo.name, anexo.zlibPath);
            } catch (const ErroSaida &e) {
                // Rebuilt through FalhaDeGravacao, so that a full disk is recognised and the
                // message names the page's final file.
                throw FalhaDeGravacao(final, QString::fromUtf8(e.what()));
            }
        }
    }
}

// Clears pages left over when a report shrinks. If an earlier run wrote five pages and this one
// three, `paginas` is 3 and mapa-4.png and mapa-5.png are removed. Returns the removed paths in
// page order.
QStringList RemovePaginasAntigas(const QString &destino, int paginas)
{
    const QFileInfo info(destino);
    const QDir pasta = info.absoluteDir();
    const QString prefixo = info.completeBaseName() + u'-';
    QList<std::pair<qlonglong, QString>> antigas;
    const QStringList nomes =
        pasta.entryList({prefixo + QStringLiteral("*.png")}, QDir::Files | QDir::System | QDir::CaseSensitive);
    for (const QString &nome : nomes) {
        // Cuts the prefix and the four characters of ".png", both guaranteed by the name filter:
        // "mapa-12.png" leaves "12".
        const QStringView numero = QStringView(nome).mid(prefixo.size()).chopped(4);
        bool ok = false;
        // For "mapa-.png" the number is empty and the conversion fails, so the test below stops at
        // `ok` before it reaches front(), which needs at least one character.
        const qlonglong n = numero.toLongLong(&ok);
        // only names this program writes: a page number without sign or leading zero
        if (!ok || n <= paginas || numero.startsWith(u'0') || !numero.front().isDigit())
            continue;
        // isFile() follows links, so links need their own test. They and special files are left
        // alone even when the name fits.
        const QFileInfo arquivo(pasta.filePath(nome));
        if (arquivo.isSymLink() || !arquivo.isFile())
            continue;
        antigas.append({n, arquivo.filePath()});
    }
    // Sorts by the number and not the name, so page 10 comes after page 9.
    std::sort(antigas.begin(), antigas.end());
    QStringList removidas;
    for (const auto &[n, caminho] : antigas) {
        if (!QFile::remove(caminho))
            throw ErroSaida(QStringLiteral("não foi possível remover a página antiga '%1' de uma geração anterior")
                                .arg(caminho));
        removidas << caminho;
    }
    return removidas;
}

// Gives the text a CSV cell receives; GravaXlsx also uses it to measure column widths. Null
// becomes an empty text, and a value that does not convert in a number column is shown as its own
// text.
QString TextoCelula(const QVariant &valor, TipoColuna tipo)
{
    if (valor.isNull())
        return QString();
    switch (tipo) {
    case TipoColuna::Texto:
        return valor.toString();
    case TipoColuna::Inteiro: {
        bool ok = false;
        const double n = valor.toDouble(&ok);
        // The cast cuts the fraction without rounding: 12.9 becomes 12.
        return ok ? QString::number(qint64(n)) : valor.toString();
    }
    case TipoColuna::Peso: {
        bool ok = false;
        const double n = valor.toDouble(&ok);
        // QString::number ignores the locale, so there is a point to replace on any system: 72.5
        // becomes "72,500", without thousands separators.
        return ok ? QString::number(n, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')) : valor.toString();
    }
    case TipoColuna::Data:
        return comoDataHora(valor).date().toString(QStringLiteral("dd/MM/yyyy"));
    case TipoColuna::DataHora:
        return comoDataHora(valor).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return valor.toString();
}

// Writes the tables into one workbook and returns the row count of the first table only. A table
// longer than `linhasPorFolha` continues on further sheets: with a limit of 100, 250 rows fill
// "Nome", "Nome (2)" and "Nome (3)" with 100, 100 and 50. `metadados` is called after the rows are
// read, so its values may depend on them.
int GravaXlsx(const std::vector<TabelaRelatorio> &tabelas, ArquivoSaida &saida, const Continua &continua,
              const std::function<engine::DocumentMetadata()> &metadados, int linhasPorFolha)
{
    const QString arquivo = saida.temporario(saida.destino());
    const QByteArray nome = QFile::encodeName(arquivo);

    lxw_workbook_options opcoes{};
    // In this mode a row is flushed once a later one begins, so cells must be written in row
    // order, as the loops below do.
    opcoes.constant_memory = LXW_TRUE; // rows go to disk as they are written
    lxw_workbook *livro = workbook_new_opt(nome.constData(), &opcoes);
    if (!livro)
        throw ErroSaida(QStringLiteral("não foi possível criar '%1'").arg(saida.destino()));
    // Formats belong to the workbook and are freed with it, so they need no release of their own.
    lxw_format *titulo = workbook_add_format(livro);
    format_set_bold(titulo);
    format_set_bottom(titulo, LXW_BORDER_THIN);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *dataHora = workbook_add_format(livro);
    format_set_num_format(dataHora, "dd/mm/yyyy hh:mm:ss");
    lxw_format *peso = workbook_add_format(livro);
    format_set_num_format(peso, "#,##0.000");
    lxw_format *inteiro = workbook_add_format(livro);
    format_set_num_format(inteiro, "0");

    auto gravaTabela = [&](const TabelaRelatorio &tabela) {
        engine::RowSource &linhas = *tabela.linhas;
        const std::vector<ColunaTabela> &colunas = tabela.colunas;
        linhas.rewind();
        // Positions are looked up once per table. A negative one marks a field the source lacks:
        // the column keeps its title and its cells stay empty.
        std::vector<int> campos;
        for (const ColunaTabela &c : colunas)
            campos.push_back(linhas.fieldIndex(c.campo));

        // Widths that fit the title and the widest value as shown; the columns are
        // sized after the rows, which the workbook keeps apart until it closes.
        std::vector<int> larguras;
        for (const ColunaTabela &c : colunas)
            larguras.push_back(int(c.titulo.size()));

        std::vector<std::pair<lxw_worksheet *, int>> folhas; // with their rows
        auto novaFolha = [&] {
            const QByteArray nomeFolha = folhas.empty()
                ? tabela.nome.toUtf8()
                : QStringLiteral("%1 (%2)").arg(tabela.nome).arg(folhas.size() + 1).toUtf8();
            lxw_worksheet *f = nullptr;
            {
                // in constant memory each sheet opens its work file here
                const SemLinhasDasBibliotecas semLinhas;
                f = workbook_add_worksheet(livro, nomeFolha.constData());
            }
            if (!f) {
                // Freed by hand because the exception skips workbook_close, which otherwise
                // releases the workbook.
                lxw_workbook_free(livro);
                throw FalhaDeGravacao(saida.destino(), QStringLiteral("não foi possível criar a folha de trabalho"));
            }
            for (size_t c = 0; c < colunas.size(); ++c)
                worksheet_write_string(f, 0, lxw_col_t(c), colunas[c].titulo.toUtf8().constData(), titulo);
            worksheet_freeze_panes(f, 1, 0);
            folhas.emplace_back(f, 0);
        };
        novaFolha();
        int r = 0;
        for (; linhas.fetch(r); ++r) {
            if (r % 4096 == 0)
                continua();
            // Tested only when there is another row to write, so 200 rows with a limit of 100 give
            // two sheets and no empty third. A table without rows still gets one sheet with its
            // titles.
            if (folhas.back().second == linhasPorFolha)
                novaFolha();
            lxw_worksheet *folha = folhas.back().first;
            // The counter holds the data rows of this sheet. Row 0 has the titles, so the
            // increased count is also the index of the row to write: the first data row goes to 1.
            const lxw_row_t linha = lxw_row_t(++folhas.back().second);
            for (size_t c = 0; c < colunas.size(); ++c) {
                if (campos[c] < 0)
                    continue;
                const QVariant v = linhas.value(r, campos[c]);
                larguras[c] = std::max(larguras[c], int(TextoCelula(v, colunas[c].tipo).size()));
                if (v.isNull())
                    continue;
                const lxw_col_t col = lxw_col_t(c);
                bool numero = false;
                const double n = v.toDouble(&numero);
                switch (colunas[c].tipo) {
                case TipoColuna::Texto:
                    worksheet_write_string(folha, linha, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                case TipoColuna::Inteiro:
                case TipoColuna::Peso:
                    // A value that is not a number is kept as text; writing `n` would show it as
                    // 0.
                    if (numero)
                        worksheet_write_number(folha, linha, col, n, colunas[c].tipo == TipoColuna::Peso ? peso : inteiro);
                    else
                        worksheet_write_string(folha, linha, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                case TipoColuna::Data:
                case TipoColuna::DataHora: {
                    const QDateTime dt = comoDataHora(v);
                    // The time stays zero for Data columns, and the cell format chosen below
                    // decides how the value is shown.
                    lxw_datetime d{dt.date().year(), dt.date().month(), dt.date().day(), 0, 0, 0};
                    if (colunas[c].tipo == TipoColuna::DataHora) {
                        d.hour = dt.time().hour();
                        d.min = dt.time().minute();
                        d.sec = dt.time().second();
                    }
                    worksheet_write_datetime(folha, linha, col, &d, colunas[c].tipo == TipoColuna::Data ? data : dataHora);
                    break;
                }
                }
            }
            // Row r is fully written and this pass does not go back to it, so the source may let
            // go of the rows before r + 1.
            linhas.release(r + 1);
        }
        for (const auto &[folha, n] : folhas) {
            // The sheets of a table share the same widths, whichever of them held the widest
            // value. A width of 10 characters gives 12, and 95 gives the limit of 80.
            for (size_t c = 0; c < colunas.size(); ++c)
                worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), std::min(larguras[c] + 2, 80), nullptr);
            // Without columns, size() - 1 would wrap around to a huge index.
            if (!colunas.empty())
                worksheet_autofilter(folha, 0, 0, lxw_row_t(n), lxw_col_t(colunas.size() - 1));
        }
        return r;
    };

    int linhasPrincipais = 0;
    for (size_t t = 0; t < tabelas.size(); ++t) {
        const int n = gravaTabela(tabelas[t]);
        if (t == 0)
            linhasPrincipais = n;
    }
    if (metadados) {
        for (const auto &[chave, valor] : metadados().fields)
            workbook_set_custom_property_string(livro, chave.toUtf8().constData(), valor.toUtf8().constData());
    }
    lxw_error erro = LXW_NO_ERROR;
    {
        const SemLinhasDasBibliotecas semLinhas;
        // Assembles the final file and frees the workbook even when it returns an error, so
        // `livro` must not be used after this call.
        erro = workbook_close(livro);
    }
    if (erro != LXW_NO_ERROR)
        throw FalhaDeGravacao(saida.destino(), QString::fromUtf8(lxw_strerror(erro)));
    return linhasPrincipais;
}

// Quotes a cell only when it holds a semicolon, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b". No line end is added; GravaCsv appends it.
QByteArray LinhaCsv(const QStringList &celulas)
{
    QStringList r;
    for (const QString &t : celulas) {
        if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n'))
            && !t.contains(QLatin1Char('\r'))) {
            r << t;
        } else {
            QString q = t;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            r << QLatin1Char('"') + q + QLatin1Char('"');
        }
    }
    return r.join(QLatin1Char(';')).toUtf8();
}

// The result runs parallel to `colunas`, with a negative number for a field the source lacks.
// Looking the names up once spares the search on each row.
std::vector<int> CamposCsv(const engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas)
{
    std::vector<int> campos;
    for (const ColunaTabela &c : colunas)
        campos.push_back(linhas.fieldIndex(c.campo));
    return campos;
}

// `campos` must come from CamposCsv for the same source and columns. A missing field still yields
// an empty cell, which keeps later cells under their titles.
QByteArray LinhaCsv(const engine::RowSource &linhas, int linha, const std::vector<ColunaTabela> &colunas,
                    const std::vector<int> &campos)
{
    QStringList celulas;
    for (size_t c = 0; c < colunas.size(); ++c)
        celulas << (campos[c] < 0 ? QString() : TextoCelula(linhas.value(linha, campos[c]), colunas[c].tipo));
    return LinhaCsv(celulas);
}

// Writes UTF-8 text with a byte order mark, the titles and the rows, each line ended by CR LF.
// Returns the number of data rows, without counting the titles or the optional first line.
int GravaCsv(engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas, ArquivoSaida &saida,
             const Continua &continua, const std::function<QString()> &primeiraLinha)
{
    // A first line that depends on the rows is known only after them: the rows
    // then go to a work file, copied behind that line at the end.
    const QString final = saida.temporario(saida.destino());
    QFile f(primeiraLinha ? saida.rascunho(QStringLiteral("linhas.csv")) : final);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw ErroSaida(QStringLiteral("não foi possível criar '%1': %2").arg(saida.destino(), f.errorString()));
    const QByteArray bom("\xEF\xBB\xBF");
    // The mark must be the first bytes of the finished file. When a first line is still to come it
    // is held back here and written before that line, not into the work file.
    QByteArray bloco = primeiraLinha ? QByteArray() : bom;
    // Collects output until 1 MiB (1 << 20 bytes) is reached, or writes whatever there is when
    // `fim` is true. A write shorter than the block counts as a failure.
    auto escreveBloco = [&](QFile &arquivo, bool fim) {
        if (!fim && bloco.size() < (1 << 20))
            return;
        if (arquivo.write(bloco) != bloco.size())
            throw FalhaDeGravacao(saida.destino(), arquivo.errorString());
        bloco.clear();
    };
    QStringList titulos;
    for (const ColunaTabela &c : colunas)
        titulos << c.titulo;
    bloco += LinhaCsv(titulos) + "\r\n";
    linhas.rewind();
    const std::vector<int> campos = CamposCsv(linhas, colunas);
    int r = 0;
    for (; linhas.fetch(r); ++r) {
        if (r % 4096 == 0)
            continua();
        bloco += LinhaCsv(linhas, r, colunas, campos) + "\r\n";
        linhas.release(r + 1);
        escreveBloco(f, false);
    }
    escreveBloco(f, true);
    // QFile buffers too, so flushing here brings out a late write error while it can still be
    // reported; closing in the destructor would hide it.
    if (!f.flush())
        throw FalhaDeGravacao(saida.destino(), f.errorString());
    if (primeiraLinha) {
        QFile destino(final);
        if (!destino.open(QIODevice::WriteOnly))
            throw ErroSaida(QStringLiteral("não foi possível criar '%1': %2").arg(saida.destino(), destino.errorString()));
        // `primeiraLinha` is called only now, when all rows have been read. The forced write above
        // has left `bloco` empty, so nothing is lost by assigning it.
        bloco = bom + primeiraLinha().toUtf8() + "\r\n";
        escreveBloco(destino, true);
        // The work file was opened for reading and writing, so the same handle goes back to the
        // start. The copy moves one block at a time and does not load the whole file.
        f.seek(0);
        while (!f.atEnd()) {
            continua();
            bloco = f.read(1 << 20);
            escreveBloco(destino, true);
        }
        if (!destino.flush())
            throw FalhaDeGravacao(saida.destino(), destino.errorString());
    }
    return r;
}

// Goes through the same ArquivoSaida as the report, so commit() publishes both together. For
// "mapa.pdf" the stamp is "mapa.pdf.carimbo".
void GravaCarimbo(const carimbo::Carimbo &carimbo, ArquivoSaida &saida)
{
    const QString final = saida.destino() + QStringLiteral(".carimbo");
    QFile f(saida.temporario(final));
    const QByteArray texto = carimbo.texto();
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size() || !f.flush())
        throw FalhaDeGravacao(final, f.errorString());
}

std::unique_ptr<carimbo::LinhasCompactadas> CopiaDasLinhas(ArquivoSaida &saida, const QString &nome)
{
    const QString destino = saida.destino();
    // The callback throws, so a compression failure ends the writing as an ErroSaida. It captures
    // a copy of the destination's name because it is kept by the returned object and outlives this
    // function.
    return std::make_unique<carimbo::LinhasCompactadas>(saida.rascunho(nome), [destino](const QString &detalhe) {
        if (detalhe.isEmpty())
            throw ErroSaida(QStringLiteral("não foi possível compactar as linhas"));
        throw FalhaDeGravacao(destino, detalhe);
    });
}

} // namespace cli
