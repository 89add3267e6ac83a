#pragma once
// Errors of the data access layer.

#include <QString>
#include <stdexcept>

namespace data {

// Every failure of a connection or a statement: a login refused, a missing driver,
// a statement the database rejects. The message is the database's own text.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Hides what follows "IDENTIFIED BY" so that a role password never reaches a
// message, a log or a screen.
QString maskSecrets(const QString &text);

// A value as it goes into a message: a settings text may hold anything, so a long
// value is cut and says how long it was.
QString Trecho(const QString &valor, qsizetype maximo = 200);

} // namespace data
