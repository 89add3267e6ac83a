// Stand-in filter windows for the reports whose area is not built yet: an empty
// window with the report's caption and a close button. A report area provides its own
// Cria... function (declared in FabricaRelatorios.h); module/CMakeLists.txt then
// leaves the stand-in out.

#include "module/FabricaRelatorios.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *janelaProvisoria(QWidget *dona, const QString &titulo)
{
    auto *janela = new QDialog(dona);
    janela->setWindowTitle(titulo);
    janela->setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    janela->resize(481, 199);
    auto *layout = new QVBoxLayout(janela);
    layout->addWidget(new QLabel(QStringLiteral("Janela de filtro em construção."), janela));
    auto *sair = new QPushButton(QStringLiteral("&Sair"), janela);
    QObject::connect(sair, &QPushButton::clicked, janela, &QDialog::reject);
    layout->addWidget(sair);
    return janela;
}

} // namespace

#ifndef DESOSSA_COM_R13_V7
QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona)
{
    return janelaProvisoria(dona, QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
}
#endif

#ifndef DESOSSA_COM_R20
QWidget *CriaF_RRastreabilidadeSinteseDesossaV7(QWidget *dona)
{
    return janelaProvisoria(dona,
                            QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
}
#endif
