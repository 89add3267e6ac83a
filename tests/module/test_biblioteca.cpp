// Drives the built library through its C entry points, as a host does.

#include "module/relatorios_desossa.h"

#include "FechaModais.h"
#include "../data/BancoDeTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <dlfcn.h>

namespace {

struct Biblioteca {
    void *handle = nullptr;
    DBSyncXE_t dbSync = nullptr;
    SetEmpresa_t setEmpresa = nullptr;
    Ex_F_Relatorio_t r13v6 = nullptr, r13v7 = nullptr, r20 = nullptr, rastreio = nullptr;
    LibExit_t libExit = nullptr;
    UltimoErro_t ultimoErro = nullptr;

    Biblioteca()
    {
        handle = dlopen(DESOSSA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(handle, "DBSyncXE"));
        setEmpresa = reinterpret_cast<SetEmpresa_t>(dlsym(handle, "SetEmpresa"));
        r13v6 = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RMapeamentoDesossaV6"));
        r13v7 = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RMapeamentoDesossaV7"));
        r20 = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RRastreabilidadeSinteseDesossaV7"));
        rastreio = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RRastreio"));
        libExit = reinterpret_cast<LibExit_t>(dlsym(handle, "LibExit"));
        ultimoErro = reinterpret_cast<UltimoErro_t>(dlsym(handle, "UltimoErro"));
    }
    ~Biblioteca()
    {
        if (handle)
            dlclose(handle);
    }
    QString erro() const { return QString::fromUtf8(ultimoErro()); }
};

} // namespace

TEST(BibliotecaCarregada, SoAsOitoEntradasSaoVisiveis)
{
    Biblioteca b;
    ASSERT_NE(b.handle, nullptr) << dlerror();
    for (auto *f : {reinterpret_cast<void *>(b.dbSync), reinterpret_cast<void *>(b.setEmpresa),
                    reinterpret_cast<void *>(b.r13v6), reinterpret_cast<void *>(b.r13v7),
                    reinterpret_cast<void *>(b.r20), reinterpret_cast<void *>(b.rastreio), reinterpret_cast<void *>(b.libExit),
                    reinterpret_cast<void *>(b.ultimoErro)})
        EXPECT_NE(f, nullptr);
    EXPECT_EQ(dlsym(b.handle, "Global_Library"), nullptr);
    EXPECT_EQ(b.libExit(), 0);
}

TEST(BibliotecaCarregada, FalhasChegamAoHospedeiroComMensagem)
{
    Biblioteca b;
    ASSERT_NE(b.handle, nullptr) << dlerror();

    const QByteArray semBanco = "SERVER NAME=/nao/existe/banco.db\r\nUSER NAME=u\r\nPASSWORD=p\r\n";
    EXPECT_NE(b.dbSync(0, 0, semBanco.constData()), 0);
    EXPECT_TRUE(b.erro().contains(QStringLiteral("/nao/existe/banco.db"))) << b.erro().toStdString();

    // Without a connection the server clock cannot be read: the report fails, not the host.
    EXPECT_NE(b.r13v7(0, 1), 0);
    EXPECT_FALSE(b.erro().isEmpty());
    EXPECT_NE(b.setEmpresa(2), 0);
    EXPECT_FALSE(b.erro().isEmpty());

    EXPECT_EQ(b.libExit(), 0);
    EXPECT_STREQ(b.ultimoErro(), "");
    // After LibExit nothing runs.
    EXPECT_NE(b.r20(0, 0), 0);
    EXPECT_TRUE(b.erro().contains(QStringLiteral("LibExit")));
}

TEST(BibliotecaCarregada, SessaoRelatorioETrocaDeEmpresaComoUmHospedeiro)
{
    BancoDeTeste banco;
    Biblioteca b;
    ASSERT_NE(b.handle, nullptr) << dlerror();

    // A wrong user password: the database's message reaches the host, nothing is shown.
    const QByteArray senhaErrada = banco.textoConexao(QStringLiteral("1"), QStringLiteral("errada")).toLatin1();
    EXPECT_NE(b.dbSync(0, 0, senhaErrada.constData()), 0);
    EXPECT_FALSE(b.erro().isEmpty());
    EXPECT_FALSE(b.erro().contains(QStringLiteral("errada")));

    // A wrong role password fails the connection with the database's message.
    qputenv("DESOSSA_ROLE_PASSWORD", "OUTRASENHA9");
    const QByteArray certo = banco.textoConexao(QStringLiteral("1")).toLatin1();
    EXPECT_NE(b.dbSync(0, 0, certo.constData()), 0);
    EXPECT_TRUE(b.erro().contains(QStringLiteral("ORA-01979"))) << b.erro().toStdString();
    qunsetenv("DESOSSA_ROLE_PASSWORD");

    ASSERT_EQ(b.dbSync(0, 0, certo.constData()), 0) << b.erro().toStdString();
    EXPECT_EQ(b.setEmpresa(2), 0) << b.erro().toStdString();

    // A modal report opens (server and local clocks agree) and returns once closed.
    {
        FechaModais fecha;
        EXPECT_EQ(b.r20(0, 0x101), 0) << b.erro().toStdString(); // low byte 1: modal
        ASSERT_FALSE(fecha.titulos.isEmpty());
        EXPECT_EQ(fecha.titulos.first(), QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"));
    }
    {
        FechaModais fecha;
        EXPECT_EQ(b.rastreio(0, 1), 0) << b.erro().toStdString();
        ASSERT_FALSE(fecha.titulos.isEmpty());
        EXPECT_EQ(fecha.titulos.first(), QStringLiteral("Rastreio - do animal às caixas, da caixa aos animais"));
    }

    // Low byte 0: non-modal, returns at once with the window shown.
    FechaModais inesperadas;
    EXPECT_EQ(b.r13v6(0, 0x100), 0) << b.erro().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(inesperadas.titulos.isEmpty()) << inesperadas.titulos.join(QLatin1Char('|')).toStdString();
    bool visivel = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        visivel = visivel || (w->isVisible() && w->windowTitle() == QStringLiteral("R13 - Mapeamento de Quartos Desossados"));
    EXPECT_TRUE(visivel);

    EXPECT_EQ(b.libExit(), 0);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->windowTitle(), QStringLiteral("R13 - Mapeamento de Quartos Desossados")) << "released by LibExit";
}
