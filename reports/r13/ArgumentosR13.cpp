/*
 * Turns a filter value into a flat list of option names and values, with line, family,
 * qualification and slaughter dates present on each call and the rest added only when they differ
 * from the default or hold something.
 */
#include "ArgumentosR13.h"

#include "reports/comum/ListaDigitada.h"

namespace r13 {

QStringList ArgumentosR13(Versao versao, const FiltrosR13 &f)
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    const QString instante = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    // Format 'f' with no decimals keeps long codes whole: 1234567 stays "1234567", where the
    // default format would give "1.23457e+06".
    QStringList a = {QStringLiteral("--linha"), QString::number(f.linha, 'f', 0),
                     QStringLiteral("--familia"), QString::number(f.familia, 'f', 0),
                     QStringLiteral("--habilitacao"), QString::number(f.habilitacao, 'f', 0),
                     QStringLiteral("--abate"),
                     f.filtraDataAbate ? f.dataAbate.toString(dia) + QLatin1Char(':') + f.dataAbateFinal.toString(dia)
                                       : QStringLiteral("todas")};
    // Each instant has two colons of its own, so in "01/03/2024 06:00:00:02/03/2024 18:00:00" the
    // third colon separates start from end.
    if (f.filtraDataDesossa)
        a << QStringLiteral("--desossa")
          << f.desossaInicial.toString(instante) + QLatin1Char(':') + f.desossaFinal.toString(instante);
    if (const QString ops = relatorios::ListaDigitada(f.ordensProducao); !ops.isEmpty())
        a << QStringLiteral("--op") << ops;
    const std::pair<bool, const char *> chaves[] = {
        {f.camarasSequestro, "--sem-sequestro"}, {f.exibePeso, "--sem-peso"}, {f.exibeHorario, "--sem-horario"},
        {f.exibeLegenda, "--sem-legenda"},       {f.exibeCamara, "--sem-camara"},
    };
    // These switches default to true, so only one turned off leaves an option.
    for (const auto &[ligada, opcao] : chaves) {
        if (!ligada)
            a << QString::fromLatin1(opcao);
    }
    if (versao == Versao::V7) {
        a << QStringLiteral("--ordem") << (f.ordenacao == 1 ? QStringLiteral("horario") : QStringLiteral("sequencia"));
        if (!f.observacao.isEmpty())
            a << QStringLiteral("--observacao") << f.observacao;
    }
    return a;
}

} // namespace r13
