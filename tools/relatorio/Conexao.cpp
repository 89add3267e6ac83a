#include "Conexao.h"

#include "Argumentos.h"
#include "Carimbo.h"
#include "DemoConfig.h"
#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "module/ConfiguracaoConexao.h"

#include <QFileInfo>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace cli {

QString ConfigPadrao()
{
#ifdef DESOSSA_SOURCE_DIR
    return QStringLiteral(DESOSSA_SOURCE_DIR "/config/demo.ini");
#else
    return QStringLiteral("config/demo.ini");
#endif
}

namespace {

// The user's password: the environment, the configuration file (as the host
// program reads it), or a prompt on the terminal without echo. Never an argument.
QString senhaDoUsuario(const DemoConfig &config)
{
    if (std::optional<QString> doAmbiente = userPasswordFromEnvironment())
        return *doAmbiente;
    if (!config.password.isEmpty())
        return config.password;
    std::FILE *tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw ErroArgumento(QStringLiteral("senha do usuário %1 não informada: defina DESOSSA_PASSWORD").arg(config.user));
    const int fd = fileno(tty);
    termios antes{};
    const bool ehTerminal = tcgetattr(fd, &antes) == 0;
    if (ehTerminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &semEco);
    }
    std::fprintf(tty, "Senha do usuário %s: ", config.user.toUtf8().constData());
    std::fflush(tty);
    char linha[512] = {};
    const bool lida = std::fgets(linha, sizeof linha, tty) != nullptr;
    if (ehTerminal)
        tcsetattr(fd, TCSAFLUSH, &antes);
    std::fputs("\n", tty);
    std::fclose(tty);
    QString senha = QString::fromLocal8Bit(linha);
    while (senha.endsWith(QLatin1Char('\n')) || senha.endsWith(QLatin1Char('\r')))
        senha.chop(1);
    if (!lida)
        throw ErroArgumento(QStringLiteral("senha do usuário %1 não informada").arg(config.user));
    return senha;
}

} // namespace

Origem Conecta(const QString &arquivoConfig)
{
    if (!QFileInfo(arquivoConfig).isFile())
        throw ErroArgumento(QStringLiteral("--config: arquivo '%1' não encontrado").arg(arquivoConfig));
    // The module's own settings (driver, role password) come from the same file
    // unless the environment says otherwise, as for the host program.
    if (qEnvironmentVariableIsEmpty("DESOSSA_CONFIG"))
        qputenv("DESOSSA_CONFIG", QFileInfo(arquivoConfig).absoluteFilePath().toLocal8Bit());
    const DemoConfig config = DemoConfig::read(arquivoConfig);
    if (config.database.isEmpty() || config.user.isEmpty())
        throw ErroArgumento(QStringLiteral("--config: '%1' não tem [conexao] banco e usuario").arg(arquivoConfig));
    if (!config.companyValid)
        throw ErroArgumento(QStringLiteral("--config: [conexao] empresa_padrao de '%1' não é um código de empresa "
                                           "(um número inteiro)")
                                .arg(arquivoConfig));
    ConfiguracaoConexao c;
    c.servidor = config.database;
    c.usuario = config.user;
    c.senha = senhaDoUsuario(config);
    c.empresaPadrao = QString::number(config.company, 'f', 0);
    CriaGlobalLibrary();
    AbreConexaoPrincipal(c);
    return {config.user, carimbo::BancoDoCarimbo(config.database)};
}

} // namespace cli
