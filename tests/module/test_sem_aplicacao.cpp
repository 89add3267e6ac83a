// A host without a Qt application: the module makes its own and releases it in LibExit.

#include "../data/BancoDeTeste.h"
#include "module/relatorios_desossa.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <dlfcn.h>

// Loads the module at run time, calls DBSyncXE and then LibExit through dlsym pointers, and reads
// QCoreApplication::instance() before, between and after the two calls.
TEST(HospedeiroSemAplicacao, ModuloCriaELiberaAPropria)
{
    // Without this precondition the later non-null check could pass on an instance that the host
    // had made.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    BancoDeTeste banco;
    void *handle = dlopen(DESOSSA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(handle, "DBSyncXE"));
    auto libExit = reinterpret_cast<LibExit_t>(dlsym(handle, "LibExit"));
    auto ultimoErro = reinterpret_cast<UltimoErro_t>(dlsym(handle, "UltimoErro"));

    const QByteArray texto = banco.textoConexao(QStringLiteral("1")).toLatin1();
    EXPECT_EQ(dbSync(0, 0, texto.constData()), 0) << ultimoErro();
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(libExit(), 0) << ultimoErro();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    dlclose(handle);
}

// Starts only GoogleTest, so no Qt application object exists when the test begins.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
