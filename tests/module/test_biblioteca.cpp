// Drives the built library through its C entry points, as a host does.

#include "module/relatorios_desossa.h"

#include <gtest/gtest.h>

#include <QString>
#include <dlfcn.h>

namespace {

struct Biblioteca {
    void *handle = nullptr;
    DBSyncXE_t dbSync = nullptr;
    SetEmpresa_t setEmpresa = nullptr;
    Ex_F_Relatorio_t r13v6 = nullptr, r13v7 = nullptr, r20 = nullptr;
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

TEST(BibliotecaCarregada, SoAsSeteEntradasSaoVisiveis)
{
    Biblioteca b;
    ASSERT_NE(b.handle, nullptr) << dlerror();
    for (auto *f : {reinterpret_cast<void *>(b.dbSync), reinterpret_cast<void *>(b.setEmpresa),
                    reinterpret_cast<void *>(b.r13v6), reinterpret_cast<void *>(b.r13v7),
                    reinterpret_cast<void *>(b.r20), reinterpret_cast<void *>(b.libExit),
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
