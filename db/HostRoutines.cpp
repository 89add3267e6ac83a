// The host system's packages and procedures that the module calls. Their inner
// working is ours to choose; db/README.md documents what each one answers.

#include "EmbeddedDatabase.h"
#include "OracleFormat.h"
#include "Passwords.h"
#include "SessionState.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace db {

namespace {

SessionState *session(sqlite3_context *ctx) { return static_cast<SessionState *>(sqlite3_user_data(ctx)); }

QVariant toVariant(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    default: return QVariant(*valueText(v));
    }
}

using Body = void (*)(sqlite3_context *, int, sqlite3_value **);

template <Body F>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const std::exception &e) {
        resultError(ctx, QString::fromUtf8(e.what()));
    }
}

// Only a company the session's user may use becomes current; 0 is "no company" (the
// session's start when the host names none) and opens nothing.
void setEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = session(ctx);
    if (isNull(argv[0])) {
        s->company.reset();
        sqlite3_result_null(ctx);
        return;
    }
    const double company = valueNumber(argv[0]);
    if (!std::isfinite(company))
        throw Error("ORA-20000: código de empresa inválido.");
    if (company != 0
        && s->query(QStringLiteral("SELECT 1 FROM VELTO__USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2"),
                    {s->user, company})
               .empty())
        throw Error(QStringLiteral("ORA-20000: o usuário %1 não tem permissão para usar a empresa %2.")
                        .arg(s->user, numberText(company))
                        .toStdString());
    s->company = company;
    sqlite3_result_null(ctx);
}

void getEmpresa(sqlite3_context *ctx, int, sqlite3_value **)
{
    SessionState *s = session(ctx);
    if (!s->company) sqlite3_result_null(ctx);
    else if (*s->company == std::trunc(*s->company)) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(*s->company));
    else sqlite3_result_double(ctx, *s->company);
}

void setNlsParameters(sqlite3_context *ctx, int, sqlite3_value **)
{
    session(ctx)->dateMask = kSessionDateMask;
    session(ctx)->linguisticSort = true;
    sqlite3_result_null(ctx);
}

void setRole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = session(ctx);
    const QString role = valueText(argv[0]).value_or(QString());
    const QString password = valueText(argv[1]).value_or(QString());
    ++s->credentialCheck;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{s->credentialCheck};
    const auto rows = s->query(QStringLiteral("SELECT SENHA FROM VELTO__PAPEL WHERE NOME = ?1"), {role});
    if (rows.empty())
        throw Error(QStringLiteral("ORA-01919: a função '%1' não existe").arg(role).toStdString());
    if (!verifyPassword(password, rows[0][0].toString()))
        throw Error(QStringLiteral("ORA-01979: senha ausente ou inválida para a função '%1'").arg(role).toStdString());
    s->roleEnabled = true;
    sqlite3_result_null(ctx);
}

void permissaoEmpresa(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = session(ctx);
    if (isNull(argv[0])) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto rows = s->query(
        QStringLiteral("SELECT 1 FROM VELTO__USUARIO_EMPRESA WHERE USUARIO = ?1 AND CODIGO_EMPRESA = ?2"),
        {s->user, valueNumber(argv[0])});
    sqlite3_result_int(ctx, rows.empty() ? 0 : 1);
}

// Traced carcasses (with an ear tag) slaughtered on that day by the line's company.
void totalAbatidoRastreado(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0]) || isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const double line = valueNumber(argv[0]);
    const double day = std::floor(valueNumber(argv[1]));
    SessionState *s = session(ctx);
    s->refreshMemo();
    const std::pair<double, double> key{line, day};
    if (const auto hit = s->memo.slaughtered.constFind(key); hit != s->memo.slaughtered.constEnd()) {
        sqlite3_result_int64(ctx, *hit);
        return;
    }
    const auto rows = s->query(
        QStringLiteral("SELECT COUNT(*) FROM VELTO_PCP__LINHA_PRODUCAO LP "
                       "JOIN VELTO_PEC__REGISTRO_ABATE R ON R.CODIGO_EMPRESA = LP.CODIGO_EMPRESA "
                       "WHERE LP.ID_LINHA_PRODUCAO = ?1 AND R.DATA_ABATE >= ?2 AND R.DATA_ABATE < ?2 + 1 "
                       "AND R.NUMERO_BRINCO IS NOT NULL"),
        {line, day});
    const qint64 total = rows[0][0].toLongLong();
    s->makeRoomInMemo();
    s->memo.slaughtered.insert(key, total);
    sqlite3_result_int64(ctx, total);
}

// An answer kept as UTF-8.
void resultBytes(sqlite3_context *ctx, const QByteArray &utf8)
{
    resultUtf8(ctx, {utf8.constData(), size_t(utf8.size())});
}

// A value as SQLite orders it: NULL, numbers, texts (byte by byte), blobs. Read
// once, where comparing the values themselves would convert them every time.
struct OrderKey {
    int rank = 0;
    double number = 0;
    QByteArray bytes;

    explicit OrderKey(const QVariant &v)
    {
        if (v.isNull()) return;
        switch (v.typeId()) {
        case QMetaType::Double: case QMetaType::LongLong: case QMetaType::Int:
            rank = 1;
            number = v.toDouble();
            return;
        case QMetaType::QByteArray:
            rank = 3;
            bytes = v.toByteArray();
            return;
        default:
            rank = 2;
            bytes = v.toString().toUtf8();
            return;
        }
    }

    int compare(const OrderKey &o) const
    {
        if (rank != o.rank) return rank < o.rank ? -1 : 1;
        if (rank == 1) return number < o.number ? -1 : number > o.number ? 1 : 0;
        if (rank == 0) return 0;
        return bytes < o.bytes ? -1 : o.bytes < bytes ? 1 : 0;
    }
};

// What a carcass's destinations answer for each side, "A", "B" and "AB".
struct SideAnswers {
    QString a, b, ab;
};

// The destinations one side ("A", "B") or both ("AB") of a carcass conform to,
// from its rows (SIGLA, PRIORIDADE, BANDA): the codes of which every side asked
// for has a row, by priority, then code. A side takes a row whose BANDA its
// name contains.
SideAnswers destinationsBySide(const std::vector<std::vector<QVariant>> &rows)
{
    // A side's group prints the code of its first row the side takes: codes that
    // compare equal may still print differently (1 and 1.0).
    struct Banda {
        QString name;
        QVariant code;
    };
    struct Group {
        OrderKey codeKey, priorityKey;
        std::vector<Banda> bandas; // in the order of their first rows
    };
    std::vector<Group> groups;
    for (const auto &r : rows) {
        if (r[2].isNull()) continue;
        const OrderKey code(r[0]), priority(r[1]);
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group &x) {
            return x.codeKey.compare(code) == 0 && x.priorityKey.compare(priority) == 0;
        });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{code, priority, {}});
        const QString banda = r[2].toString();
        if (std::none_of(g->bandas.begin(), g->bandas.end(), [&](const Banda &b) { return b.name == banda; }))
            g->bandas.push_back({banda, r[0]});
    }
    // Codes and priorities that compare equal share a group, so no two groups tie.
    std::sort(groups.begin(), groups.end(), [](const Group &x, const Group &y) {
        const int byPriority = x.priorityKey.compare(y.priorityKey);
        return byPriority != 0 ? byPriority < 0 : x.codeKey.compare(y.codeKey) < 0;
    });
    auto answer = [&](const QString &side) {
        QStringList codes;
        for (const Group &g : groups) {
            const Banda *first = nullptr;
            qsizetype taken = 0;
            for (const Banda &b : g.bandas) {
                if (!side.contains(b.name)) continue;
                if (!first) first = &b;
                ++taken;
            }
            if (taken == side.size()) codes << first->code.toString();
        }
        return codes.join(QStringLiteral(", "));
    };
    return {answer(QStringLiteral("A")), answer(QStringLiteral("B")), answer(QStringLiteral("AB"))};
}

// A carcass's destinations (SIGLA, PRIORIDADE, BANDA) as joining them with
// DESTINO_ABATE gives them, in the same order: the small table is read once per
// memo, where the join would look each row up in it.
std::vector<std::vector<QVariant>> carcassDestinationRows(SessionState *s, double carcass)
{
    SessionState::Memo &m = s->memo;
    if (!m.destinations) {
        m.destinations.emplace();
        for (const auto &r : s->query(
                 QStringLiteral("SELECT ID_DESTINO_ABATE, SIGLA, PRIORIDADE FROM VELTO_PEC__DESTINO_ABATE"), {})) {
            if (r[0].isNull()) continue;  // joins nothing
            if (r[0].typeId() != QMetaType::LongLong) {
                m.destinations->clear();
                m.destinationKeysWhole = false;
                break;
            }
            m.destinations->insert(r[0].toLongLong(), {r[1], r[2]});
        }
    }
    auto joined = [&] {
        return s->query(
            QStringLiteral("SELECT DA.SIGLA, DA.PRIORIDADE, RD.BANDA FROM VELTO_PEC__REGISTRO_ABATE_DESTINO RD "
                           "JOIN VELTO_PEC__DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RD.ID_DESTINO_ABATE "
                           "WHERE RD.ID_REGISTRO_ABATE = ?1"),
            {carcass});
    };
    if (!m.destinationKeysWhole) return joined();
    const auto own = s->query(QStringLiteral("SELECT RD.ID_DESTINO_ABATE, RD.BANDA FROM VELTO_PEC__REGISTRO_ABATE_DESTINO RD "
                                             "WHERE RD.ID_REGISTRO_ABATE = ?1"),
                              {carcass});
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(own.size());
    for (const auto &r : own) {
        qint64 key = 0;
        if (r[0].typeId() == QMetaType::LongLong) {
            key = r[0].toLongLong();
        } else if (r[0].typeId() == QMetaType::Double) {
            const double d = r[0].toDouble();
            if (!(d == std::trunc(d) && std::fabs(d) < 9e15)) continue;  // equals no whole key
            key = qint64(d);
        } else if (r[0].isNull()) {
            continue;
        } else {
            return joined();  // a text key compares as SQLite compares it
        }
        const auto hit = m.destinations->constFind(key);
        if (hit != m.destinations->constEnd()) rows.push_back({hit->first, hit->second, r[1]});
    }
    return rows;
}

// Codes of the destinations the quarter conforms to, in priority order, joined by ", ".
// Side "A" or "B": that side's destinations; "AB": those both sides conform to.
// Without a slaughter record (lot-weighed or received quarters) the entry lot's
// qualification stands for the quarter.
void concatenaDestino(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    SessionState *s = session(ctx);
    // The side as the reports write it is read without decoding it; any other
    // spelling as a text would read.
    int sideIndex = -1;  // A, B, AB
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const std::string_view bytes = textBytes(argv[1]);
        sideIndex = bytes == "A" ? 0 : bytes == "B" ? 1 : bytes == "AB" ? 2 : -1;
    }
    QString side;
    if (sideIndex < 0) {
        side = valueText(argv[1]).value_or(QStringLiteral("AB")).trimmed().toUpper();
        sideIndex = side == QLatin1String("A") ? 0 : side == QLatin1String("B") ? 1 : side == QLatin1String("AB") ? 2 : -1;
    }
    // A report asks once for every quarter of a carcass: the answers hold per
    // carcass (or lot) while the database is unchanged, and one reading of a
    // carcass's destinations answers for all its sides.
    s->refreshMemo();
    if (!isNull(argv[0])) {
        if (sideIndex < 0)
            throw Error(QStringLiteral("ORA-20001: banda inválida '%1' (use A, B ou AB)").arg(side).toStdString());
        const double carcass = valueNumber(argv[0]);
        if (const auto hit = s->memo.carcassDestinations.constFind(carcass); hit != s->memo.carcassDestinations.constEnd()) {
            resultBytes(ctx, (*hit)[size_t(sideIndex)]);
            return;
        }
        const SideAnswers answers = destinationsBySide(carcassDestinationRows(s, carcass));
        const std::array<QByteArray, 3> utf8{answers.a.toUtf8(), answers.b.toUtf8(), answers.ab.toUtf8()};
        s->makeRoomInMemo();
        s->memo.carcassDestinations.insert(carcass, utf8);
        resultBytes(ctx, utf8[size_t(sideIndex)]);
        return;
    }
    const bool noLot = isNull(argv[2]);
    const double lot = noLot ? 0 : valueNumber(argv[2]);
    if (noLot && s->memo.noLotDestinations) {
        resultBytes(ctx, *s->memo.noLotDestinations);
        return;
    }
    if (!noLot) {
        if (const auto hit = s->memo.lotDestinations.constFind(lot); hit != s->memo.lotDestinations.constEnd()) {
            resultBytes(ctx, *hit);
            return;
        }
    }
    QStringList codes;
    if (!noLot) {
        const auto rows = s->query(
            QStringLiteral("SELECT DA.SIGLA FROM VELTO_PCP__LOTE_ENTRADA LE "
                           "JOIN VELTO_PEC__DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = LE.PROCEDENCIA "
                           "WHERE LE.ID_LOTE_ENTRADA = ?1"),
            {lot});
        for (const auto &r : rows) codes << r[0].toString();
    }
    const QByteArray text = codes.join(QStringLiteral(", ")).toUtf8();
    s->makeRoomInMemo();
    if (noLot) s->memo.noLotDestinations = text;
    else s->memo.lotDestinations.insert(lot, text);
    resultBytes(ctx, text);
}

struct CodeRule {
    QString prefix;
    QString separator;
};

CodeRule codeRule(SessionState *s, sqlite3_value *company)
{
    CodeRule rule{QString(), QStringLiteral("-")};
    if (isNull(company)) return rule;
    const auto rows = s->query(QStringLiteral("SELECT PREFIXO_RASTREABILIDADE, SEPARADOR_RASTREABILIDADE "
                                              "FROM VELTO_PCP__PARAMETROS WHERE CODIGO_EMPRESA = ?1"),
                               {valueNumber(company)});
    if (!rows.empty()) {
        rule.prefix = rows[0][0].toString();
        if (!rows[0][1].isNull()) rule.separator = rows[0][1].toString();
    }
    return rule;
}

// Printable code: [prefix] SIF, separator, slaughter day as DDMMYY ("BR4507-151226").
void formataCodRastreabilidade(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const CodeRule rule = codeRule(session(ctx), argv[0]);
    resultText(ctx, rule.prefix + valueText(argv[1])->trimmed() + rule.separator
                        + formatDate(valueNumber(argv[2]), QStringLiteral("DDMMYY")));
}

// A stored code is the digits of the SIF followed by DDMMYY; it prints as above.
// A code of any other form prints as stored.
void reformataCodRastreabilidade(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString code = valueText(argv[1])->trimmed();
    static const QRegularExpression stored(QStringLiteral("^(\\d+)(\\d{6})$"));
    const auto m = stored.match(code);
    if (!m.hasMatch()) {
        resultText(ctx, code);
        return;
    }
    const CodeRule rule = codeRule(session(ctx), argv[0]);
    resultText(ctx, rule.prefix + m.captured(1) + rule.separator + m.captured(2));
}

} // namespace

void registerHostRoutines(sqlite3 *handle, SessionState *state)
{
    struct Def {
        const char *name;
        int args;
        Body body;
    };
    const Def defs[] = {
        {"VELTO__PKG_VELTO__SET_EMPRESA", 1, guarded<setEmpresa>},
        {"VELTO__PKG_VELTO__GET_EMPRESA", 0, guarded<getEmpresa>},
        {"VELTO__SET_NLS_PARAMETERS", 0, guarded<setNlsParameters>},
        {"ORA_SET_ROLE", 2, guarded<setRole>},
        {"VELTO__PERMISSAO_EMPRESA", 1, guarded<permissaoEmpresa>},
        {"VELTO_PEC__PKG_ORDEM_COMPRA_GADO__TOTAL_ABATIDO_RASTREADO", 2, guarded<totalAbatidoRastreado>},
        {"VELTO_PEC__PKG_DESTINO_ABATE__CONCATENA_DESTINO", 3, guarded<concatenaDestino>},
        {"VELTO_PCP__PKG_PARAMETROS__FORMATA_COD_RASTREABILIDADE", 3, guarded<formataCodRastreabilidade>},
        {"VELTO_PCP__PKG_PARAMETROS__REFORMATA_COD_RASTREABILIDADE", 2, guarded<reformataCodRastreabilidade>},
    };
    for (const Def &d : defs)
        if (sqlite3_create_function_v2(handle, d.name, d.args, SQLITE_UTF8, state, d.body, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Error(QStringLiteral("Falha ao registrar a rotina %1").arg(QLatin1String(d.name)).toStdString());
}

std::vector<std::vector<QVariant>> SessionState::query(const QString &sql, const std::vector<QVariant> &binds)
{
    sqlite3_stmt *stmt = statements.value(sql);
    bool owned = false;
    ++internalDepth;
    struct Leave {
        int &depth;
        ~Leave() { --depth; }
    } leave{internalDepth};
    if (!stmt || sqlite3_stmt_busy(stmt)) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *fresh = nullptr;
        if (sqlite3_prepare_v3(handle, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &fresh, nullptr) != SQLITE_OK)
            throw Error(QString::fromUtf8(sqlite3_errmsg(handle)).toStdString());
        if (!stmt) statements.insert(sql, fresh), stmt = fresh;
        else stmt = fresh, owned = true;
    }
    struct Finish {
        sqlite3_stmt *stmt;
        bool owned;
        ~Finish()
        {
            if (owned) sqlite3_finalize(stmt);
            else {
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
        }
    } finish{stmt, owned};
    for (size_t i = 0; i < binds.size(); ++i) {
        const QVariant &v = binds[i];
        const int at = int(i) + 1;
        if (v.isNull()) sqlite3_bind_null(stmt, at);
        else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(stmt, at, v.toDouble());
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) sqlite3_bind_int64(stmt, at, v.toLongLong());
        else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    std::vector<std::vector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) row.push_back(toVariant(sqlite3_column_value(stmt, c)));
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) throw Error(QString::fromUtf8(sqlite3_errmsg(handle)).toStdString());
    return rows;
}

void SessionState::refreshMemo()
{
    unsigned dataVersion = 0;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_DATA_VERSION, &dataVersion);
    const QPair<qint64, unsigned> now{qint64(sqlite3_total_changes64(handle)), dataVersion};
    if (now != memoVersion) {
        memo = {};
        memoVersion = now;
    }
}

void SessionState::makeRoomInMemo()
{
    // A report asks for the quarters of a carcass close together: a few days of
    // carcasses answer it, where a month's would grow with the plant (about 150
    // bytes an answer). Full, it starts afresh.
    if (memo.size() >= 65'536) memo = {};
}

void SessionState::finalizeStatements()
{
    for (sqlite3_stmt *stmt : std::as_const(statements)) sqlite3_finalize(stmt);
    statements.clear();
}

SessionState::~SessionState() { finalizeStatements(); }

} // namespace db
