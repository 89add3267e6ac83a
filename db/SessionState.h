#pragma once
// What one database session of the embedded host database knows about itself,
// and the helpers its registered SQL functions share. Internal to db/.

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <string_view>
#include <sqlite3.h>
#include <vector>

namespace db {

struct SessionState {
    sqlite3 *handle = nullptr;
    QString user;                      // upper case, as Oracle's USER
    std::optional<double> company;     // VELTO.PKG_VELTO.SET_EMPRESA
    bool roleEnabled = false;          // SET ROLE VELTO_USER succeeded
    QString dateMask;                  // the session's NLS date format
    bool linguisticSort = false;       // ORDER BY sorts texts as the session's language does
    int internalDepth = 0;             // > 0 while a host routine reads its own tables
    int credentialCheck = 0;           // > 0 while the role check reads the role's digest
    QHash<QString, sqlite3_stmt *> statements;  // host routines' prepared statements

    // Results of host routines that a report asks for row after row with the same
    // arguments. They hold while no connection has changed the database. Keyed by
    // the arguments' numbers and kept as the UTF-8 SQLite is handed: a hit formats
    // and converts nothing.
    struct Memo {
        QHash<std::pair<double, double>, qint64> slaughtered;             // line, day
        QHash<double, std::array<QByteArray, 3>> carcassDestinations;     // sides A, B, AB
        QHash<double, QByteArray> lotDestinations;
        std::optional<QByteArray> noLotDestinations;
        // DESTINO_ABATE (a dozen rows) by whole-number key: SIGLA, PRIORIDADE. Unset
        // until read; empty with `destinationKeysWhole` false when a key is not whole.
        std::optional<QHash<qint64, std::pair<QVariant, QVariant>>> destinations;
        bool destinationKeysWhole = true;
        qsizetype size() const
        {
            return slaughtered.size() + carcassDestinations.size() + lotDestinations.size();
        }
    };
    Memo memo;
    QPair<qint64, unsigned> memoVersion{-1, 0};
    void refreshMemo();
    // Called before an answer is added: a full memo starts afresh.
    void makeRoomInMemo();

    ~SessionState();
    void finalizeStatements();

    // Runs one internal statement (host tables, no authorizer check) and returns its rows.
    std::vector<std::vector<QVariant>> query(const QString &sql, const std::vector<QVariant> &binds);
};

// Text of a value as Oracle converts it (numbers in their shortest form); nullopt for NULL.
std::optional<QString> valueText(sqlite3_value *v);
bool isNull(sqlite3_value *v);
// The bytes of a value of type SQLITE_TEXT, as SQLite holds them.
std::string_view textBytes(sqlite3_value *v);
// True when the bytes are UTF-8 that decoding and encoding again would give back unchanged.
bool isPlainUtf8(std::string_view bytes);
double valueNumber(sqlite3_value *v);  // throws Error when a text is not a number
// Oracle has no empty text: an empty result is NULL.
void resultText(sqlite3_context *ctx, const QString &text);
void resultUtf8(sqlite3_context *ctx, std::string_view utf8);
void resultError(sqlite3_context *ctx, const QString &message);

void registerOracleFunctions(sqlite3 *handle, SessionState *session);
void registerHostRoutines(sqlite3 *handle, SessionState *session);

} // namespace db
