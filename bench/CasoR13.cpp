/*
 * Finds the last slaughter day a benchmark database holds, and runs the R13 report for one line
 * and date range to a finished PDF. The parent process calls periodos to choose the dates, then
 * starts a child that lands in caso. There the library object is created first, the connection is
 * opened on it, and only then does the report prepare its statements. A std::exception on the way
 * becomes exit code 1, which the parent takes as a failed run.
 */
#include "CasoR13.h"

#include "CasoRelatorio.h"
#include "ExecucaoR13.h"
#include "data/DonoGlobalLibrary.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

namespace benchr13 {

Periodo periodos(const QString &banco)
{
    Periodo p;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("periodos"));
        db.setDatabaseName(banco);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A failed open, or an empty table (MAX gives null), leaves ultimoDia an invalid QDate,
        // which callers test with isValid.
        if (db.open()) {
            QSqlQuery q(db);
            // dates are day numbers counted from 30/12/1899
            if (q.exec(QStringLiteral("SELECT MAX(DATA_ABATE) FROM VELTO_PEC__REGISTRO_ABATE")) && q.next()
                && !q.value(0).isNull())
                p.ultimoDia = QDate(1899, 12, 30).addDays(qint64(q.value(0).toDouble()));
        }
    }
    // The block above has already destroyed the query and the handle; Qt warns that a connection
    // is still in use if they outlive this call.
    QSqlDatabase::removeDatabase(QStringLiteral("periodos"));
    return p;
}

int caso(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString config = a.value(3), banco = a.value(4), pdf = a.value(8), figuras = a.value(9);
    const double linha = a.value(5).toDouble();
    const QDate inicio = QDate::fromString(a.value(6), QStringLiteral("dd/MM/yyyy"));
    const QDate fim = QDate::fromString(a.value(7), QStringLiteral("dd/MM/yyyy"));
    try {
        UsoGlobalLibrary dados;
        benchcaso::conecta(config, banco);
        // The run as every caller drives it: the filter value in, the definition out.
        r13::FiltrosR13 filtros;
        filtros.linha = linha;
        filtros.dataAbate = inicio;
        filtros.dataAbateFinal = fim;
        filtros.observacao = QStringLiteral("Benchmark.");
        r13::ExecucaoR13 execucao(r13::Versao::V7);
        benchcaso::gravaPdf(
            execucao, [&] { execucao.Prepara(filtros); }, [&] { return execucao.linhas().lidas(); }, pdf, figuras);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace benchr13
