// The trace on the command line: one start only, a start that names nothing is a bad
// argument (exit 2), and a found one writes the file (exit 0).

#include "CenarioRastreio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class RastreioCli : public cenariorastreio::ComCenarioRastreio {
protected:
    // Runs the real program once and returns its exit code and error text. A crash gives -1, which
    // no case expects, so it cannot pass for a refusal.
    std::pair<int, QString> roda(QStringList args)
    {
        args << "--config" << banco->escreveConfiguracao(pasta.filePath("planta.ini"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", baser13::Banco::senhaUsuario());
        // A DESOSSA_CONFIG set on the developer's machine must not compete with the --config given
        // above.
        env.remove("DESOSSA_CONFIG");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), QStringList{"rastreio"} + args);
        // With its input closed, a program that tried to read an answer would get end of file
        // instead of waiting.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }
    QTemporaryDir pasta;
};

TEST_F(RastreioCli, SaidaConformeAPartida)
{
    // The refused cases and the last one share this path. R2's successful trace goes to a file of
    // its own, so r.csv ends up with R3's rows.
    const QString csv = pasta.filePath("r.csv");
    const struct {
        QStringList args;
        int status;
        const char *mensagem;
    } casos[] = {
        {{"--saida", csv}, 2, "informe o início do rastreio"},
        {{"--lote", "901", "--op", "100", "--saida", csv}, 2, "informe um só início"},
        {{"--banda", "A", "--sisbov", "3000001", "--saida", csv}, 2, "--banda: só vale com"},
        {{"--codigo", "X", "--saida", csv}, 2, "--codigo: informe também --produto"},
        {{"--sisbov", "999", "--saida", csv}, 2, "Identificação do animal 999: nenhum animal encontrado"},
        {{"--lote", "931", "--saida", csv}, 2, "Lote de saída (caixa) 931: não encontrado"},
        // R2-B went into another company's order: told, not shown.
        {{"--sisbov", "3000002", "--saida", pasta.filePath("r2.csv")}, 0,
         "Atenção: o rastreio alcança ordens de empresas sem permissão para este usuário"},
        {{"--abate", "14/03/2026", "--sequencia", "1", "--saida", csv}, 0, ""},
    };
    for (const auto &c : casos) {
        const auto [status, erro] = roda(c.args);
        EXPECT_EQ(status, c.status) << c.args.join(' ').toStdString() << ": " << erro.toStdString();
        // Only a part of the text is compared, so each case names the words that set its message
        // apart.
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
    }
    // Read after the loop, when the last case has written it: 14/03 with sequence 1 is R3.
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3); // the header and R3's two boxes, 902 and 903
    // Each row opens with the order and then the box, and 902 must come before 903.
    EXPECT_TRUE(linhas[1].startsWith("100;902;")) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].startsWith("100;903;")) << linhas[2].toStdString();
}

} // namespace
