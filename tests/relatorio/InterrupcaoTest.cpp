// desossa_relatorio stopped by a signal while its statement runs: the shell's
// status, the previous file as it was and nothing temporary left; the temporary
// folders that killed runs left behind, cleared at start and only those.

#include "BaseR13.h"
#include "Saida.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

QStringList temporarios(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral(".desossa_relatorio-*")},
                                 QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

void envelhece(const QString &caminho, int segundos)
{
    struct utimbuf t {};
    t.actime = t.modtime = ::time(nullptr) - segundos;
    ASSERT_EQ(::utime(QFile::encodeName(caminho).constData(), &t), 0);
}

} // namespace

TEST(Interrupcao, SinalParaAInstrucaoEDeixaOArquivoAnterior)
{
    baser13::Banco banco;
    baser13::insereCenario(banco);
    // Line 1's weighings many times over: a statement that sorts for seconds and
    // pages that take longer still.
    banco.executa(QStringLiteral(
        "INSERT INTO VELTO_PEC__PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, CODIGO_EMPRESA, ID_ORDEM_PRODUCAO, "
        "ID_REGISTRO_ABATE, ID_LOTE_ENTRADA, BANDA, PESO, DATA_MOVIMENTO) "
        "WITH RECURSIVE K(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM K WHERE N < 60000) "
        "SELECT P.ID_PESAGEM_DESOSSA + K.N * 100000, P.CODIGO_EMPRESA, P.ID_ORDEM_PRODUCAO, P.ID_REGISTRO_ABATE, "
        "P.ID_LOTE_ENTRADA, P.BANDA, P.PESO + K.N, P.DATA_MOVIMENTO "
        "FROM VELTO_PEC__PESAGEM_DESOSSA P, K WHERE P.ID_ORDEM_PRODUCAO = 1000"));
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString config = banco.escreveConfiguracao(pasta.filePath("planta.ini"));
    const QString saida = pasta.filePath("R13.pdf");
    QFile anterior(saida);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("versao anterior");
    anterior.close();

    const struct {
        int sinal, status;
    } casos[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sinal);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", baser13::Banco::senhaUsuario());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE),
                {"r13v7", "--linha", "1", "--abate", "todas", "--config", config, "--saida", saida});
        ASSERT_TRUE(p.waitForStarted());
        // Its temporary folder shows the run under way; by a second later it is
        // connected and reading.
        QElapsedTimer espera;
        espera.start();
        while (temporarios(pasta.path()).isEmpty() && espera.elapsed() < 60000 && p.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_FALSE(temporarios(pasta.path()).isEmpty()) << p.readAllStandardError().toStdString();
        QThread::msleep(1000);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before the signal";
        ::kill(pid_t(p.processId()), c.sinal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("interrompido; nenhum arquivo foi alterado"));
        QFile f(saida);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "versao anterior");
        EXPECT_EQ(temporarios(pasta.path()), QStringList());
    }
}

// Only this program's folders, old enough and locked by no live run, go.
TEST(Interrupcao, LimpezaLevaSoTemporariosAbandonados)
{
    QTemporaryDir pasta, fora;
    ASSERT_TRUE(pasta.isValid() && fora.isValid());
    const QDir dir(pasta.path());
    const int umaHora = 3600;
    const struct {
        const char *nome;
        int idade;
        bool removida;
    } casos[] = {
        {".desossa_relatorio-Ab12Cd", umaHora, true},    // a killed run's
        {".desossa_relatorio-Xy34Zw", 60, false},        // a run just begun, before its lock
        {".desossa_relatorio-Tr4v4d", umaHora, false},   // locked: a run in progress
        {".desossa_relatorio-longo123", umaHora, false}, // not a name this program makes
        {"desossa_relatorio-Ab12Cd", umaHora, false},
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(dir.mkpath(c.nome));
        QFile arquivo(dir.filePath(QStringLiteral("%1/0.pdf").arg(c.nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        envelhece(dir.filePath(c.nome), c.idade);
    }
    // A link of the program's name leads to a folder that is not its own.
    const QString alvo = QDir(fora.path()).filePath("alvo");
    ASSERT_TRUE(QDir().mkpath(alvo));
    envelhece(alvo, umaHora);
    ASSERT_TRUE(QFile::link(alvo, dir.filePath(".desossa_relatorio-L1nk00")));
    const int trava = ::open(QFile::encodeName(dir.filePath(".desossa_relatorio-Tr4v4d")).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(trava, 0);
    ASSERT_EQ(::flock(trava, LOCK_EX), 0);

    EXPECT_EQ(cli::LimpaTemporariosAntigos(pasta.path()), QStringList({dir.filePath(".desossa_relatorio-Ab12Cd")}));
    ::close(trava);
    for (const auto &c : casos)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(c.nome)), !c.removida) << c.nome;
    EXPECT_TRUE(QFileInfo(alvo).isDir());

    // Once its run has ended, the locked folder goes like any other.
    EXPECT_EQ(cli::LimpaTemporariosAntigos(pasta.path()), QStringList({dir.filePath(".desossa_relatorio-Tr4v4d")}));
}
