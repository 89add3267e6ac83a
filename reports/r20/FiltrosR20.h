#pragma once
// The filters of one R20 run, as a value: what the filter window (or the command
// line) chose. The run (ExecucaoR20.h) reads nothing else.

#include <QDate>
#include <QString>
#include <QStringList>

namespace r20 {

struct FiltrosR20 {
    // Production line (ID_LINHA_PRODUCAO), 0 for all, and the text the line list
    // shows for it (printed in the page header).
    double linha = 0;
    QString textoLinha = QStringLiteral("<Todas>");

    bool filtrarDataProducao = true;
    QDate dataInicio, dataFim;
    bool filtrarDataAbate = false;
    QDate dataAbateInicio, dataAbateFim;

    // Piece types: 1 hindquarter, 2 plate, 3 forequarter. None: no piece filter.
    bool traseiro = true;
    bool pontaAgulha = true;
    bool dianteiro = true;

    // Lines of the OP and destination lists, exactly as typed (blank lines are
    // skipped; an OP line must be a whole number; a destination line is matched
    // as it stands, blanks included). An OP list holding only "0" means none.
    QStringList ordensProducao;
    QStringList destinos;

    // Product code (CODIGO_PRODUTO), 0 for all; the code as typed and the
    // product's description, for the page header.
    double produto = 0;
    QString textoProduto;
    QString descricaoProduto;

    // Entries grouped by piece type and qualification (the second sub-report).
    bool agruparPorHabilitacao = false;
    bool assinaturas = true;
    // OPs that received quarters but have no output yet (key 4); always on in
    // the filter window.
    bool opsSemSaida = true;
    QString observacao;
};

// The filters the window starts with on a server day: production dates that
// day, slaughter dates the day before (not applied), everything else open.
FiltrosR20 FiltrosIniciais(const QDate &diaServidor);

} // namespace r20
