#include "module/AbreRelatorio.h"
#include "module/Modulo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

const QDateTime kLocal(QDate(2025, 3, 5), QTime(10, 0));

class AberturaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        CarregaModulo();
        AmbienteAbertura &a = AmbienteAbreRelatorio();
        a.relogioLocal = [] { return kLocal; };
        a.relogioServidor = [this] { return servidor; };
        a.aviso = [this](QWidget *, const QString &texto) { avisos.append(texto); };
    }
    void TearDown() override
    {
        RestauraAmbienteAbreRelatorio();
        FinalizaModulo();
    }

    // Opens a report modally; the window seen open is closed by a timer.
    void abreModal(Relatorio relatorio)
    {
        janelaVista = nullptr;
        QTimer::singleShot(0, [this] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                janelaVista = w;
                tituloVisto = w->windowTitle();
                w->close();
            }
        });
        ExibeRelatorio(relatorio, true);
        QApplication::processEvents();
    }

    QDateTime servidor = kLocal;
    QStringList avisos;
    QPointer<QWidget> janelaVista;
    QString tituloVisto;
};

} // namespace

TEST(RelogiosDoServidor, LimiteDeUmOitavoDeDiaInclusivo)
{
    struct Caso {
        qint64 segundos;
        bool abre;
    } casos[] = {{0, true},          {2 * 3600, true},       {-2 * 3600, true},
                 {3 * 3600, true},   {-3 * 3600, true},      {3 * 3600 + 1, false},
                 {3 * 3600 + 60, false}, {-(3 * 3600 + 60), false}, {86400, false}};
    for (const Caso &c : casos)
        EXPECT_EQ(RelogiosProximos(kLocal.addSecs(c.segundos), kLocal), c.abre) << c.segundos;
}

TEST_F(AberturaTeste, ModalComServidorDuasHorasAFrenteAbreEDepoisLibera)
{
    servidor = kLocal.addSecs(2 * 3600);
    abreModal(Relatorio::MapeamentoV7);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(tituloVisto, QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
    EXPECT_TRUE(janelaVista.isNull()) << "a modal window is freed after it closes";
    EXPECT_TRUE(F_RMapeamentoDesossaV7.isNull());
}

TEST_F(AberturaTeste, ModalComTresHorasEUmMinutoAvisaENaoAbre)
{
    servidor = kLocal.addSecs(3 * 3600 + 60);
    abreModal(Relatorio::RastreabilidadeSinteseV7);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
    EXPECT_TRUE(janelaVista.isNull());
    EXPECT_TRUE(F_RRastreabilidadeSinteseDesossaV7.isNull()) << "the refused window is freed";

    avisos.clear();
    servidor = kLocal.addSecs(-(3 * 3600 + 60));
    abreModal(Relatorio::MapeamentoV6);
    EXPECT_EQ(avisos.size(), 1);
}

TEST_F(AberturaTeste, NaoModalIgnoraORelogioEDuasChamadasDaoDuasJanelas)
{
    servidor = kLocal.addDays(1);
    int leiturasDoServidor = 0;
    AmbienteAbreRelatorio().relogioServidor = [&] { ++leiturasDoServidor; return servidor; };

    ExibeRelatorio(Relatorio::MapeamentoV7, false);
    QPointer<QWidget> primeira = F_RMapeamentoDesossaV7;
    ExibeRelatorio(Relatorio::MapeamentoV7, false);
    QPointer<QWidget> segunda = F_RMapeamentoDesossaV7;

    EXPECT_EQ(leiturasDoServidor, 2) << "the server clock is read in both modes";
    EXPECT_TRUE(avisos.isEmpty());
    ASSERT_TRUE(primeira && segunda);
    EXPECT_NE(primeira.data(), segunda.data());
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_TRUE(segunda->isVisible());

    // Closing hides; the window lives until the module is released.
    primeira->close();
    QApplication::processEvents();
    EXPECT_FALSE(primeira.isNull());
    FinalizaModulo();
    EXPECT_TRUE(primeira.isNull());
    EXPECT_TRUE(segunda.isNull());
}

TEST_F(AberturaTeste, ServidorIlegivelPropagaSemMostrarAJanela)
{
    AmbienteAbreRelatorio().relogioServidor = []() -> QDateTime {
        throw std::runtime_error("sem conexão");
    };
    EXPECT_THROW(ExibeRelatorio(Relatorio::MapeamentoV6, true), std::runtime_error);
    ASSERT_FALSE(F_RMapeamentoDesossaV6.isNull());
    EXPECT_FALSE(F_RMapeamentoDesossaV6->isVisible());
}

TEST_F(AberturaTeste, SemConexaoOServidorNaoELido)
{
    // The default server clock on a closed connection is a database error.
    RestauraAmbienteAbreRelatorio();
    AmbienteAbreRelatorio().aviso = [this](QWidget *, const QString &t) { avisos.append(t); };
    EXPECT_ANY_THROW(ExibeRelatorio(Relatorio::MapeamentoV7, true));
    EXPECT_TRUE(avisos.isEmpty());
}
