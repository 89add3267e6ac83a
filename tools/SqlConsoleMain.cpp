// desossa_sql: runs one Oracle statement through the dialect adapter against an
// embedded database and prints the rows as CSV (dates as dd/mm/yyyy hh:mm:ss).
//
//   desossa_sql [--config config/demo.ini] [--banco ARQ] [--usuario U] [--empresa N]
//               [--param NOME=VALOR ...] [--traducao|--plano] "SELECT ..."   (or the statement on stdin)
//
// --traducao prints the statement as SQLite gets it; --plano the plan SQLite
// chooses for it. Numeric parameters decide the switches they guard, as in the module.
//
// The login and role passwords come from the configuration file (or, for the
// login, from DESOSSA_PASSWORD), never from the command line.

#include "DemoConfig.h"
#include "EmbeddedDatabase.h"
#include "OracleFormat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QUuid>
#include <cstdio>

namespace {

void err(const QString &line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }

// A parameter value typed as the database expects it: dates as day numbers.
QVariant parameterValue(const QString &text)
{
    static const QRegularExpression date(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    if (date.match(text).hasMatch()) {
        const QString mask = text.size() > 16 ? QStringLiteral("DD/MM/YYYY HH24:MI:SS")
                             : text.size() > 10 ? QStringLiteral("DD/MM/YYYY HH24:MI") : QStringLiteral("DD/MM/YYYY");
        return db::parseDate(text, mask);
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) return number;
    if (text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return QVariant();
    return text;
}

QString csv(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n')) return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString cell(const QVariant &v, bool isDate)
{
    if (v.isNull()) return QString();
    if (isDate && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return db::formatDate(v.toDouble(), QStringLiteral("DD/MM/YYYY HH24:MI:SS"));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) return db::numberText(v.toDouble());
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("<BLOB %1 bytes>").arg(v.toByteArray().size());
    return v.toString();
}

enum class Output { None, Rows, Plan, Translation };

void run(QSqlDatabase &conn, const QString &oracle, const QVariantMap &params, Output output)
{
    db::KnownNumbers known;  // as the module's data layer passes them
    for (auto it = params.begin(); it != params.end(); ++it)
        if (it.value().typeId() == QMetaType::Double) known.insert(it.key().toUpper(), it.value().toDouble());
    const db::Translated t = db::translate(oracle, known);
    if (output == Output::Translation) {
        QTextStream(stdout) << t.sql << '\n';
        return;
    }
    QSqlQuery q(conn);
    q.setForwardOnly(true);
    const bool plan = output == Output::Plan;
    if (!q.prepare(plan ? QStringLiteral("EXPLAIN QUERY PLAN ") + t.sql : t.sql))
        throw db::Error(q.lastError().text().toStdString());
    for (int i = 0; i < t.parameters.size(); ++i) {
        QVariant v;
        for (auto it = params.begin(); it != params.end(); ++it)
            if (it.key().compare(t.parameters[i], Qt::CaseInsensitive) == 0) v = it.value();
        q.bindValue(i, v);
    }
    if (!q.exec()) throw db::Error(q.lastError().text().toStdString());
    if (output == Output::None) return;
    QTextStream out(stdout);
    if (plan) {
        // columns id, parent, detail: indent each step under its parent
        QHash<int, int> depth;
        while (q.next()) {
            const int level = depth.value(q.value(1).toInt(), -1) + 1;
            depth.insert(q.value(0).toInt(), level);
            out << QString(2 * level, u' ') << q.value(3).toString() << '\n';
        }
        return;
    }
    if (!q.isSelect() || t.sql.startsWith(QLatin1String("SELECT ORA_SET_ROLE"))) {
        out << QStringLiteral("%1 linha(s) afetada(s)\n").arg(std::max(0, q.numRowsAffected()));
        return;
    }
    const QSqlRecord record = q.record();
    const QStringList declared = db::declaredColumnTypes(conn, t.sql);
    QStringList header;
    std::vector<bool> dates;
    for (int c = 0; c < record.count(); ++c) {
        header << csv(record.fieldName(c));
        const QString type = c < declared.size() ? declared[c] : QString();
        // an expression over dates has no declared type: its name tells
        dates.push_back(type == QLatin1String("DATE")
                        || (type.isEmpty() && (record.fieldName(c).startsWith(QLatin1String("DATA"), Qt::CaseInsensitive)
                                               || record.fieldName(c).compare(QLatin1String("SYSDATE"), Qt::CaseInsensitive) == 0)));
    }
    out << header.join(u',') << '\n';
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < record.count(); ++c) row << csv(cell(q.value(c), dates[size_t(c)]));
        out << row.join(u',') << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Executa uma instrução Oracle no banco embutido e mostra o resultado em CSV."));
    p.addHelpOption();
    p.addOption({QStringLiteral("config"), QStringLiteral("Arquivo de configuração."), QStringLiteral("arquivo"), QStringLiteral("config/demo.ini")});
    p.addOption({QStringLiteral("banco"), QStringLiteral("Arquivo do banco (padrão: [conexao] banco)."), QStringLiteral("arquivo")});
    p.addOption({QStringLiteral("usuario"), QStringLiteral("Usuário (padrão: [conexao] usuario; senha em DESOSSA_PASSWORD)."), QStringLiteral("nome")});
    p.addOption({QStringLiteral("empresa"), QStringLiteral("Empresa atual da sessão."), QStringLiteral("n")});
    p.addOption({QStringLiteral("param"), QStringLiteral("Parâmetro NOME=VALOR (datas dd/mm/aaaa [hh:mm:ss])."), QStringLiteral("NOME=VALOR")});
    p.addOption({QStringLiteral("traducao"), QStringLiteral("Mostra a instrução traduzida para o SQLite, sem executá-la.")});
    p.addOption({QStringLiteral("plano"), QStringLiteral("Mostra o plano de consulta do SQLite em vez das linhas.")});
    p.addPositionalArgument(QStringLiteral("sql"), QStringLiteral("A instrução (ou na entrada padrão)."));
    p.process(app);

    const QString name = QUuid::createUuid().toString();
    int status = 0;
    try {
        const DemoConfig config = DemoConfig::read(p.value(QStringLiteral("config")));
        const QString path = p.isSet(QStringLiteral("banco")) ? p.value(QStringLiteral("banco")) : config.database;
        QString user = config.user, password = config.password;
        if (p.isSet(QStringLiteral("usuario")) && p.value(QStringLiteral("usuario")).compare(config.user, Qt::CaseInsensitive) != 0) {
            user = p.value(QStringLiteral("usuario"));
            password = userPasswordFromEnvironment().value_or(QString());
        } else if (std::optional<QString> doAmbiente = userPasswordFromEnvironment()) {
            password = *doAmbiente;
        }
        QString sql = p.positionalArguments().join(u' ');
        if (sql.trimmed().isEmpty()) sql = QTextStream(stdin).readAll();
        QVariantMap params;
        for (const QString &pair : p.values(QStringLiteral("param"))) {
            const int eq = pair.indexOf(u'=');
            if (eq <= 0) throw db::Error(QStringLiteral("Parâmetro sem NOME=VALOR: %1").arg(pair).toStdString());
            params.insert(pair.left(eq), parameterValue(pair.mid(eq + 1)));
        }
        {
            QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db::openSession(conn, path, user, password);
            // the same session preparation as the module's
            run(conn, QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(config.roleName, config.rolePassword), {}, Output::None);
            run(conn, QStringLiteral("BEGIN VELTO.SET_NLS_PARAMETERS; END;"), {}, Output::None);
            const double company = p.isSet(QStringLiteral("empresa")) ? p.value(QStringLiteral("empresa")).toDouble() : config.company;
            run(conn, QStringLiteral("BEGIN VELTO.PKG_VELTO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), company}}, Output::None);
            run(conn, sql, params, p.isSet(QStringLiteral("traducao")) ? Output::Translation
                                : p.isSet(QStringLiteral("plano"))  ? Output::Plan
                                                                    : Output::Rows);
            conn.close();
        }
    } catch (const std::exception &e) {
        err(QString::fromUtf8(e.what()));
        status = 1;
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}
