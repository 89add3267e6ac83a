// desossa_r20_gera: runs report R20 from a value of its filters, without a window,
// and writes the PDF and the PNG of the first, second and last pages. Used to look
// at the report and to time it; not a test.
//
//   desossa_r20_gera SAIDA BANCO USUARIO LINHA PRODUCAO_INICIO PRODUCAO_FIM [agrupar]
//       dates dd/mm/yyyy; the user's password in DESOSSA_PASSWORD, the role's
//       through DESOSSA_ROLE_PASSWORD or DESOSSA_CONFIG: never on the command line.

#include "ExecucaoR20.h"
#include "Layout.h"
#include "Render.h"
#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7 && args.size() != 8) {
        std::fprintf(stderr, "uso: desossa_r20_gera SAIDA BANCO USUARIO LINHA PRODUCAO_INICIO PRODUCAO_FIM [agrupar]\n");
        return 2;
    }
    const QDir saida(args[1]);
    QDir().mkpath(saida.path());
    try {
        if (qEnvironmentVariableIsEmpty("DESOSSA_DB_DRIVER"))
            qputenv("DESOSSA_DB_DRIVER", "sqlite");
        UsoGlobalLibrary dados;
        data::Connection &c = Global_Library->DBXConnection;
        c.setDriverName(QStringLiteral("QSQLITE"));
        c.setDatabase(args[2]);
        c.setUserName(args[3]);
        c.setPassword(qEnvironmentVariable("DESOSSA_PASSWORD"));
        c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        c.open();

        r20::FiltrosR20 f;
        f.linha = args[4].toDouble();
        f.textoLinha = args[4];
        f.dataInicio = QDate::fromString(args[5], QStringLiteral("dd/MM/yyyy"));
        f.dataFim = QDate::fromString(args[6], QStringLiteral("dd/MM/yyyy"));
        f.agruparPorHabilitacao = args.size() == 8;
        f.observacao = QStringLiteral("Conferido pelo controle de qualidade.\n\nSegunda linha.");

        r20::ExecucaoR20 execucao;
        QElapsedTimer relogio;
        relogio.start();
        execucao.Prepara(f);
        const qint64 consulta = relogio.restart();
        const engine::PageModel modelo = engine::layoutReport(execucao.ppRelatorio);
        const qint64 paginacao = relogio.restart();
        const auto res = engine::exportPdf(modelo, saida.filePath("R20.pdf"));
        const qint64 pdf = relogio.elapsed();
        if (!res.ok())
            throw std::runtime_error(res.message.toStdString());
        engine::exportPng(modelo, 0, saida.filePath("R20-p1.png"), 110);
        if (modelo.pageCount() > 1)
            engine::exportPng(modelo, 1, saida.filePath("R20-p2.png"), 110);
        engine::exportPng(modelo, modelo.pageCount() - 1, saida.filePath("R20-ultima.png"), 110);
        const r20::EstatisticaEntradas &e = execucao.estatisticaEntradas;
        std::printf("linhas %d, paginas %d, preparo %lld ms, paginacao %lld ms (das quais %d consultas de entradas "
                    "em %lld ms), pdf %lld ms\n",
                    execucao.linhas().lidas(), modelo.pageCount(), consulta, paginacao, e.consultas,
                    e.nanossegundos / 1000000, pdf);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
