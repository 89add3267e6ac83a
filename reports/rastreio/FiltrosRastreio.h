#pragma once
// The start of one recall trace, as a value: what the filter window (or the command
// line) chose. The run (ExecucaoRastreio.h) reads nothing else.

#include <QDate>
#include <QString>

namespace rastreio {

// Where the trace starts. The first four go forward (animal to boxes), the last
// three backward (box to animals).
enum class Partida {
    Identificacao,  // DIA number, ear tag or a traced reception's DIA
    Sequencia,      // slaughter date with slaughter sequence (and side)
    LoteAbate,      // slaughter lot
    PeriodoAbate,   // slaughter date range, optionally one deboning line
    LoteSaida,      // output lot, as printed on the box label
    Codigo,         // traceability code with a product
    OrdemProducao,  // production order
};

bool Adiante(Partida partida);

struct FiltrosRastreio {
    Partida partida = Partida::Identificacao;

    QString identificacao;
    QDate dataAbate;           // Sequencia; first day of PeriodoAbate
    QDate dataAbateFim;        // last day of PeriodoAbate
    int sequencia = 0;
    int banda = 0;             // 0 both sides, 1 side A, 2 side B
    int empresa = 0;           // Sequencia: 0 every company the user may use
    double loteAbate = 0;
    double linha = 0;          // PeriodoAbate: 0 every deboning line
    double loteSaida = 0;
    QString codigo;
    double produto = 0;
    double ordemProducao = 0;
};

// The start as the page states it: "SISBOV 105000000000001", "Lote de saída 9123".
QString DescricaoPartida(const FiltrosRastreio &filtros);

} // namespace rastreio
