// desossa_demo_db: creates the embedded demo (or benchmark) database and
// prints what it holds.
//
//   desossa_demo_db --config config/demo.ini [--banco ARQ] [--dias N] [--carcacas N]
//                   [--semente N] [--ultimo-dia AAAA-MM-DD] [--substituir] [--verificar]

#include "DemoConfig.h"
#include "DemoData.h"
#include "EmbeddedDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <cstdio>

static void out(const QString &line) { std::fprintf(stdout, "%s\n", line.toUtf8().constData()); std::fflush(stdout); }
static void err(const QString &line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); std::fflush(stderr); }

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Cria o banco embutido de demonstração da desossa."));
    p.addHelpOption();
    p.addOption({QStringLiteral("config"), QStringLiteral("Arquivo de configuração (usuários, papel, banco)."), QStringLiteral("arquivo"), QStringLiteral("config/demo.ini")});
    p.addOption({QStringLiteral("banco"), QStringLiteral("Arquivo do banco a criar (padrão: [conexao] banco)."), QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("dias"), QStringLiteral("Dias de abate."), QStringLiteral("n"), QStringLiteral("5")});
    p.addOption({QStringLiteral("carcacas"), QStringLiteral("Carcaças por dia da empresa 1."), QStringLiteral("n"), QStringLiteral("48")});
    p.addOption({QStringLiteral("semente"), QStringLiteral("Semente do gerador."), QStringLiteral("n"), QStringLiteral("20261215")});
    p.addOption({QStringLiteral("ultimo-dia"), QStringLiteral("Último dia de abate (padrão: hoje)."), QStringLiteral("AAAA-MM-DD")});
    p.addOption({QStringLiteral("substituir"), QStringLiteral("Apaga o banco existente antes de criar.")});
    p.addOption({QStringLiteral("verificar"), QStringLiteral("Conta as linhas de cada ramo das consultas dos relatórios.")});
    p.addOption({QStringLiteral("apenas-verificar"), QStringLiteral("Só verifica um banco já criado.")});
    p.process(app);

    try {
        const DemoConfig config = DemoConfig::read(p.value(QStringLiteral("config")));
        const QString path = p.isSet(QStringLiteral("banco")) ? p.value(QStringLiteral("banco")) : config.database;
        if (path.isEmpty()) throw db::Error("Informe o arquivo do banco (--banco ou [conexao] banco).");
        db::DemoScale scale;
        bool ok1 = false, ok2 = false, ok3 = false;
        scale.days = p.value(QStringLiteral("dias")).toInt(&ok1);
        scale.carcassesPerDay = p.value(QStringLiteral("carcacas")).toInt(&ok2);
        scale.seed = p.value(QStringLiteral("semente")).toULongLong(&ok3);
        if (!ok1 || !ok2 || !ok3) throw db::Error("Dias, carcaças e semente devem ser números inteiros.");
        if (p.isSet(QStringLiteral("ultimo-dia"))) {
            scale.lastDay = QDate::fromString(p.value(QStringLiteral("ultimo-dia")), Qt::ISODate);
            if (!scale.lastDay.isValid()) throw db::Error("Último dia inválido: use AAAA-MM-DD.");
        }
        const bool onlyCheck = p.isSet(QStringLiteral("apenas-verificar"));
        if (QFile::exists(path) && !onlyCheck) {
            if (!p.isSet(QStringLiteral("substituir")))
                throw db::Error(QStringLiteral("O banco %1 já existe (use --substituir).").arg(path).toStdString());
            QFile::remove(path);
        }
        QDir().mkpath(QFileInfo(path).absolutePath());

        if (!onlyCheck) {
            QElapsedTimer timer;
            timer.start();
            const db::DemoSummary summary = db::generateDemoDatabase(path, config.path, scale, err);
            const double seconds = timer.elapsed() / 1000.0;
            out(QStringLiteral("Banco %1").arg(path));
            out(QStringLiteral("%1 dia(s) até %2, %3 carcaças/dia, semente %4")
                    .arg(scale.days).arg(scale.lastDay.toString(QStringLiteral("dd/MM/yyyy"))).arg(scale.carcassesPerDay).arg(scale.seed));
            for (const auto &[table, rows] : summary.rowCounts)
                out(QStringLiteral("  %1 %2").arg(table, -45, u'.').arg(rows, 10));
            out(QStringLiteral("Pesagens de desossa: %1; tamanho %2 MB; gerado em %3 s")
                    .arg(summary.weighings)
                    .arg(QFileInfo(path).size() / 1048576.0, 0, 'f', 1)
                    .arg(seconds, 0, 'f', 1));
        }

        if (p.isSet(QStringLiteral("verificar")) || onlyCheck) {
            const QString name = QUuid::createUuid().toString();
            int missing = 0;
            {
                QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db::openSession(conn, path, config.user, config.password);
                QSqlQuery role(conn);
                if (!role.exec(db::translate(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(config.roleName, config.rolePassword)).sql))
                    throw db::Error(role.lastError().text().toStdString());
                role = QSqlQuery();
                QElapsedTimer checkTimer;
                checkTimer.start();
                out(QStringLiteral("Ramos das consultas dos relatórios:"));
                db::branchCoverage(conn, [&](const QString &branch, qint64 rows) {
                    out(QStringLiteral("  %1 %2").arg(branch, -55, u'.').arg(rows, 10));
                    if (rows == 0) ++missing;
                });
                out(QStringLiteral("Verificados em %1 s.").arg(checkTimer.elapsed() / 1000.0, 0, 'f', 1));
                conn.close();
            }
            QSqlDatabase::removeDatabase(name);
            if (missing) {
                err(QStringLiteral("%1 ramo(s) sem linhas.").arg(missing));
                return 2;
            }
        }
        return 0;
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
        return 1;
    }
}
