/*
 * Hands out the trace's SQL texts, reading each one from the resources compiled into the program.
 * Every accessor goes through recurso, which first makes sure the resources are registered, then
 * opens the named file; nothing is cached, so each call reads its text again.
 */
#include "InstrucoesRastreio.h"

#include <QFile>
#include <stdexcept>

// The statements live in a static library: its resources must be registered by hand.
static void registraRecursosRastreio()
{
    // The static initialiser runs once, at the first call. The function stays outside the
    // namespace because Q_INIT_RESOURCE cannot be used inside one.
    static const bool feito = [] {
        Q_INIT_RESOURCE(rastreio);
        return true;
    }();
    (void)feito;
}

namespace rastreio {
namespace {

QString recurso(const char *nome)
{
    registraRecursosRastreio();
    QFile f(QStringLiteral(":/rastreio/sql/") + QLatin1String(nome));
    // A missing statement is a fault of the build, not of the user's input, hence logic_error with
    // the file's name.
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error(std::string("statement missing from the resources: ") + nome);
    return QString::fromUtf8(f.readAll()).trimmed();
}

} // namespace

QString InstrucaoAnimaisIdentificacao() { return recurso("Q_AnimaisIdentificacao.sql"); }
QString InstrucaoAnimaisSequencia() { return recurso("Q_AnimaisSequencia.sql"); }
QString InstrucaoAnimaisLoteAbate() { return recurso("Q_AnimaisLoteAbate.sql"); }
QString InstrucaoAnimaisPeriodo() { return recurso("Q_AnimaisPeriodo.sql"); }
QString InstrucaoOrdemLote() { return recurso("Q_OrdemLote.sql"); }
QString InstrucaoOrdemCodigo() { return recurso("Q_OrdemCodigo.sql"); }
QString InstrucaoOrdemProducao() { return recurso("Q_OrdemProducao.sql"); }
QString InstrucaoPesagens() { return recurso("Q_Pesagens.sql"); }
QString InstrucaoSaidas() { return recurso("Q_Saidas.sql"); }
QString InstrucaoBalanco() { return recurso("Q_Balanco.sql"); }
QString InstrucaoOrdensSemPermissao() { return recurso("Q_OrdensSemPermissao.sql"); }
QString InstrucaoEmpresas() { return recurso("Q_Empresas.sql"); }

} // namespace rastreio
