// The C entry points. No exception crosses this boundary: each entry point returns 0
// or 1 and keeps the message for UltimoErro.

#include "module/relatorios_desossa.h"

#include "data/Error.h"
#include "module/Modulo.h"

#include <QByteArray>
#include <exception>

namespace {

QByteArray &ultimoErro()
{
    static QByteArray mensagem;
    return mensagem;
}

template <typename Passo>
int protegido(Passo passo) noexcept
{
    try {
        passo();
        ultimoErro().clear();
        return 0;
    } catch (const data::DatabaseError &e) {
        ultimoErro() = e.message().toUtf8();
    } catch (const std::exception &e) {
        ultimoErro() = QByteArray(e.what());
    } catch (...) {
        ultimoErro() = QByteArrayLiteral("Erro desconhecido no módulo de relatórios.");
    }
    if (ultimoErro().isEmpty())
        ultimoErro() = QByteArrayLiteral("Erro desconhecido no módulo de relatórios.");
    // Whatever a message quotes, the host gets a readable length.
    constexpr qsizetype limite = 4000;
    if (ultimoErro().size() > limite)
        ultimoErro() = QString::fromUtf8(ultimoErro()).left(limite).toUtf8() + "…";
    return 1;
}

bool flagModal(int32_t valor)
{
    return (static_cast<uint32_t>(valor) & 0xFFu) != 0;
}

__attribute__((constructor)) void aoCarregar()
{
    try {
        CarregaModulo();
    } catch (...) {
        // Nothing may escape a load; the entry points report the missing objects.
    }
}

__attribute__((destructor)) void aoDescarregar()
{
    try {
        DescarregaModulo();
    } catch (...) {
    }
}

} // namespace

extern "C" {

int DBSyncXE(int32_t, int32_t, const char *configuracao)
{
    return protegido([&] { ConectaBanco(configuracao); });
}

int SetEmpresa(double empresa)
{
    return protegido([&] { TrocaEmpresa(empresa); });
}

int Ex_F_RMapeamentoDesossaV6(int32_t, int32_t modal)
{
    return protegido([&] { ExibeRelatorio(Relatorio::MapeamentoV6, flagModal(modal)); });
}

int Ex_F_RMapeamentoDesossaV7(int32_t, int32_t modal)
{
    return protegido([&] { ExibeRelatorio(Relatorio::MapeamentoV7, flagModal(modal)); });
}

int Ex_F_RRastreabilidadeSinteseDesossaV7(int32_t, int32_t modal)
{
    return protegido(
        [&] { ExibeRelatorio(Relatorio::RastreabilidadeSinteseV7, flagModal(modal)); });
}

int Ex_F_RRastreio(int32_t, int32_t modal)
{
    return protegido([&] { ExibeRelatorio(Relatorio::Rastreio, flagModal(modal)); });
}

int LibExit(void)
{
    return protegido([] { FinalizaModulo(); });
}

const char *UltimoErro(void)
{
    return ultimoErro().constData();
}

} // extern "C"
