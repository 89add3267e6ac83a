// The companies a user may use bound what every report shows him: on the demo
// database, DESOSSA (companies 1 and 2) and CONSULTA (company 2 only) run the same
// filters through desossa_relatorio. "<Todas>" means every line of the user's
// companies, and an OP typed by hand from another company finds nothing.

#include "db/DemoData.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int status = -1;
    QString erro;
    QSet<qint64> ops; // the OP column of the CSV
};

class EmpresasPermitidas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        demo = qEnvironmentVariable("DESOSSA_SOURCE_DIR") + "/config/demo.ini";
        banco = pasta->filePath("demo.db");
        db::DemoScale escala;
        escala.lastDay = QDate(2026, 3, 15);
        db::generateDemoDatabase(banco, demo, escala);

        QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "empresas_permitidas");
        c.setDatabaseName(banco);
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        ASSERT_TRUE(q.exec("SELECT T.ID_TABELA_PCP, L.CODIGO_EMPRESA FROM VELTO_PCP__TABELA_PCP T "
                           "JOIN VELTO_PCP__LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO"));
        while (q.next())
            empresaDaOp.insert(q.value(0).toLongLong(), q.value(1).toInt());
        // Each company's line with the most deboning weighings.
        ASSERT_TRUE(q.exec("SELECT L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, COUNT(*) FROM VELTO_PEC__PESAGEM_DESOSSA PD "
                           "JOIN VELTO_PCP__ORDEM_PRODUCAO O ON O.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO "
                           "JOIN VELTO_PCP__TABELA_PCP T ON T.ID_TABELA_PCP = O.ID_TABELA_PCP "
                           "JOIN VELTO_PCP__LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO "
                           "WHERE L.ATIVA = 1 AND L.TIPO_PROCESSO IN ('M', 'D') GROUP BY 1, 2 ORDER BY 3"));
        while (q.next())
            linhaDaEmpresa.insert(q.value(1).toInt(), q.value(0).toInt());
        q = QSqlQuery();
        c.close();
        c = QSqlDatabase();
        QSqlDatabase::removeDatabase("empresas_permitidas");
    }
    static void TearDownTestSuite() { delete pasta; }

    // desossa_relatorio as `usuario` (a section of the demo configuration).
    static Saida roda(const char *usuario, QStringList args)
    {
        QSettings ini(demo, QSettings::IniFormat);
        const QString config = pasta->filePath(QStringLiteral("%1.ini").arg(usuario));
        QFile f(config);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const QString nome = ini.value(QStringLiteral("%1/nome").arg(usuario)).toString();
        f.write(QStringLiteral("[conexao]\nbanco=%1\nusuario=%2\nempresa_padrao=2\n[papel]\nnome=%3\nsenha=%4\n")
                    .arg(banco, nome, ini.value("papel/nome").toString(), ini.value("papel/senha").toString())
                    .toUtf8());
        f.close();
        const QString csv = pasta->filePath("saida.csv");
        QFile::remove(csv);
        args << "--config" << config << "--saida" << csv;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", ini.value(QStringLiteral("%1/senha").arg(usuario)).toString());
        for (const char *v : {"DESOSSA_CONFIG", "DESOSSA_ROLE_PASSWORD", "DESOSSA_DB_DRIVER"})
            env.remove(v); // the configuration file's, not another fixture's
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), args);
        EXPECT_TRUE(p.waitForFinished(240000));
        Saida s{p.exitCode(), QString::fromUtf8(p.readAllStandardError()), {}};
        QFile arquivo(csv);
        if (s.status == 0 && arquivo.open(QIODevice::ReadOnly)) {
            QStringList linhas = QString::fromUtf8(arquivo.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
            const int colOp = linhas.takeFirst().split(';').indexOf(args.first() == "r20" ? "O.P." : "OP");
            EXPECT_GE(colOp, 0);
            for (const QString &l : linhas)
                s.ops.insert(l.split(';').value(colOp).toLongLong());
        }
        return s;
    }

    static QSet<qint64> daEmpresa(const QSet<qint64> &ops, int empresa)
    {
        QSet<qint64> r;
        for (qint64 op : ops)
            if (empresaDaOp.value(op) == empresa)
                r.insert(op);
        return r;
    }

    static QString opText(qint64 op) { return QString::number(op); }

    static inline QTemporaryDir *pasta = nullptr;
    static inline QString demo, banco;
    static inline QMap<qint64, int> empresaDaOp;
    static inline QMap<int, int> linhaDaEmpresa;
};

TEST_F(EmpresasPermitidas, R20TodasAsLinhasSaoAsDasEmpresasDoUsuario)
{
    const QStringList periodo = {"r20", "--linha", "0", "--producao", "09/03/2026:15/03/2026"};
    const Saida tudo = roda("usuario_desossa", periodo);
    ASSERT_EQ(tudo.status, 0) << tudo.erro.toStdString();
    const QSet<qint64> daUm = daEmpresa(tudo.ops, 1), doDois = daEmpresa(tudo.ops, 2);
    ASSERT_FALSE(daUm.isEmpty());
    ASSERT_FALSE(doDois.isEmpty());
    EXPECT_EQ(daUm + doDois, tudo.ops);

    const Saida consulta = roda("usuario_consulta", periodo);
    ASSERT_EQ(consulta.status, 0) << consulta.erro.toStdString();
    EXPECT_EQ(consulta.ops, doDois) << "the same OPs of company 2, none of company 1";

    // OPs typed by hand: another company's find nothing, his own are found (the
    // period's OPs without outputs come as well, as without typed OPs).
    const qint64 opDoUm = *daUm.begin(), opDoDois = *doDois.begin();
    const QStringList digitadas = periodo + QStringList{"--op", opText(opDoUm) + "," + opText(opDoDois)};
    const Saida consultaDigitadas = roda("usuario_consulta", digitadas);
    ASSERT_EQ(consultaDigitadas.status, 0) << consultaDigitadas.erro.toStdString();
    EXPECT_TRUE(consultaDigitadas.ops.contains(opDoDois));
    EXPECT_EQ(daEmpresa(consultaDigitadas.ops, 2), consultaDigitadas.ops) << "nothing of company 1";
    const Saida tudoDigitadas = roda("usuario_desossa", digitadas);
    EXPECT_TRUE(tudoDigitadas.ops.contains(opDoUm) && tudoDigitadas.ops.contains(opDoDois));
}

TEST_F(EmpresasPermitidas, R13OutraEmpresaNemPelaLinhaNemPelaOp)
{
    ASSERT_TRUE(linhaDaEmpresa.contains(1) && linhaDaEmpresa.contains(2));
    const QString linhaDoUm = QString::number(linhaDaEmpresa.value(1)), linhaDoDois = QString::number(linhaDaEmpresa.value(2));
    for (const char *versao : {"r13v7", "r13v6"}) {
        SCOPED_TRACE(versao);
        const Saida doUm = roda("usuario_desossa", {versao, "--linha", linhaDoUm, "--abate", "todas"});
        ASSERT_EQ(doUm.status, 0) << doUm.erro.toStdString();
        ASSERT_FALSE(doUm.ops.isEmpty());
        const Saida doDois = roda("usuario_consulta", {versao, "--linha", linhaDoDois, "--abate", "todas"});
        ASSERT_EQ(doDois.status, 0) << doDois.erro.toStdString();
        ASSERT_FALSE(doDois.ops.isEmpty());
        EXPECT_EQ(daEmpresa(doDois.ops, 2), doDois.ops);

        const Saida linhaAlheia = roda("usuario_consulta", {versao, "--linha", linhaDoUm, "--abate", "todas"});
        EXPECT_EQ(linhaAlheia.status, 2);
        EXPECT_TRUE(linhaAlheia.erro.contains("não encontrada entre as linhas que o usuário pode ver"))
            << linhaAlheia.erro.toStdString();

        const QString opDoUm = opText(*doUm.ops.begin());
        const Saida opAlheia = roda("usuario_consulta", {versao, "--linha", linhaDoDois, "--abate", "todas", "--op", opDoUm});
        EXPECT_EQ(opAlheia.status, 0) << opAlheia.erro.toStdString();
        EXPECT_TRUE(opAlheia.ops.isEmpty());
        EXPECT_TRUE(opAlheia.erro.contains("nenhuma linha")) << opAlheia.erro.toStdString();
    }
}

} // namespace
