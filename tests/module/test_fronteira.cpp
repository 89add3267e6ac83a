// The host is not ours: whatever goes wrong, the module answers with a status and a
// message and never takes the host down. Each case runs in a child process of its
// own (this program again, with "--caso NAME") that loads the library with dlopen as
// a host does; the parent checks how the child ended and what it reported.

#include "../data/BancoDeTeste.h"
#include "module/relatorios_desossa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QWidget>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <limits>
#include <map>
#include <cstddef>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// ---------------------------------------------------------------- child side

int g_falhas = 0;

void confere(bool ok, const QString &oque)
{
    std::printf("%s %s\n", ok ? "ok  " : "FALHA", qPrintable(oque));
    std::fflush(stdout);
    if (!ok)
        ++g_falhas;
}

struct Modulo {
    void *handle = nullptr;
    DBSyncXE_t dbSync = nullptr;
    SetEmpresa_t setEmpresa = nullptr;
    Ex_F_Relatorio_t r13v7 = nullptr, r20 = nullptr;
    LibExit_t libExit = nullptr;
    UltimoErro_t ultimoErro = nullptr;

    Modulo() { carrega(); }
    void carrega()
    {
        // Another build of the library can be checked against the same cases.
        const QByteArray outra = qgetenv("DESOSSA_MODULE_PATH");
        handle = dlopen(outra.isEmpty() ? DESOSSA_MODULE_PATH : outra.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            confere(false, QStringLiteral("dlopen: %1").arg(QString::fromLocal8Bit(dlerror())));
            std::exit(3);
        }
        dbSync = reinterpret_cast<DBSyncXE_t>(dlsym(handle, "DBSyncXE"));
        setEmpresa = reinterpret_cast<SetEmpresa_t>(dlsym(handle, "SetEmpresa"));
        r13v7 = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RMapeamentoDesossaV7"));
        r20 = reinterpret_cast<Ex_F_Relatorio_t>(dlsym(handle, "Ex_F_RRastreabilidadeSinteseDesossaV7"));
        libExit = reinterpret_cast<LibExit_t>(dlsym(handle, "LibExit"));
        ultimoErro = reinterpret_cast<UltimoErro_t>(dlsym(handle, "UltimoErro"));
    }
    void descarrega()
    {
        dlclose(handle);
        handle = nullptr;
    }
    QString erro() const { return QString::fromUtf8(ultimoErro()); }
    int conecta(const QString &texto)
    {
        const QByteArray bytes = texto.toLatin1();
        return dbSync(0, 0, bytes.constData());
    }
};

bool bibliotecaMapeada()
{
    QFile mapas(QStringLiteral("/proc/self/maps"));
    return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains("librelatorios_desossa");
}

void recusadoEmOutraThread(Modulo &m, const QString &texto)
{
    int status = 0;
    QString mensagem;
    std::thread([&] {
        status = m.conecta(texto);
        mensagem = m.erro();
    }).join();
    confere(status != 0 && mensagem.contains(QStringLiteral("thread")),
            QStringLiteral("DBSyncXE de outra thread recusado: ") + mensagem);
}

// Whatever platform Qt would try, a window it cannot open is a failure with a reason,
// and no application is left behind.
void plataformaRecusada()
{
    BancoDeTeste banco;
    Modulo m;
    confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
    confere(m.erro().startsWith(QStringLiteral("Não há tela disponível")), QStringLiteral("diz por quê: ") + m.erro());
    confere(QCoreApplication::instance() == nullptr, QStringLiteral("nenhuma aplicação criada"));
    confere(m.libExit() == 0, QStringLiteral("LibExit"));
}

// A display that takes connections and never answers: a listening socket nobody reads.
void telaMuda()
{
    const QByteArray numero = QByteArray::number(5000 + getpid() % 4000);
    const QByteArray caminho = "/tmp/.X11-unix/X" + numero;
    const int escuta = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::memcpy(endereco.sun_path + 1, caminho.constData(), size_t(caminho.size())); // abstract name
    const auto tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(caminho.size()));
    confere(bind(escuta, reinterpret_cast<sockaddr *>(&endereco), tamanho) == 0 && listen(escuta, 8) == 0,
            QStringLiteral("tela muda em :") + QString::fromLatin1(numero));
    qputenv("DISPLAY", ":" + numero);
    BancoDeTeste banco;
    Modulo m;
    QElapsedTimer relogio;
    relogio.start();
    confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
    confere(relogio.elapsed() < 20000, QStringLiteral("desiste em %1 ms").arg(relogio.elapsed()));
    confere(m.erro().contains(QStringLiteral("não respondeu")) && m.erro().contains(QString::fromLatin1(numero)),
            QStringLiteral("diz por quê: ") + m.erro());
    confere(QCoreApplication::instance() == nullptr, QStringLiteral("nenhuma aplicação criada"));
    confere(m.libExit() == 0, QStringLiteral("LibExit"));
    close(escuta);
}

// The fixture's user may use company 2 only.
void soEmpresa2(const BancoDeTeste &banco)
{
    banco.executa({QStringLiteral("DELETE FROM VELTO__USUARIO_EMPRESA WHERE CODIGO_EMPRESA <> 2")});
}

const std::map<std::string, std::function<void()>> &casos()
{
    static const std::map<std::string, std::function<void()>> c = {
        {"wayland_morta", plataformaRecusada},
        {"xcb_sem_display", plataformaRecusada},
        {"linuxfb", plataformaRecusada},
        {"eglfs", plataformaRecusada},
        {"plataforma_inventada", plataformaRecusada},
        {"tela_muda", telaMuda},
        {"descarrega_sem_libexit",
         [] {
             BancoDeTeste banco;
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0, QStringLiteral("DBSyncXE: ") + m.erro());
             m.descarrega(); // dlclose without LibExit, then the process ends
             confere(bibliotecaMapeada(), QStringLiteral("segue carregada enquanto tem a conexão"));
         }},
        {"primeira_chamada_de_outra_thread",
         [] {
             BancoDeTeste banco;
             Modulo m;
             const QString texto = banco.textoConexao(QStringLiteral("1"));
             recusadoEmOutraThread(m, texto);
             confere(QCoreApplication::instance() == nullptr, QStringLiteral("nenhuma aplicação criada na outra thread"));
             confere(m.conecta(texto) == 0, QStringLiteral("a thread principal conecta depois: ") + m.erro());
             confere(m.setEmpresa(2) == 0, QStringLiteral("SetEmpresa: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit: ") + m.erro());
         }},
        {"ciclos",
         [] {
             alarm(600);
             BancoDeTeste banco;
             const QString texto = banco.textoConexao(QStringLiteral("1"));
             int feitos = 0;
             for (int ciclo = 1; ciclo <= 50; ++ciclo) {
                 Modulo m;
                 const bool conectou = m.conecta(texto) == 0;
                 const QString erro = m.erro();
                 const bool saiu = m.libExit() == 0;
                 m.descarrega();
                 if (!conectou || !saiu || bibliotecaMapeada()) {
                     confere(false, QStringLiteral("ciclo %1: %2").arg(ciclo).arg(erro));
                     break;
                 }
                 ++feitos;
             }
             confere(feitos == 50, QStringLiteral("%1 ciclos de 50").arg(feitos));
         }},
        {"tela_inexistente",
         [] {
             BancoDeTeste banco;
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
             confere(m.erro().contains(QStringLiteral(":199")), QStringLiteral("nomeia a tela: ") + m.erro());
             confere(QCoreApplication::instance() == nullptr, QStringLiteral("nenhuma aplicação criada"));
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"recarga",
         [] {
             BancoDeTeste banco;
             Modulo m;
             for (int vez = 1; vez <= 2; ++vez) {
                 confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0,
                         QStringLiteral("DBSyncXE na carga %1: %2").arg(vez).arg(m.erro()));
                 confere(m.setEmpresa(2) == 0, QStringLiteral("SetEmpresa na carga %1: %2").arg(vez).arg(m.erro()));
                 confere(m.libExit() == 0, QStringLiteral("LibExit na carga %1").arg(vez));
                 m.descarrega();
                 confere(!bibliotecaMapeada(), QStringLiteral("descarregada depois da carga %1").arg(vez));
                 if (vez == 1)
                     m.carrega();
             }
         }},
        {"dbsync_depois_de_libexit",
         [] {
             BancoDeTeste banco;
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0, QStringLiteral("DBSyncXE: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
             confere(m.r20(0, 0) != 0 && m.erro().contains(QStringLiteral("DBSyncXE")),
                     QStringLiteral("relatório depois de LibExit diz o que fazer: ") + m.erro());
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0,
                     QStringLiteral("DBSyncXE de novo: ") + m.erro());
             confere(m.setEmpresa(2) == 0, QStringLiteral("SetEmpresa: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit final"));
         }},
        {"sai_sem_libexit",
         [] {
             BancoDeTeste banco;
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0, QStringLiteral("DBSyncXE: ") + m.erro());
             // returns from main without LibExit
         }},
        {"sai_sem_libexit_apos_falha",
         [] {
             BancoDeTeste banco;
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"), QStringLiteral("errada"))) != 0,
                     QStringLiteral("DBSyncXE falha"));
         }},
        {"janela_nao_modal_que_falha",
         [] {
             BancoDeTeste banco;
             // The filter window reads the production lines when it shows.
             banco.executa({QStringLiteral("ALTER TABLE VELTO_PCP__LINHA_PRODUCAO RENAME TO LINHA_SUMIDA")});
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) == 0, QStringLiteral("DBSyncXE: ") + m.erro());
             confere(m.r13v7(0, 0) != 0, QStringLiteral("Ex_F não modal falha"));
             confere(!m.erro().isEmpty(), QStringLiteral("com mensagem: ") + m.erro());
             int visiveis = 0;
             for (QWidget *w : QApplication::topLevelWidgets())
                 visiveis += w->isVisible() ? 1 : 0;
             confere(visiveis == 0, QStringLiteral("nenhuma janela aberta (%1)").arg(visiveis));
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"outra_thread",
         [] {
             BancoDeTeste banco;
             Modulo m;
             const QString texto = banco.textoConexao(QStringLiteral("1"));
             confere(m.conecta(texto) == 0, QStringLiteral("DBSyncXE na thread principal: ") + m.erro());
             recusadoEmOutraThread(m, texto);
             confere(m.setEmpresa(2) == 0, QStringLiteral("a thread principal segue conectada: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"empresas_permitidas",
         [] {
             BancoDeTeste banco;
             soEmpresa2(banco);
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0
                         && m.erro().contains(QStringLiteral("ORA-20")),
                     QStringLiteral("DEFAULT COMPANY não permitida: ") + m.erro());
             confere(m.conecta(banco.textoConexao(QStringLiteral("2"))) == 0, QStringLiteral("empresa 2: ") + m.erro());
             for (double empresa : {3.0, 99.0, -1.0, 1.0, std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
                 const int status = m.setEmpresa(empresa);
                 confere(status != 0 && !m.erro().isEmpty(),
                         QStringLiteral("SetEmpresa(%1) recusado: %2").arg(empresa).arg(m.erro()));
             }
             confere(m.setEmpresa(2) == 0, QStringLiteral("SetEmpresa(2): ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"driver_errado",
         [] {
             BancoDeTeste banco;
             qputenv("DESOSSA_DB_DRIVER", "oracel");
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
             confere(m.erro().contains(QStringLiteral("oracel")) && m.erro().contains(QStringLiteral("sqlite"))
                         && m.erro().contains(QStringLiteral("oracle")),
                     QStringLiteral("nomeia os drivers: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"servidor_enorme",
         [] {
             BancoDeTeste banco;
             Modulo m;
             const QString enorme(10 * 1024 * 1024, QLatin1Char('x'));
             confere(m.conecta(QStringLiteral("SERVER NAME=%1\r\nUSER NAME=u\r\nPASSWORD=p\r\n").arg(enorme)) != 0,
                     QStringLiteral("DBSyncXE falha"));
             confere(m.erro().size() < 5000 && m.erro().startsWith(QStringLiteral("Banco de dados não encontrado")),
                     QStringLiteral("mensagem curta (%1 caracteres): %2").arg(m.erro().size()).arg(m.erro().left(80)));
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"banco_corrompido",
         [] {
             BancoDeTeste banco;
             QFile arquivo(banco.arquivo);
             arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
             arquivo.write(QByteArray(8192, '\x5a'));
             arquivo.close();
             Modulo m;
             confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
             confere(m.erro().contains(banco.arquivo) && m.erro().contains(QStringLiteral("corrompido")),
                     QStringLiteral("em português, com o arquivo: ") + m.erro());
             confere(m.libExit() == 0, QStringLiteral("LibExit"));
         }},
        {"banco_bloqueado",
         [] {
             BancoDeTeste banco;
             {
                 QSqlDatabase trava = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trava"));
                 trava.setDatabaseName(banco.arquivo);
                 trava.open();
                 QSqlQuery(trava).exec(QStringLiteral("BEGIN EXCLUSIVE"));
                 Modulo m;
                 confere(m.conecta(banco.textoConexao(QStringLiteral("1"))) != 0, QStringLiteral("DBSyncXE falha"));
                 confere(m.erro().contains(banco.arquivo) && m.erro().contains(QStringLiteral("bloqueado")),
                         QStringLiteral("em português, com o arquivo: ") + m.erro());
                 confere(m.libExit() == 0, QStringLiteral("LibExit"));
                 QSqlQuery(trava).exec(QStringLiteral("ROLLBACK"));
                 trava.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("trava"));
         }},
    };
    return c;
}

int rodaCaso(const std::string &nome)
{
    alarm(60); // a box waiting for a user ends the child (SIGALRM)
    const auto caso = casos().find(nome);
    if (caso == casos().end()) {
        std::fprintf(stderr, "caso desconhecido: %s\n", nome.c_str());
        return 2;
    }
    caso->second();
    return g_falhas == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- parent side

struct Fim {
    int status = 0;
    QString saida;
    QString como() const
    {
        if (WIFSIGNALED(status))
            return QStringLiteral("sinal %1").arg(WTERMSIG(status));
        return QStringLiteral("saída %1").arg(WEXITSTATUS(status));
    }
    bool limpo() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

Fim roda(const std::vector<std::string> &argumentos, const std::map<std::string, std::string> &ambiente)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string var(*e);
        const std::string nome = var.substr(0, var.find('='));
        if (!ambiente.count(nome))
            env.push_back(var);
    }
    for (const auto &[nome, valor] : ambiente)
        if (valor != "<sem>")
            env.push_back(nome + "=" + valor);
    std::vector<char *> envp, argv;
    for (auto &v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argumentos;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int tubo[2];
    if (pipe(tubo) != 0)
        return {};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    Fim fim;
    if (erro != 0) {
        close(tubo[0]);
        fim.status = 127 << 8;
        return fim;
    }
    QByteArray saida;
    char bloco[4096];
    ssize_t n;
    while ((n = read(tubo[0], bloco, sizeof bloco)) > 0)
        saida.append(bloco, n);
    close(tubo[0]);
    waitpid(pid, &fim.status, 0);
    fim.saida = QString::fromUtf8(saida);
    return fim;
}

std::string g_programa;

struct Caso {
    const char *nome;
    std::map<std::string, std::string> ambiente;
};

class Fronteira : public ::testing::TestWithParam<Caso> {};

TEST_P(Fronteira, HospedeiroTerminaLimpoComAMensagem)
{
    const Caso &c = GetParam();
    const Fim fim = roda({g_programa, "--caso", c.nome}, c.ambiente);
    EXPECT_TRUE(fim.limpo()) << c.nome << ": " << fim.como().toStdString() << "\n" << fim.saida.toStdString();
    EXPECT_FALSE(fim.saida.contains(QStringLiteral("FALHA"))) << fim.saida.toStdString();
}

const std::map<std::string, std::string> kOffscreen{{"QT_QPA_PLATFORM", "offscreen"}};

// Only the variables named decide the platform; the rest of the session's are gone.
std::map<std::string, std::string> semTela(std::map<std::string, std::string> ambiente)
{
    for (const char *v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        ambiente.emplace(v, "<sem>");
    return ambiente;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Fronteira,
    ::testing::Values(Caso{"tela_inexistente", {{"QT_QPA_PLATFORM", "<sem>"}, {"DISPLAY", ":199"}, {"WAYLAND_DISPLAY", "<sem>"}}},
                      Caso{"recarga", kOffscreen}, Caso{"dbsync_depois_de_libexit", kOffscreen},
                      Caso{"sai_sem_libexit", kOffscreen}, Caso{"sai_sem_libexit_apos_falha", kOffscreen},
                      Caso{"janela_nao_modal_que_falha", kOffscreen}, Caso{"outra_thread", kOffscreen},
                      Caso{"empresas_permitidas", kOffscreen}, Caso{"driver_errado", kOffscreen},
                      Caso{"servidor_enorme", kOffscreen}, Caso{"banco_corrompido", kOffscreen},
                      Caso{"banco_bloqueado", kOffscreen}, Caso{"descarrega_sem_libexit", kOffscreen},
                      Caso{"primeira_chamada_de_outra_thread", kOffscreen},
                      Caso{"wayland_morta", semTela({{"WAYLAND_DISPLAY", "wl-dead"}})},
                      Caso{"xcb_sem_display", semTela({{"QT_QPA_PLATFORM", "xcb"}})},
                      Caso{"linuxfb", semTela({{"QT_QPA_PLATFORM", "linuxfb"}})},
                      Caso{"eglfs", semTela({{"QT_QPA_PLATFORM", "eglfs"}})},
                      Caso{"plataforma_inventada", semTela({{"QT_QPA_PLATFORM", "nenhuma;tambem-nao"}})},
                      Caso{"tela_muda", semTela({})}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

// An X server started with its default reset restarts whenever its last client
// leaves: fifty load, DBSyncXE, LibExit, unload cycles on it, as a host repeats them.
TEST(Xvfb, CinquentaCiclosComOServidorQueReinicia)
{
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1024x768x24")});
    if (!xvfb.waitForStarted(10000))
        GTEST_SKIP() << "Xvfb não instalado";
    QByteArray numero;
    while (!numero.contains('\n') && xvfb.waitForReadyRead(30000))
        numero += xvfb.readAllStandardOutput();
    ASSERT_FALSE(numero.trimmed().isEmpty()) << "Xvfb sem número de tela";
    const Fim fim = roda({g_programa, "--caso", "ciclos"},
                         semTela({{"DISPLAY", ":" + numero.trimmed().toStdString()}}));
    xvfb.terminate();
    xvfb.waitForFinished(10000);
    EXPECT_TRUE(fim.limpo()) << fim.como().toStdString() << "\n" << fim.saida.toStdString();
    EXPECT_FALSE(fim.saida.contains(QStringLiteral("FALHA"))) << fim.saida.toStdString();
}

// The stand-in host's capture run is unattended: a failed connection ends it with
// the message instead of a box that waits for a user.
TEST(HospedeiroCaptura, FalhaAoConectarSaiComAMensagem)
{
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("host.ini"));
    QFile arquivo(ini);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[conexao]\nbanco=/nao/existe/banco.db\nusuario=u\nsenha=p\nempresa_padrao=1\n"
                  "[papel]\nsenha=ABC123\n");
    arquivo.close();
    const QByteArray outro = qgetenv("DESOSSA_HOST_PATH");
    const Fim fim = roda({"timeout", "60", outro.isEmpty() ? DESOSSA_HOST_PATH : outro.toStdString(), "--config", ini.toStdString(), "--captura",
                          pasta.filePath(QStringLiteral("c.png")).toStdString()},
                         {{"QT_QPA_PLATFORM", "offscreen"}, {"DESOSSA_CONFIG", "<sem>"}});
    EXPECT_TRUE(WIFEXITED(fim.status) && WEXITSTATUS(fim.status) == 1) << fim.como().toStdString();
    EXPECT_TRUE(fim.saida.contains(QStringLiteral("Falha ao conectar"))) << fim.saida.toStdString();
    EXPECT_TRUE(fim.saida.contains(QStringLiteral("/nao/existe/banco.db"))) << fim.saida.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--caso")
        return rodaCaso(argv[2]);
    g_programa = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
