#pragma once
// The filters and print options of one R13 run, as a value. The filter window
// fills it from its controls and the command line from its arguments; the run
// (ExecucaoR13) reads nothing else.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace r13 {

// Version 6 has no ordering choice and no observation; its rows follow the
// deboning instant within an OP.
enum class Versao { V6, V7 };

struct FiltrosR13 {
    double linha = 0; // ID_LINHA_PRODUCAO; 0 matches no line

    double familia = 0; // family code, 0 for every quarter type
    QString descricaoFamilia = QStringLiteral("<Todas>");
    double habilitacao = 0; // ID_DESTINO_ABATE, 0 for every qualification
    QString descricaoHabilitacao = QStringLiteral("<Todas>");

    bool filtraDataAbate = true;
    QDate dataAbate, dataAbateFinal;
    bool filtraDataDesossa = false;
    QDateTime desossaInicial, desossaFinal;

    // The lines of the OP memo as typed (blank lines are skipped by the run).
    QStringList ordensProducao;

    bool camarasSequestro = true; // print quarters kept in sequestration chambers
    bool exibePeso = true;
    bool exibeHorario = true;
    bool exibeLegenda = true;
    bool exibeCamara = true;

    // Version 7 only.
    int ordenacao = 0; // 0 "Sequência Abate", 1 "Horário da Desossa"
    QString observacao;

    bool operator==(const FiltrosR13 &) const = default;
};

} // namespace r13
