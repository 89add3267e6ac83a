#include "StatementCatalog.h"

#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"
#include "data/Query.h"
#include "data/RotinasBanco.h"
#include "search/InstrucaoPesquisa.h"
#include "InstrucoesR13.h"
#include "reports/rastreio/ExecucaoRastreio.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <functional>

#ifndef DESOSSA_SOURCE_PATH
#error "DESOSSA_SOURCE_PATH must name the source tree"
#endif

namespace statements {

namespace {

// Sample values of the markers that reports replace in their statement files
// before sending them, written as the reports write them.
const QHash<QString, QString> &markerSamples()
{
    static const QHash<QString, QString> samples = {
        {QStringLiteral("INICIO"), QStringLiteral("'01/12/2026'")},
        {QStringLiteral("FIM"), QStringLiteral("'31/12/2026'")},
        {QStringLiteral("LINHA"), QStringLiteral("2")},
    };
    return samples;
}

QString sourceDir()
{
    const QByteArray fromTest = qgetenv("DESOSSA_SOURCE_DIR");
    return fromTest.isEmpty() ? QStringLiteral(DESOSSA_SOURCE_PATH) : QString::fromLocal8Bit(fromTest);
}

class Collector {
public:
    Catalog catalog;

    // Runs `send` and files what the driver received meanwhile under `name`.
    void record(const QString &name, bool boundByName, const std::function<void()> &send)
    {
        const size_t before = PositionalDriver::received().size();
        try {
            send();
        } catch (const std::exception &e) {
            // A routine may fail on the driver's empty answers after its statement went out.
            if (PositionalDriver::received().size() == before)
                catalog.problems << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        const auto &all = PositionalDriver::received();
        for (size_t i = before; i < all.size(); ++i) {
            const QString suffix = all.size() - before > 1 ? QStringLiteral(" #%1").arg(i - before + 1) : QString();
            catalog.sent.push_back({name + suffix, all[i], boundByName});
        }
    }

    // Sends a statement text with every placeholder bound to its own upper-case name.
    void sendText(const QString &name, const QString &sql)
    {
        record(name, true, [&] {
            data::Query q(ConexaoPrincipal());
            q.setSql(sql);
            for (const QString &p : data::bindVariableNames(sql))
                q.param(p).setValue(sampleValue(p));
            q.open();
        });
    }
};

QString withMarkers(const QString &file, QString sql, QStringList &problems)
{
    static const QRegularExpression marker(QStringLiteral("%([A-Z_]+)%"));
    for (auto it = marker.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!markerSamples().contains(name))
            problems << QStringLiteral("%1: marcador %%2% sem valor de exemplo em StatementCatalog.cpp").arg(file, name);
    }
    for (auto it = markerSamples().begin(); it != markerSamples().end(); ++it)
        sql.replace(u'%' + it.key() + u'%', it.value());
    return sql;
}

void sendRoutines(Collector &c)
{
    c.record(QStringLiteral("preparação da sessão"), false, [] { ConexaoPrincipal().open(); });
    c.record(QStringLiteral("SetEmpresa"), false, [] { Global_Library->SetEmpresa(2); });
    c.record(QStringLiteral("CarregaLogotipo"), false, [] { (void)CarregaLogotipo(); });
    c.record(QStringLiteral("BuscaValor"), false, [] {
        (void)BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("CODIGO_FAMILIA"), QString(), 7);
    });
    c.record(QStringLiteral("BuscaValor com condição"), false, [] {
        (void)BuscaValor(QStringLiteral("VELTO_PCP.FAMILIA"), QStringLiteral("REFERENCIA_RASTREABILIDADE"),
                         QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("ATIVO = 1"), 7);
    });
    c.record(QStringLiteral("EmpresaAtual"), false, [] { (void)EmpresaAtual(); });
    c.record(QStringLiteral("DataHoraServidor"), false, [] { (void)DataHoraServidor(); });
    c.record(QStringLiteral("LimpaClausulaIn"), false, [] { LimpaClausulaIn(1); });
    c.record(QStringLiteral("InsereClausulaIn número"), false, [] { InsereClausulaIn(1, 5001); });
    c.record(QStringLiteral("InsereClausulaIn data"), false, [] { InsereClausulaIn(2, QDate(2026, 12, 14)); });
    c.record(QStringLiteral("InsereClausulaIn texto"), false, [] { InsereClausulaIn(3, QStringLiteral("MI")); });
    c.record(QStringLiteral("InsereOrdemRastreio"), false, [] { rastreio::InsereOrdemRastreio(5001, QDate(2026, 12, 14)); });
}

void sendSearches(Collector &c, const QString &file, const QString &sql, bool everyOperator)
{
    using pesquisa::InstrucaoPesquisa;
    const QString column = QStringLiteral("Descrição");
    const std::pair<QString, InstrucaoPesquisa> wrappers[] = {
        {QStringLiteral("pesquisa global"), InstrucaoPesquisa::Global(sql, column)},
        {QStringLiteral("pesquisa de relatório"), InstrucaoPesquisa::Relatorio(sql)},
    };
    const std::pair<const char *, pesquisa::RegraCaixa> rules[] = {
        {"maiúsculas", pesquisa::RegraCaixa::Maiusculas},
        {"minúsculas", pesquisa::RegraCaixa::Minusculas},
        {"idêntico", pesquisa::RegraCaixa::Identico},
    };
    for (const auto &[kind, wrapper] : wrappers) {
        c.sendText(QStringLiteral("%1 (%2)").arg(file, kind), wrapper.texto());
        const QStringList operators = everyOperator ? pesquisa::Operadores() : QStringList{QStringLiteral("Contendo")};
        for (const QString &op : operators)
            for (const auto &[ruleName, rule] : rules) {
                if (!everyOperator && rule != pesquisa::RegraCaixa::Maiusculas) continue;
                InstrucaoPesquisa search = wrapper;
                search.TrocaWhere(pesquisa::LinhaWhere(column, rule, op, QStringLiteral("it's :X -- 1")));
                search.AdicionaLinha(pesquisa::LinhaAtivo(QStringLiteral("ATIVO"), true, false));
                search.TrocaOrderBy(column);
                c.sendText(QStringLiteral("%1 (%2, %3 %4)").arg(file, kind, op, QLatin1String(ruleName)),
                           search.texto());
            }
    }
}

Catalog collect()
{
    PositionalDriver::registerOnce();
    qputenv("DESOSSA_ROLE_PASSWORD", "1PAPEL2TESTE3");
    Collector c;
    const bool ownModule = Global_Library == nullptr;
    if (ownModule) CriaGlobalLibrary();
    data::Connection &connection = ConexaoPrincipal();
    connection.setDriverName(PositionalDriver::kName);
    connection.setDatabase(QStringLiteral("PLANTA"));
    connection.setUserName(QStringLiteral("DESOSSA"));
    connection.setPassword(QStringLiteral("senha"));
    connection.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));

    sendRoutines(c);

    QStringList files;
    QDirIterator it(QDir(sourceDir()).filePath(QStringLiteral("reports")), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    bool everyOperatorDone = false;
    for (const QString &path : files) {
        if (QFileInfo(path).dir().dirName() != QLatin1String("sql")) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            c.catalog.problems << path + QStringLiteral(": ilegível");
            continue;
        }
        ++c.catalog.files;
        const QString name = QDir(sourceDir()).relativeFilePath(path);
        const QString sql = withMarkers(name, QString::fromUtf8(f.readAll()).trimmed(), c.catalog.problems);
        c.sendText(name, sql);
        // Any statement may reach a search dialog (R13 searches its family list);
        // every operator and case rule once, on the first search statement.
        const bool search = QFileInfo(path).fileName().startsWith(QLatin1String("Pesquisa"));
        sendSearches(c, name, sql, search && !everyOperatorDone);
        everyOperatorDone = everyOperatorDone || search;
    }
    // Statements built from a file's text rather than sent as it stands.
    c.sendText(QStringLiteral("reports/r13: Q_Relatorio da versão 6"), r13::InstrucaoRelatorioV6());
    connection.close();
    if (ownModule) {
        LiberaGlobalLibrary();
    }
    return c.catalog;
}

} // namespace

QVariant sampleValue(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper.startsWith(QLatin1String("DATA_")))  // a day of its own for each name
        return QDate(2026, 1, 1).addDays(qHash(upper) % 3000);
    return upper;
}

const Catalog &moduleStatements()
{
    static const Catalog catalog = collect();
    return catalog;
}

} // namespace statements
