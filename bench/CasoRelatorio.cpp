/*
 * Connects the module to a benchmark SQLite file and measures one report from its statements to
 * its PDF. A case calls conecta first, then gravaPdf with callbacks that prepare the run and count
 * its rows. The figures go to a text file, one key and value a line, which the parent reads once
 * the child has ended.
 */
#include "CasoRelatorio.h"

#include "Layout.h"
#include "Render.h"
#include "data/Global_Library.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <stdexcept>

namespace benchcaso {

void conecta(const QString &config, const QString &banco)
{
    // The role's password comes from the same configuration, as for the host.
    qputenv("DESOSSA_CONFIG", QFile::encodeName(config));
    qputenv("DESOSSA_DB_DRIVER", "sqlite");
    const QSettings ini(config, QSettings::IniFormat);
    data::Connection &c = Global_Library->DBXConnection;
    c.setDriverName(QStringLiteral("QSQLITE"));
    c.setDatabase(banco);
    c.setUserName(ini.value(QStringLiteral("conexao/usuario")).toString());
    c.setPassword(ini.value(QStringLiteral("conexao/senha")).toString());
    c.setParam(QStringLiteral("DEFAULT COMPANY"), ini.value(QStringLiteral("conexao/empresa_padrao")).toString());
    c.open();
}

void gravaPdf(relatorios::ExecucaoRelatorio &execucao, const std::function<void()> &prepara,
              const std::function<int()> &linhas, const QString &pdf, const QString &figuras)
{
    QElapsedTimer relogio;
    relogio.start();
    prepara();
    const double consulta = relogio.nsecsElapsed() / 1e9;
    // Stays at -1 when the layout never reports a first page.
    double primeira = -1;
    int paginas = 0;
    engine::LayoutOptions o;
    o.progress = [&](int feitas) {
        // The clock is not restarted after the statements, so their time is taken off: 0.4 s of
        // query and a first page at 0.7 s give 0.3 s.
        if (feitas == 1)
            primeira = relogio.nsecsElapsed() / 1e9 - consulta;
        return true;
    };
    const engine::ExportResult res = engine::exportReportPdf(execucao.definicao(), pdf, o, &paginas);
    const double total = relogio.nsecsElapsed() / 1e9 - consulta;
    // Thrown before the figures file is opened, so a failed export writes no figures.
    if (!res.ok())
        throw std::runtime_error(res.message.toStdString());
    QFile out(figuras);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&out);
        s << "rows " << linhas() << "\npages " << paginas << "\nquery_s " << consulta << "\nfirst_page_s " << primeira
          << "\npdf_s " << total << "\npdf_kb " << QFileInfo(pdf).size() / 1024.0 << '\n';
    }
    execucao.fecha();
}

} // namespace benchcaso
