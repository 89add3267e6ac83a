#include "module/ProvaTela.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <netdb.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

using Relogio = std::chrono::steady_clock;
constexpr auto kEspera = std::chrono::seconds(5);

QString trecho(const QByteArray &valor)
{
    const QString texto = QString::fromLocal8Bit(valor);
    return texto.size() > 80 ? texto.left(80) + QStringLiteral("…") : texto;
}

// Qt's own choice: the build's default, the desktop session's kind, then
// QT_QPA_PLATFORM, a list separated by ";" tried in order (what follows ":" is for
// the plugin).
QList<QByteArray> plataformasQueOQtTenta()
{
    QByteArray nome = "xcb"; // the default of the distribution's Qt
    const QByteArray sessao = qgetenv("XDG_SESSION_TYPE");
    if (sessao == "x11") {
        nome = "xcb";
    } else if (sessao == "wayland") {
        const QByteArray atual = qgetenv("XDG_CURRENT_DESKTOP").toLower();
        const QByteArray daSessao = qgetenv("XDG_SESSION_DESKTOP").toLower();
        if (!atual.contains("gnome") && !daSessao.contains("gnome"))
            nome = "wayland";
    }
    if (const QByteArray ambiente = qgetenv("QT_QPA_PLATFORM"); !ambiente.isEmpty())
        nome = ambiente;
    QList<QByteArray> r;
    for (const QByteArray &parte : nome.split(';')) {
        QByteArray p = parte.trimmed();
        if (const int argumentos = p.indexOf(':'); argumentos >= 0)
            p.truncate(argumentos);
        if (!p.isEmpty())
            r << p.toLower();
    }
    return r;
}

class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int fd) : m_fd(fd) {}
    Descritor(Descritor &&o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    Descritor &operator=(Descritor &&o) noexcept
    {
        std::swap(m_fd, o.m_fd);
        return *this;
    }
    Descritor(const Descritor &) = delete;
    Descritor &operator=(const Descritor &) = delete;
    ~Descritor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valido() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

int restanteMs(Relogio::time_point limite)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
    return ms < 0 ? 0 : int(ms);
}

enum class Resposta { Responde, NaoResponde, Indeterminada };

struct Sonda {
    Descritor fd;
    Resposta resposta = Resposta::Indeterminada;
};

// Connects without waiting past the deadline. A listening socket whose queue is full
// counts as a server that does not answer.
Sonda conectaAte(int familia, const sockaddr *endereco, socklen_t tamanho, Relogio::time_point limite)
{
    for (;;) {
        Descritor s(::socket(familia, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!s.valido())
            return {};
        if (::connect(s.get(), endereco, tamanho) == 0)
            return {std::move(s), Resposta::Responde};
        if (errno == EAGAIN && familia == AF_UNIX) {
            if (restanteMs(limite) == 0)
                return {{}, Resposta::NaoResponde};
            ::poll(nullptr, 0, 50);
            continue;
        }
        if (errno != EINPROGRESS)
            return {};
        pollfd p{s.get(), POLLOUT, 0};
        const int n = ::poll(&p, 1, restanteMs(limite));
        if (n == 0)
            return {{}, Resposta::NaoResponde};
        int erro = 0;
        socklen_t t = sizeof erro;
        if (n < 0 || ::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &erro, &t) != 0 || erro != 0)
            return {};
        return {std::move(s), Resposta::Responde};
    }
}

Sonda conectaUnix(const QByteArray &caminho, bool abstrato, Relogio::time_point limite)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const size_t desloca = abstrato ? 1 : 0;
    if (size_t(caminho.size()) + desloca + 1 > sizeof a.sun_path)
        return {};
    std::memcpy(a.sun_path + desloca, caminho.constData(), size_t(caminho.size()));
    const auto tamanho = socklen_t(offsetof(sockaddr_un, sun_path) + desloca + size_t(caminho.size()) + (abstrato ? 0 : 1));
    return conectaAte(AF_UNIX, reinterpret_cast<const sockaddr *>(&a), tamanho, limite);
}

// Opens a connection to the X display named by `tela` the way the X client library
// does, sends the opening of the protocol's handshake without credentials and waits
// for any reply: a server that answers at all, even with a refusal, answers Qt too.
Sonda sondaX(const QByteArray &tela, Relogio::time_point limite)
{
    const int doisPontos = tela.lastIndexOf(':');
    if (doisPontos < 0)
        return {};
    QByteArray maquina = tela.left(doisPontos);
    QByteArray protocolo;
    if (const int barra = maquina.indexOf('/'); barra > 0) {
        protocolo = maquina.left(barra);
        maquina = maquina.mid(barra + 1);
    }
    if (maquina.startsWith('/'))
        return {}; // a socket path of its own: left to the client library
    QByteArray numero = tela.mid(doisPontos + 1);
    if (const int ponto = numero.indexOf('.'); ponto >= 0)
        numero.truncate(ponto);
    bool ok = false;
    const int n = numero.toInt(&ok);
    if (!ok || n < 0 || n > 59535)
        return {};

    Sonda sonda;
    if (maquina.isEmpty() || maquina == "unix" || protocolo == "unix") {
        const QByteArray caminho = "/tmp/.X11-unix/X" + QByteArray::number(n);
        for (bool abstrato : {true, false}) {
            sonda = conectaUnix(caminho, abstrato, limite);
            if (sonda.resposta != Resposta::Indeterminada)
                break;
        }
    } else {
        addrinfo dica{};
        dica.ai_socktype = SOCK_STREAM;
        addrinfo *lista = nullptr;
        if (::getaddrinfo(maquina.constData(), QByteArray::number(6000 + n).constData(), &dica, &lista) != 0)
            return {};
        for (addrinfo *a = lista; a && sonda.resposta == Resposta::Indeterminada; a = a->ai_next)
            sonda = conectaAte(a->ai_family, a->ai_addr, a->ai_addrlen, limite);
        ::freeaddrinfo(lista);
    }
    if (sonda.resposta != Resposta::Responde)
        return sonda;

    const unsigned char abertura[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (::send(sonda.fd.get(), abertura, sizeof abertura, MSG_NOSIGNAL) != ssize_t(sizeof abertura))
        return {};
    pollfd p{sonda.fd.get(), POLLIN, 0};
    const int pronto = ::poll(&p, 1, restanteMs(limite));
    sonda.resposta = pronto == 1 ? Resposta::Responde : pronto == 0 ? Resposta::NaoResponde : Resposta::Indeterminada;
    return sonda;
}

bool pluginInstalado(const QString &padrao)
{
    const QDir pasta(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !pasta.entryList({padrao}, QDir::Files).isEmpty();
}

// Whether a Wayland compositor takes connections where Qt would look for it.
bool waylandAtende(QString &motivo)
{
    if (!pluginInstalado(QStringLiteral("libqwayland*.so"))) {
        motivo = QStringLiteral("o suporte do Qt a Wayland (plataforma \"wayland\") não está instalado");
        return false;
    }
    QByteArray nome = qgetenv("WAYLAND_DISPLAY");
    if (nome.isEmpty())
        nome = "wayland-0";
    QByteArray caminho = nome;
    if (!nome.startsWith('/')) {
        const QByteArray pasta = qgetenv("XDG_RUNTIME_DIR");
        if (pasta.isEmpty()) {
            motivo = QStringLiteral("XDG_RUNTIME_DIR não definido para a tela Wayland");
            return false;
        }
        caminho = pasta + '/' + nome;
    }
    if (conectaUnix(caminho, false, Relogio::now() + kEspera).resposta == Resposta::Responde)
        return true;
    motivo = QStringLiteral("não foi possível conectar à tela Wayland \"%1\" (WAYLAND_DISPLAY)").arg(trecho(nome));
    return false;
}

} // namespace

std::unique_ptr<ProvaTela> ProvaTela::exige()
{
    QStringList motivos;
    for (const QByteArray &plataforma : plataformasQueOQtTenta()) {
        if (plataforma == "offscreen" || plataforma == "minimal")
            return std::unique_ptr<ProvaTela>(new ProvaTela);
        if (plataforma.startsWith("wayland")) {
            QString motivo;
            if (waylandAtende(motivo))
                return std::unique_ptr<ProvaTela>(new ProvaTela);
            motivos << motivo;
            continue;
        }
        if (plataforma != "xcb") {
            motivos << QStringLiteral("a plataforma \"%1\" (QT_QPA_PLATFORM) não abre as janelas dos relatórios")
                           .arg(trecho(plataforma));
            continue;
        }
        const QByteArray tela = qgetenv("DISPLAY");
        if (tela.isEmpty()) {
            motivos << QStringLiteral("DISPLAY não definido");
            continue;
        }
        const QString nomeTela = trecho(tela);
        const Sonda sonda = sondaX(tela, Relogio::now() + kEspera);
        if (sonda.resposta == Resposta::NaoResponde) {
            motivos << QStringLiteral("a tela \"%1\" (DISPLAY) aceitou a conexão mas não respondeu em %2 segundos")
                           .arg(nomeTela)
                           .arg(std::chrono::duration_cast<std::chrono::seconds>(kEspera).count());
            continue;
        }
        void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!xcb) {
            motivos << QStringLiteral("a biblioteca libxcb.so.1 não está instalada para abrir a tela \"%1\"").arg(nomeTela);
            continue;
        }
        using Conecta = void *(*)(const char *, int *);
        using TemErro = int (*)(void *);
        using Desconecta = void (*)(void *);
        auto conecta = reinterpret_cast<Conecta>(dlsym(xcb, "xcb_connect"));
        auto temErro = reinterpret_cast<TemErro>(dlsym(xcb, "xcb_connection_has_error"));
        auto desconecta = reinterpret_cast<Desconecta>(dlsym(xcb, "xcb_disconnect"));
        void *conexao = nullptr;
        for (int tentativa = 1; conecta && temErro && desconecta; ++tentativa) {
            conexao = conecta(tela.constData(), nullptr);
            if (conexao && temErro(conexao) == 0)
                break;
            if (conexao)
                desconecta(conexao);
            conexao = nullptr;
            // A server that answered may be in the middle of its reset: it takes the next one.
            if (sonda.resposta != Resposta::Responde || tentativa == 5)
                break;
            ::poll(nullptr, 0, 200);
        }
        if (conexao) {
            std::unique_ptr<ProvaTela> prova(new ProvaTela);
            prova->m_xcb = xcb;
            prova->m_conexao = conexao;
            return prova; // the raw probe closes only now, with this connection open
        }
        dlclose(xcb);
        motivos << QStringLiteral("não foi possível abrir a tela \"%1\" (DISPLAY): o servidor gráfico não responde ou "
                                  "recusou a conexão")
                       .arg(nomeTela);
    }
    if (motivos.isEmpty())
        motivos << QStringLiteral("nenhuma plataforma gráfica indicada");
    throw std::runtime_error(
        (QStringLiteral("Não há tela disponível para as janelas dos relatórios: ") + motivos.join(QStringLiteral("; "))
         + QLatin1Char('.'))
            .toStdString());
}

ProvaTela::~ProvaTela()
{
    if (m_conexao) {
        using Desconecta = void (*)(void *);
        if (auto desconecta = reinterpret_cast<Desconecta>(dlsym(m_xcb, "xcb_disconnect")))
            desconecta(m_conexao);
    }
    if (m_xcb)
        dlclose(m_xcb);
}
