// desossa_r13_gera: produces report R13 through its filter window, without the
// preview, and writes the PDF, the PNG of the first and last pages and the
// page-model dump. Used to look at the report and to time it; not a test.
//
//   desossa_r13_gera SAIDA                       (the tests' fixture, line 1)
//   desossa_r13_gera SAIDA BANCO USUARIO LINHA ABATE_INICIO ABATE_FIM
//                                                (an existing database; dates dd/mm/yyyy;
//                                                 the user's password in DESOSSA_PASSWORD, the
//                                                 role's through DESOSSA_ROLE_PASSWORD or
//                                                 DESOSSA_CONFIG: never on the command line)

#include "BaseR13.h"
#include "Layout.h"
#include "Render.h"
#include "U_RMapeamentoDesossaV7.h"
#include "data/Global_Library.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <cstdio>

// Two arguments (program name and SAIDA) build the fixture in-process; seven open a named
// database. Either way the window runs its normal Visualiza command, with the callback swapped for
// one that lays out, exports and times. The exit code is 2 for wrong usage, 1 for an exception
// caught below and 0 on success.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so the default must be in the
    // environment before that. A value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 7) {
        std::fprintf(stderr, "uso: desossa_r13_gera SAIDA [BANCO USUARIO LINHA ABATE_INICIO ABATE_FIM]\n");
        return 2;
    }
    const QDir saida(args[1]);
    QDir().mkpath(saida.path());
    try {
        std::unique_ptr<baser13::Banco> fixture;
        double linha = 1;
        QDate inicio, fim;
        if (args.size() == 2) {
            fixture = std::make_unique<baser13::Banco>();
            baser13::insereCenario(*fixture);
            fixture->conecta();
        } else {
            qputenv("DESOSSA_DB_DRIVER", "sqlite");
            Global_Library = new TGlobal_Library;
            data::Connection &c = Global_Library->DBXConnection;
            c.setDriverName(QStringLiteral("QSQLITE"));
            c.setDatabase(args[2]);
            c.setUserName(args[3]);
            c.setPassword(qEnvironmentVariable("DESOSSA_PASSWORD"));
            c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
            c.open();
            linha = args[4].toDouble();
            // Text that does not match dd/MM/yyyy gives an invalid QDate, and inicio.isValid()
            // below then takes the branch that clicks the slaughter filter off.
            inicio = QDate::fromString(args[5], QStringLiteral("dd/MM/yyyy"));
            fim = QDate::fromString(args[6], QStringLiteral("dd/MM/yyyy"));
        }

        auto janela = std::make_unique<TF_RMapeamentoDesossaV7>();
        qint64 consulta = 0, paginacao = 0, pdf = 0;
        QElapsedTimer relogio;
        engine::PageModel modelo;
        // Runs inside ExecutaVisualiza. restart() returns the time so far and starts again from
        // zero, so consulta covers everything from relogio.start() up to this call, paginacao the
        // layout and pdf the export. The model is kept outside the callback for the PNGs and the
        // dump.
        janela->Visualiza = [&](engine::Report &r) {
            consulta = relogio.restart();
            modelo = engine::layoutReport(r);
            paginacao = relogio.restart();
            const auto res = engine::exportPdf(modelo, saida.filePath("R13.pdf"));
            pdf = relogio.elapsed();
            if (!res.ok())
                throw std::runtime_error(res.message.toStdString());
        };
        janela->show();
        // findData gives -1 for a line that is not in the list, and setCurrentIndex(-1) then
        // leaves the combo box with nothing selected.
        const int i = janela->DBLookupComboBoxLinha->findData(linha);
        janela->DBLookupComboBoxLinha->setCurrentIndex(i);
        if (inicio.isValid()) {
            janela->cxDateEditDataAbate->setDate(inicio);
            janela->cxDateEditDataAbateFinal->setDate(fim);
        } else {
            janela->cbFiltrarDataAbate->click();
        }
        janela->edtObservacao->setPlainText(QStringLiteral("Conferido pelo controle de qualidade.\n\nSegunda linha."));
        // Started this late so that building, showing and filling the window stay out of the
        // measured times.
        relogio.start();
        janela->ExecutaVisualiza();
        // modelo is filled in the callback alone, so zero pages also catches a run that stopped
        // before calling it. Past this check pageCount() - 1 is a valid index.
        if (modelo.pageCount() == 0)
            throw std::runtime_error("nenhuma página gerada");
        engine::exportPng(modelo, 0, saida.filePath("R13-p1.png"), 110);
        QFile dump(saida.filePath("R13.txt"));
        if (dump.open(QIODevice::WriteOnly))
            dump.write(engine::dumpPageModel(modelo).toUtf8());
        // Page indexes start at 0. A one-page report gives the same page in both PNG files.
        engine::exportPng(modelo, modelo.pageCount() - 1, saida.filePath("R13-ultima.png"), 110);
        std::printf("linhas %d, paginas %d, consulta %lld ms, paginacao %lld ms, pdf %lld ms\n",
                    janela->cds_Relatorio().recordCount(), modelo.pageCount(), consulta, paginacao, pdf);
        // The window is destroyed before the library object, so it does not outlive the connection
        // that object holds.
        janela.reset();
        delete Global_Library;
        Global_Library = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}
