#include "FechaModais.h"
#include "../data/BancoDeTeste.h"

#include "data/Global_Library.h"
#include "module/AbreRelatorio.h"
#include "module/Modulo.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTranslator>

namespace {

const QDateTime kLocal(QDate(2025, 3, 5), QTime(10, 0));

class AberturaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        CarregaModulo();
        data::Connection &c = Global_Library->DBXConnection;
        c.setDatabase(banco.arquivo);
        c.setUserName(BancoDeTeste::kUsuario);
        c.setPassword(BancoDeTeste::kSenha);
        c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        c.open();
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

    // A window of the module's owner, opened modally; the closer ends its wait.
    QPointer<QWidget> abreModal()
    {
        auto *janela = new QDialog(JanelaDona());
        janela->setWindowTitle(QStringLiteral("Janela de teste"));
        QPointer<QWidget> vigia(janela);
        FechaModais fecha;
        AbreRelatorio(janela, true);
        vistas = fecha.titulos;
        return vigia;
    }

    BancoDeTeste banco;
    QDateTime servidor = kLocal;
    QStringList avisos;
    QStringList vistas;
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
    const QPointer<QWidget> janela = abreModal();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Janela de teste")});
    EXPECT_TRUE(janela.isNull()) << "a modal window is freed after it closes";
}

TEST_F(AberturaTeste, ModalComTresHorasEUmMinutoAvisaENaoAbre)
{
    for (const qint64 segundos : {3 * 3600 + 60, -(3 * 3600 + 60)}) {
        avisos.clear();
        servidor = kLocal.addSecs(segundos);
        const QPointer<QWidget> janela = abreModal();
        EXPECT_EQ(avisos, QStringList{QStringLiteral("Data/hora do servidor é muito diferente do computador local.")});
        EXPECT_TRUE(vistas.isEmpty()) << "the window is never shown";
        EXPECT_TRUE(janela.isNull()) << "the refused window is freed";
    }
}

TEST_F(AberturaTeste, NaoModalIgnoraORelogioEDuasChamadasDaoDuasJanelas)
{
    servidor = kLocal.addDays(1);
    int leiturasDoServidor = 0;
    AmbienteAbreRelatorio().relogioServidor = [&] { ++leiturasDoServidor; return servidor; };

    FechaModais inesperadas;
    ExibeRelatorio(Relatorio::MapeamentoV7, false);
    QPointer<QWidget> primeira = F_RMapeamentoDesossaV7;
    ExibeRelatorio(Relatorio::MapeamentoV7, false);
    QPointer<QWidget> segunda = F_RMapeamentoDesossaV7;
    QApplication::processEvents();

    EXPECT_EQ(leiturasDoServidor, 2) << "the server clock is read in both modes";
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_TRUE(inesperadas.titulos.isEmpty()) << inesperadas.titulos.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(primeira && segunda);
    EXPECT_NE(primeira.data(), segunda.data());
    EXPECT_EQ(segunda->windowTitle(), QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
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
    auto *janela = new QDialog(JanelaDona());
    QPointer<QWidget> vigia(janela);
    EXPECT_THROW(AbreRelatorio(janela, true), std::runtime_error);
    ASSERT_FALSE(vigia.isNull()) << "stays with its owner until the module is released";
    EXPECT_FALSE(vigia->isVisible());
}

TEST_F(AberturaTeste, RelogioPadraoLeOServidor)
{
    // The real server clock (the embedded database's) agrees with the local one.
    RestauraAmbienteAbreRelatorio();
    AmbienteAbreRelatorio().aviso = [this](QWidget *, const QString &t) { avisos.append(t); };
    const QPointer<QWidget> janela = abreModal();
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Janela de teste")});

    Global_Library->DBXConnection.close();
    auto *outra = new QDialog(JanelaDona());
    EXPECT_ANY_THROW(AbreRelatorio(outra, true));
}

namespace {

// A host that translated Qt's texts itself.
class TraducaoDoHospedeiro : public QTranslator {
public:
    QString translate(const char *contexto, const char *texto, const char *, int) const override
    {
        return QByteArray(contexto) == "QPlatformTheme" && QByteArray(texto) == "Cancel" ? QStringLiteral("Anular")
                                                                                          : QString();
    }
    bool isEmpty() const override { return false; }
};

QString textoDoBotao(QWidget *janela, QDialogButtonBox::StandardButton qual)
{
    for (auto *botoes : janela->findChildren<QDialogButtonBox *>())
        if (QPushButton *botao = botoes->button(qual))
            return botao->text().remove(QLatin1Char('&'));
    return {};
}

} // namespace

TEST_F(AberturaTeste, DialogosDoQtFalamPortuguesSemTrocarATraducaoDoHospedeiro)
{
    JanelaDona(); // the module creates its objects
    {
        QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QPrintDialog impressao(JanelaDona());
        EXPECT_EQ(textoDoBotao(&impressao, QDialogButtonBox::Ok), QStringLiteral("Imprimir"));
        EXPECT_EQ(textoDoBotao(&impressao, QDialogButtonBox::Cancel), QStringLiteral("Cancelar"));
    }
    // LibExit takes them away with the module.
    FinalizaModulo();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // A host with its own translation of Qt keeps it.
    TraducaoDoHospedeiro hospedeiro;
    QCoreApplication::installTranslator(&hospedeiro);
    CarregaModulo();
    JanelaDona();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anular"));
    FinalizaModulo();
    QCoreApplication::removeTranslator(&hospedeiro);
}
