// R13 on the demo database: the quarters sold to every market wrap their
// "Conforme Para" text, the row grows by a line, and nothing leaves the paper.

#include "Layout.h"
#include "PageModel.h"
#include "U_RMapeamentoDesossaV7.h"
#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "db/DemoData.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <vector>

TEST(R13NaDemo, ConformeParaLongoQuebraEAumentaALinha)
{
    const QString config = qEnvironmentVariable("DESOSSA_SOURCE_DIR") + "/config/demo.ini";
    QTemporaryDir pasta;
    const QString banco = pasta.filePath("demo.db");
    db::DemoScale escala;
    escala.lastDay = QDate(2026, 12, 15);
    db::generateDemoDatabase(banco, config, escala);

    qputenv("DESOSSA_CONFIG", config.toLocal8Bit());
    QSettings ini(config, QSettings::IniFormat);
    CriaGlobalLibrary();
    data::Connection &c = Global_Library->DBXConnection;
    c.setDatabase(banco);
    c.setUserName(ini.value("conexao/usuario").toString());
    c.setPassword(ini.value("conexao/senha").toString());
    c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    c.open();

    engine::PageModel modelo;
    {
        TF_RMapeamentoDesossaV7 janela;
        janela.Visualiza = [&](engine::Report &r) { modelo = engine::layoutReport(r); };
        janela.show();
        janela.DBLookupComboBoxLinha->setCurrentIndex(janela.DBLookupComboBoxLinha->findData(2));
        janela.cxDateEditDataAbate->setDate(QDate(2026, 12, 11));
        janela.cxDateEditDataAbateFinal->setDate(QDate(2026, 12, 13));
        janela.ExecutaVisualiza();
    }
    LiberaGlobalLibrary();
    ASSERT_GT(modelo.pageCount(), 2);

    int quebradas = 0, inteiras = 0;
    for (const engine::Page &pagina : modelo.pages) {
        // Each detail row has one side ("Banda"); a row is as tall as the step to the next.
        std::map<double, QStringList> conforme; // row top -> lines of "Conforme Para"
        std::map<double, double> alturaDaLinha;
        std::vector<double> topos;
        for (const engine::Primitive &item : pagina.items) {
            EXPECT_LE(item.box.bottom(), modelo.pageHeight) << "nothing below the paper's edge";
            if (modelo.elementName(item) == "ppTxtBanda")
                topos.push_back(item.box.top());
        }
        std::sort(topos.begin(), topos.end());
        for (size_t i = 0; i + 1 < topos.size(); ++i)
            alturaDaLinha[topos[i]] = topos[i + 1] - topos[i];
        const auto linhaDe = [&](double y) {
            auto it = std::upper_bound(topos.begin(), topos.end(), y + 0.01);
            return it == topos.begin() ? -1.0 : *std::prev(it);
        };
        for (const engine::Primitive &item : pagina.items) {
            const QString nome = modelo.elementName(item);
            if (nome == "ppedtConformePara" && item.kind == engine::PrimitiveKind::Text)
                conforme[linhaDe(item.box.top())] << pagina.textOf(item).toString();
        }
        for (const auto &[topo, textos] : conforme) {
            if (topo < 0 || !alturaDaLinha.count(topo) || alturaDaLinha[topo] > 10)
                continue; // the page's last row, or the last of its production order
            const QString junto = textos.join(' ');
            if (textos.size() > 1) {
                ++quebradas;
                // Broken between destinations, nothing lost, and the row is two lines tall.
                EXPECT_EQ(junto, "UE, CHI, CHN, RUS, LIS, EUA, HIL, MI") << junto.toStdString();
                EXPECT_GT(alturaDaLinha[topo], 6.0) << junto.toStdString();
            } else if (junto.count(',') >= 3) {
                ++inteiras;
                EXPECT_LT(alturaDaLinha[topo], 4.0) << junto.toStdString();
            }
        }
    }
    EXPECT_GT(quebradas, 0);
    EXPECT_GT(inteiras, 0); // four to seven markets fit on one line
}
