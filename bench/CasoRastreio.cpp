#include "CasoRastreio.h"

#include "ExecucaoRastreio.h"
#include "Layout.h"
#include "Render.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Global_Library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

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
            q.addBindValue(n);
            q.addBindValue(n + 1);
            if (q.exec() && q.next())
                r.push_back({QStringLiteral("Rastreio um animal"), {QStringLiteral("sisbov"), q.value(0).toString()}});
            q.prepare(QStringLiteral("SELECT L.ID_LOTE_ENTRADA FROM VELTO_PCP__LOTE_ENTRADA L WHERE L.ID_TABELA_PCP > 0 "
                                     "AND L.DATA_PRODUCAO >= ? AND L.DATA_PRODUCAO < ? ORDER BY L.ID_LOTE_ENTRADA LIMIT 1"));
            q.addBindValue(n + 1);
            q.addBindValue(n + 2);
            if (q.exec() && q.next())
                r.push_back({QStringLiteral("Rastreio uma caixa"),
                             {QStringLiteral("lote"), QString::number(q.value(0).toLongLong())}});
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
    // The role's password comes from the same configuration, as for the host.
    qputenv("DESOSSA_CONFIG", QFile::encodeName(config));
    qputenv("DESOSSA_DB_DRIVER", "sqlite");
    const QSettings ini(config, QSettings::IniFormat);
    try {
        UsoGlobalLibrary dados;
        data::Connection &c = Global_Library->DBXConnection;
        c.setDriverName(QStringLiteral("QSQLITE"));
        c.setDatabase(banco);
        c.setUserName(ini.value(QStringLiteral("conexao/usuario")).toString());
        c.setPassword(ini.value(QStringLiteral("conexao/senha")).toString());
        c.setParam(QStringLiteral("DEFAULT COMPANY"), ini.value(QStringLiteral("conexao/empresa_padrao")).toString());
        c.open();

        rastreio::FiltrosRastreio filtros;
        if (tipo == QLatin1String("sisbov")) {
            filtros.partida = rastreio::Partida::Identificacao;
            filtros.identificacao = valor;
        } else if (tipo == QLatin1String("lote")) {
            filtros.partida = rastreio::Partida::LoteSaida;
            filtros.loteSaida = valor.toDouble();
        } else {
            filtros.partida = rastreio::Partida::PeriodoAbate;
            filtros.dataAbate = filtros.dataAbateFim = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
        }
        rastreio::ExecucaoRastreio execucao;
        QElapsedTimer relogio;
        relogio.start();
        execucao.Prepara(filtros);
        const double consulta = relogio.nsecsElapsed() / 1e9;
        double primeira = -1;
        int paginas = 0;
        engine::LayoutOptions o;
        o.progress = [&](int feitas) {
            if (feitas == 1)
                primeira = relogio.nsecsElapsed() / 1e9 - consulta;
            return true;
        };
        const engine::ExportResult res = engine::exportReportPdf(execucao.definicao(), pdf, o, &paginas);
        const double total = relogio.nsecsElapsed() / 1e9 - consulta;
        if (!res.ok())
            throw std::runtime_error(res.message.toStdString());
        const rastreio::Resumo &s = execucao.resumo();
        QFile out(figuras);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QTextStream t(&out);
            t << "rows " << (execucao.adiante() ? s.lotes : s.pesagens) << "\npages " << paginas << "\nquery_s "
              << consulta << "\nfirst_page_s " << primeira << "\npdf_s " << total << "\npdf_kb "
              << QFileInfo(pdf).size() / 1024.0 << '\n';
        }
        execucao.fecha();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace benchrastreio
