// The engine's text fitting and its PDF writer on arbitrary text: a wrapped memo that
// may run over pages, a label clipped to its cell and a data value, written to a PDF
// that qpdf must accept without errors or warnings.

#include "Layout.h"
#include "MemoryRowSource.h"
#include "PdfWriter.h"
#include "ReportDefinition.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QTemporaryDir *pasta = nullptr;

bool qpdfAceita(const QString &caminho)
{
    const QByteArray arquivo = caminho.toLocal8Bit();
    char qpdf[] = "qpdf", check[] = "--check";
    char *argv[] = {qpdf, check, const_cast<char *>(arquivo.constData()), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, "qpdf", &acoes, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0)
        abort(); // qpdf is part of the build's tools
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    pasta = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace engine;
    if (size < 1)
        return 0;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    MemoryRowSource linhas({QStringLiteral("TEXTO")});
    linhas.addRow({texto});
    Report relatorio;
    relatorio.source = &linhas;
    relatorio.detail.height = 5;
    relatorio.detail.canGrow = true;
    Memo *memo = relatorio.detail.add<Memo>(QStringLiteral("memo"), 5, 0, 20 + data[0] % 150, 4);
    memo->text = texto;
    memo->font = makeFont(6 + data[0] % 20, data[0] & 1, data[0] & 2);
    memo->alignment = static_cast<Align>(data[0] % 3);
    memo->overflow = data[0] & 4 ? MemoOverflow::KeepWhole : MemoOverflow::Split;
    relatorio.pageHeader.height = 10;
    Label *rotulo = relatorio.pageHeader.add<Label>(QStringLiteral("rotulo"), 0, 0, 1 + data[0] % 60, 4);
    rotulo->caption = texto;
    rotulo->autoSize = data[0] & 8;
    relatorio.pageFooter.height = 5;
    DataText *valor = relatorio.pageFooter.add<DataText>(QStringLiteral("valor"), 100, 0, 30, 4);
    valor->field = QStringLiteral("TEXTO");
    valor->wordWrap = data[0] & 16;

    LayoutOptions opcoes;
    opcoes.printDateTime = QDateTime(QDate(2026, 3, 5), QTime(14, 30));
    const PageModel modelo = layoutReport(relatorio, opcoes);

    const QString caminho = pasta->filePath(QStringLiteral("fuzz.pdf"));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    writePdf(modelo, arquivo);
    arquivo.close();
    if (!qpdfAceita(caminho))
        __builtin_trap();
    return 0;
}
