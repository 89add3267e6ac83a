#include "CasoR13.h"

#include "Layout.h"
#include "Render.h"
#include "ExecucaoR13.h"
#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

namespace benchr13 {

Periodo periodos(const QString &banco)
{
    Periodo p;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("periodos"));
        db.setDatabaseName(banco);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            // dates are day numbers counted from 30/12/1899
            if (q.exec(QStringLiteral("SELECT MAX(DATA_ABATE) FROM VELTO_PEC__REGISTRO_ABATE")) && q.next()
                && !q.value(0).isNull())
                p.ultimoDia = QDate(1899, 12, 30).addDays(qint64(q.value(0).toDouble()));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("periodos"));
    return p;
}

int caso(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString config = a.value(3), banco = a.value(4), pdf = a.value(8), figuras = a.value(9);
    const double linha = a.value(5).toDouble();
    const QDate inicio = QDate::fromString(a.value(6), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(a.value(7), QStringLiteral("dd/MM/yyyy"));
    // The role's password comes from the same configuration, as for the host.
    qputenv("DESOSSA_CONFIG", QFile::encodeName(config));
    qputenv("DESOSSA_DB_DRIVER", "sqlite");
    const QSettings ini(config, QSettings::IniFormat);
    try {
        UsoGlobalLibrary dados;
        data::Connection &c = Global_Library->DBXConnection;
        c.setDriverName(QStringLiteral("QSQLITE"));
        c.setDatabase(banco);
        c.setUserName(ini.value(QStringLiteral("conexao/usuario")).toString());
        c.setPassword(ini.value(QStringLiteral("conexao/senha")).toString());
        c.setParam(QStringLiteral("DEFAULT COMPANY"), ini.value(QStringLiteral("conexao/empresa_padrao")).toString());
        c.open();

        // The run as every caller drives it: the filter value in, the definition out.
        r13::FiltrosR13 filtros;
        filtros.linha = linha;
        filtros.dataAbate = inicio;
        filtros.dataAbateFinal = fim;
        filtros.observacao = QStringLiteral("Benchmark.");
        r13::ExecucaoR13 execucao(r13::Versao::V7);
        QElapsedTimer relogio;
        relogio.start();
        execucao.Prepara(filtros);
        const double consulta = relogio.nsecsElapsed() / 1e9;
        double primeira = -1;
        int paginas = 0;
        engine::LayoutOptions o;
        o.progress = [&](int feitas) {
            if (feitas == 1)
                primeira = relogio.nsecsElapsed() / 1e9 - consulta;
            return true;
        };
        const engine::ExportResult res = engine::exportReportPdf(execucao.definicao(), pdf, o, &paginas);
        const double total = relogio.nsecsElapsed() / 1e9 - consulta;
        if (!res.ok())
            throw std::runtime_error(res.message.toStdString());
        QFile out(figuras);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream s(&out);
            s << "rows " << execucao.linhas().lidas() << "\npages " << paginas << "\nquery_s " << consulta
              << "\nfirst_page_s " << primeira << "\npdf_s " << total << "\npdf_kb "
              << QFileInfo(pdf).size() / 1024.0 << '\n';
        }
        execucao.fecha();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace benchr13
