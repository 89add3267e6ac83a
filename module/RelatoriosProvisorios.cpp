// Stand-in filter windows until the report areas provide theirs: an empty window with
// the report's caption and a close button. Replace a function here with the report's
// own window (the rest of the module only sees FabricaRelatorios.h).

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

QWidget *CriaF_RMapeamentoDesossaV6(QWidget *dona)
{
    return janelaProvisoria(dona, QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
}

QWidget *CriaF_RMapeamentoDesossaV7(QWidget *dona)
{
    return janelaProvisoria(dona, QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
}

QWidget *CriaF_RRastreabilidadeSinteseDesossaV7(QWidget *dona)
{
    return janelaProvisoria(dona,
                            QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
}
