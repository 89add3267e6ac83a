/*
 * Turns the starting point of a trace into two answers: which way the trace runs, and the sentence
 * that states it to the reader. Both switches list each Partida value and have no default, so a
 * compiler that checks enum switches can point at them when a value is added. They read only the
 * filters passed in and keep no state.
 */
#include "FiltrosRastreio.h"

namespace rastreio {

bool Adiante(Partida partida)
{
    switch (partida) {
    case Partida::Identificacao:
    case Partida::Sequencia:
    case Partida::LoteAbate:
    case Partida::PeriodoAbate:
        return true;
    case Partida::LoteSaida:
    case Partida::Codigo:
    case Partida::OrdemProducao:
        return false;
    }
    // Reached only by a value outside the enumeration, which counts as forward.
    return true;
}

QString DescricaoPartida(const FiltrosRastreio &f)
{
    const QString dia = QStringLiteral("dd/MM/yyyy");
    switch (f.partida) {
    case Partida::Identificacao:
        return QStringLiteral("Identificação do animal %1").arg(f.identificacao);
    case Partida::Sequencia: {
        QString t = QStringLiteral("Abate de %1, sequência %2").arg(f.dataAbate.toString(dia)).arg(f.sequencia);
        // Banda 0 means both sides and is left out; 1 prints A and any other value prints B.
        if (f.banda != 0)
            t += QStringLiteral(", banda %1").arg(f.banda == 1 ? QLatin1Char('A') : QLatin1Char('B'));
        if (f.empresa != 0)
            t += QStringLiteral(", empresa %1").arg(f.empresa);
        return t;
    }
    case Partida::LoteAbate:
        // The numbers are kept as double; the cast prints plain digits, where a large double could
        // come out in exponent form.
        return QStringLiteral("Lote de abate %1").arg(qlonglong(f.loteAbate));
    case Partida::PeriodoAbate: {
        QString t = f.dataAbate == f.dataAbateFim
                        ? QStringLiteral("Abate de %1").arg(f.dataAbate.toString(dia))
                        : QStringLiteral("Abate de %1 a %2").arg(f.dataAbate.toString(dia), f.dataAbateFim.toString(dia));
        if (f.linha != 0)
            t += QStringLiteral(", linha %1").arg(qlonglong(f.linha));
        return t;
    }
    case Partida::LoteSaida:
        return QStringLiteral("Lote de saída (caixa) %1").arg(qlonglong(f.loteSaida));
    case Partida::Codigo:
        return QStringLiteral("Código de rastreabilidade %1, produto %2").arg(f.codigo).arg(qlonglong(f.produto));
    case Partida::OrdemProducao:
        return QStringLiteral("Ordem de produção %1").arg(qlonglong(f.ordemProducao));
    }
    return QString();
}

} // namespace rastreio
