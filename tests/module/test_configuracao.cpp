#include "module/ConfiguracaoConexao.h"

#include <gtest/gtest.h>

TEST(TextoDeConfiguracao, RegrasDeLeitura)
{
    struct Caso {
        const char *descricao;
        QByteArray texto; // as the host passes it: 8-bit, Windows-1252
        const char *nome;
        QString esperado;
    } casos[] = {
        {"CR LF", "SERVER NAME=PROD\r\nUSER NAME=joao\r\n", "USER NAME", QStringLiteral("joao")},
        {"names in lower case", "server name=PROD\r\nuser name=joao", "SERVER NAME", QStringLiteral("PROD")},
        {"asked in mixed case", "PASSWORD=x", "Password", QStringLiteral("x")},
        {"value keeps every '=' after the first", "PASSWORD=a=b==c\r\n", "PASSWORD", QStringLiteral("a=b==c")},
        {"first line wins", "USER NAME=primeiro\nUSER NAME=segundo", "USER NAME", QStringLiteral("primeiro")},
        {"missing name is empty", "SERVER NAME=PROD", "DEFAULT COMPANY", QString()},
        {"CR alone", "A=1\rDEFAULT COMPANY=12\rB=2", "DEFAULT COMPANY", QStringLiteral("12")},
        {"LF alone", "A=1\nDEFAULT COMPANY=13\n", "DEFAULT COMPANY", QStringLiteral("13")},
        {"CR LF does not leave an empty name line", "A=1\r\n=vazio\r\nB=2", "B", QStringLiteral("2")},
        {"value not trimmed", "USER NAME= joao \r\n", "USER NAME", QStringLiteral(" joao ")},
        {"name not trimmed", "USER NAME =joao", "USER NAME", QString()},
        {"empty value", "PASSWORD=\r\nPASSWORD=depois", "PASSWORD", QString()},
        {"line without '=' ignored", "PASSWORD\r\nPASSWORD=x", "PASSWORD", QStringLiteral("x")},
        {"last line without break", "A=1\r\nSERVER NAME=/dados/demo.db", "SERVER NAME", QStringLiteral("/dados/demo.db")},
        {"8-bit code page", "USER NAME=Jo\xE3o \x80", "USER NAME", QStringLiteral("João €")},
        {"empty text", "", "SERVER NAME", QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        const ConfiguracaoConexao lida = ConfiguracaoConexao::le(c.texto.constData());
        const QString nome = QString::fromLatin1(c.nome).toUpper();
        const QString valor = nome == QLatin1String("SERVER NAME")       ? lida.servidor
                              : nome == QLatin1String("USER NAME")       ? lida.usuario
                              : nome == QLatin1String("PASSWORD")        ? lida.senha
                              : nome == QLatin1String("DEFAULT COMPANY") ? lida.empresaPadrao
                                                                         : ValorConfiguracao(QString::fromLatin1(c.texto), QString::fromLatin1(c.nome));
        EXPECT_EQ(valor, c.esperado);
    }
    EXPECT_EQ(ConfiguracaoConexao::le(static_cast<const char *>(nullptr)).servidor, QString());
}
