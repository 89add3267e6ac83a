// The stand-in host offers the companies the user may use and names the one the
// module works on.

#include "../data/BancoDeTeste.h"
#include "../module/FechaModais.h"

#include "host/JanelaHospedeiro.h"

#include <QLabel>
#include <gtest/gtest.h>

TEST(Hospedeiro, OfereceAsEmpresasPermitidasEMostraAAtual)
{
    BancoDeTeste banco; // user TESTE may use companies 1, 2, 3 and 99, not 7
    banco.executa({QStringLiteral("INSERT INTO VELTO_FIS__EMPRESA (CODIGO_EMPRESA, NOME_FANTASIA, SIF) "
                                  "VALUES (1, 'FRIGORIFICO CENTRAL', '4507'), (2, 'FRIGORIFICO SERRA AZUL', '3310')")});
    FechaModais inesperadas;
    JanelaHospedeiro janela(QStringLiteral(DESOSSA_MODULE_PATH), banco.config);
    ASSERT_TRUE(janela.inicia());
    EXPECT_TRUE(inesperadas.titulos.isEmpty()) << inesperadas.titulos.join('|').toStdString();
    auto *centro = qobject_cast<QLabel *>(janela.centralWidget());
    ASSERT_NE(centro, nullptr);

    QStringList oferecidas;
    for (const EmpresaPermitida &e : janela.empresasPermitidas())
        oferecidas << DescricaoEmpresa(e);
    // Those of the user's rights, by code, named when the company has a register.
    ASSERT_GE(oferecidas.size(), 3);
    EXPECT_EQ(oferecidas.mid(0, 3), (QStringList{"1 - FRIGORIFICO CENTRAL", "2 - FRIGORIFICO SERRA AZUL", "3"}));
    EXPECT_FALSE(oferecidas.contains("7"));
    EXPECT_TRUE(centro->text().contains("empresa 1 - FRIGORIFICO CENTRAL.")) << centro->text().toStdString();

    // A switch: the centre text follows.
    EXPECT_TRUE(janela.defineEmpresa(2));
    EXPECT_EQ(janela.empresaAtual(), 2);
    EXPECT_TRUE(centro->text().contains("empresa 2 - FRIGORIFICO SERRA AZUL.")) << centro->text().toStdString();

    // A company the user may not use (or that does not exist) is refused with a word.
    EXPECT_FALSE(janela.defineEmpresa(7));
    EXPECT_EQ(inesperadas.titulos, QStringList{janela.windowTitle()});
    EXPECT_EQ(janela.empresaAtual(), 2);
    EXPECT_TRUE(centro->text().contains("empresa 2 - FRIGORIFICO SERRA AZUL."));
    janela.finaliza();
}
