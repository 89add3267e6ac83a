/*
 * Writes an R20 filter value as a flat list of options, each name followed by its value where it
 * has one. Line, both periods and product are written on every call; the other options appear only
 * when their filter calls for them.
 */
#include "ArgumentosR20.h"

#include "reports/comum/ListaDigitada.h"

namespace r20 {

QStringList ArgumentosR20(const FiltrosR20 &f)
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    // 1 to 5 March 2024 gives "01/03/2024:05/03/2024"; with the filter off the dates are dropped
    // and the value is "todas".
    auto periodo = [&dia](bool filtra, const QDate &inicio, const QDate &fim) {
        return filtra ? inicio.toString(dia) + QLatin1Char(':') + fim.toString(dia) : QStringLiteral("todas");
    };
    QStringList a = {QStringLiteral("--linha"), QString::number(f.linha, 'f', 0),
                     QStringLiteral("--producao"), periodo(f.filtrarDataProducao, f.dataInicio, f.dataFim),
                     QStringLiteral("--abate"), periodo(f.filtrarDataAbate, f.dataAbateInicio, f.dataAbateFim)};
    QStringList pecas;
    if (f.traseiro)
        pecas << QStringLiteral("traseiro");
    if (f.pontaAgulha)
        pecas << QStringLiteral("agulha");
    if (f.dianteiro)
        pecas << QStringLiteral("dianteiro");
    // Rear and front marked give "traseiro,dianteiro"; with no piece marked the option is left
    // out.
    if (!pecas.isEmpty())
        a << QStringLiteral("--tipo-peca") << pecas.join(QLatin1Char(','));
    if (const QString ops = relatorios::ListaDigitada(f.ordensProducao); !ops.isEmpty())
        a << QStringLiteral("--op") << ops;
    if (!f.destinos.isEmpty())
        a << QStringLiteral("--destino") << f.destinos.join(QLatin1Char(','));
    a << QStringLiteral("--produto") << QString::number(f.produto, 'f', 0);
    if (f.agruparPorHabilitacao)
        a << QStringLiteral("--agrupar-habilitacao");
    // Signatures are the default, so the option is written for their absence.
    if (!f.assinaturas)
        a << QStringLiteral("--sem-assinaturas");
    if (!f.observacao.isEmpty())
        a << QStringLiteral("--observacao") << f.observacao;
    return a;
}

} // namespace r20
