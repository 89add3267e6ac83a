/*
 * Picks starting points for the recall trace out of a benchmark database and, in a child process,
 * runs one of them to a finished PDF. The parent gets the starts from partidas and passes each
 * one's two arguments on its child's command line. In the child, caso turns that pair back into a
 * filter, opens the connection and hands the prepared trace over to be laid out and timed.
 */
#include "CasoRastreio.h"

#include "CasoRelatorio.h"
#include "ExecucaoRastreio.h"
#include "data/DonoGlobalLibrary.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace benchrastreio {

std::vector<Partida> partidas(const QString &banco, const QDate &dia)
{
    std::vector<Partida> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("partidas"));
        db.setDatabaseName(banco);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // dates are day numbers counted from 30/12/1899
            const double n = double(QDate(1899, 12, 30).daysTo(dia));
            QSqlQuery q(db);
            q.prepare(QStringLiteral(
                "SELECT D.NUMERO_DIA FROM VELTO_PEC__REGISTRO_ABATE R JOIN VELTO_PEC__DIA D ON D.ID_DIA = R.ID_DIA "
                "WHERE R.DATA_ABATE >= ? AND R.DATA_ABATE < ? AND EXISTS (SELECT 1 FROM VELTO_PEC__PESAGEM_DESOSSA PD "
                "WHERE PD.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE) ORDER BY R.ID_REGISTRO_ABATE LIMIT 1"));
            // The range takes in n and leaves out n + 1, so a date stored with a time of day as
            // its fraction still counts as that day.
            q.addBindValue(n);
            q.addBindValue(n + 1);
            if (q.exec() && q.next())
                r.push_back({QStringLiteral("Rastreio um animal"), {QStringLiteral("sisbov"), q.value(0).toString()}});
            // Preparing again on the same query drops the first statement and its result, so the
            // animal's number must have been copied out by now.
            q.prepare(QStringLiteral("SELECT L.ID_LOTE_ENTRADA FROM VELTO_PCP__LOTE_ENTRADA L WHERE L.ID_TABELA_PCP > 0 "
                                     "AND L.DATA_PRODUCAO >= ? AND L.DATA_PRODUCAO < ? ORDER BY L.ID_LOTE_ENTRADA LIMIT 1"));
            // The box is looked for one day after dia: if dia is the 8th, only boxes produced on
            // the 9th match.
            q.addBindValue(n + 1);
            q.addBindValue(n + 2);
            if (q.exec() && q.next())
                r.push_back({QStringLiteral("Rastreio uma caixa"),
                             {QStringLiteral("lote"), QString::number(q.value(0).toLongLong())}});
            // This start needs no row from either query, so it is in the list whenever the
            // database opens.
            r.push_back({QStringLiteral("Rastreio um dia de abate"),
                         {QStringLiteral("abate"), dia.toString(QStringLiteral("dd/MM/yyyy"))}});
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("partidas"));
    return r;
}

int caso(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString config = a.value(3), banco = a.value(4), tipo = a.value(5), valor = a.value(6), pdf = a.value(7),
                  figuras = a.value(8);
    try {
        UsoGlobalLibrary dados;
        benchcaso::conecta(config, banco);
        rastreio::FiltrosRastreio filtros;
        // The words tested here must match those partidas puts in argumentos. Anything other than
        // sisbov or lote is read as a slaughter date.
        if (tipo == QLatin1String("sisbov")) {
            filtros.partida = rastreio::Partida::Identificacao;
            filtros.identificacao = valor;
        } else if (tipo == QLatin1String("lote")) {
            filtros.partida = rastreio::Partida::LoteSaida;
            filtros.loteSaida = valor.toDouble();
        } else {
            filtros.partida = rastreio::Partida::PeriodoAbate;
            // Both ends get the same date, which makes the period a single day.
            filtros.dataAbate = filtros.dataAbateFim = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
        }
        rastreio::ExecucaoRastreio execucao;
        // Rows of the detail: boxes forward, quarters backward.
        benchcaso::gravaPdf(
            execucao, [&] { execucao.Prepara(filtros); },
            [&] { return execucao.adiante() ? execucao.resumo().lotes : execucao.resumo().pesagens; }, pdf, figuras);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace benchrastreio
