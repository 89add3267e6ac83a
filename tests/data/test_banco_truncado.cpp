// A database file cut short while a statement reads it (a copy still being written,
// a full disk, a careless restore) must come back as an error that names the file;
// a process that only reads it must never die of it.

#include "BancoDeTeste.h"

#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Query.h"

#include <QFile>
#include <QSqlDriver>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QString g_arquivoATruncar;
qint64 g_tamanhoFinal = 0;

// Stands in for the session's company routine: the first row of the statement cuts
// the file, the rest of the rows are read from what is left.
void truncaNoPrimeiroUso(sqlite3_context *ctx, int, sqlite3_value **)
{
    if (!g_arquivoATruncar.isEmpty()) {
        QFile(g_arquivoATruncar).resize(g_tamanhoFinal);
        g_arquivoATruncar.clear();
    }
    sqlite3_result_int(ctx, 1);
}

class BancoTruncado : public ::testing::TestWithParam<qint64> {};

TEST_P(BancoTruncado, LeituraDepoisDoCorteFalhaComONomeDoArquivo)
{
    BancoDeTeste banco;
    banco.executa({QStringLiteral("INSERT INTO VELTO_PCP__TABELA_PCP (ID_TABELA_PCP, ORIGEM, DESCRICAO) "
                                  "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 40000) "
                                  "SELECT I, 'T', SUBSTR(HEX(ZEROBLOB(50)), 1, 100) || I FROM N")});
    ASSERT_GT(QFile(banco.arquivo).size(), GetParam() + 1024 * 1024);

    CriaGlobalLibrary();
    data::Connection &conexao = Global_Library->DBXConnection;
    conexao.setDatabase(banco.arquivo);
    conexao.setUserName(BancoDeTeste::kUsuario);
    conexao.setPassword(BancoDeTeste::kSenha);
    conexao.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    conexao.open();
    const QVariant handle = conexao.sqlDatabase().driver()->handle();
    sqlite3 *h = *static_cast<sqlite3 *const *>(handle.data());
    ASSERT_EQ(sqlite3_create_function_v2(h, "VELTO__PKG_VELTO__GET_EMPRESA", 0, SQLITE_UTF8, nullptr,
                                         truncaNoPrimeiroUso, nullptr, nullptr, nullptr),
              SQLITE_OK);
    g_arquivoATruncar = banco.arquivo;
    g_tamanhoFinal = GetParam();

    data::Query q(conexao);
    q.setSql(QStringLiteral("SELECT T.ID_TABELA_PCP, T.DESCRICAO FROM VELTO_PCP.TABELA_PCP T "
                            "WHERE T.ORIGEM = 'T' AND VELTO.PKG_VELTO.Get_Empresa = 1"));
    QString mensagem;
    try {
        q.open();
    } catch (const data::DatabaseError &e) {
        mensagem = e.message();
    }
    EXPECT_TRUE(mensagem.contains(banco.arquivo) && mensagem.contains(QStringLiteral("corrompido")))
        << "leu " << q.dataSet().recordCount() << " linhas; mensagem: " << mensagem.toStdString();
    EXPECT_EQ(q.dataSet().recordCount(), 0) << "no half result is left behind";

    LiberaGlobalLibrary();
}

// One page left, and the first half of the file.
INSTANTIATE_TEST_SUITE_P(Cortes, BancoTruncado, ::testing::Values(qint64(4096), qint64(3 * 1024 * 1024)));

} // namespace
