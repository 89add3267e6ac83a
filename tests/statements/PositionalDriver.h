#pragma once
// A Qt SQL driver for tests that binds by position only, as the plant's Oracle
// driver does: Qt itself scans each statement for placeholders and hands the
// driver the list it found. The driver answers every statement with no rows and
// remembers what it was given.

#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace statements {

struct Received {
    QString sql;            // the statement as the module wrote it
    QStringList positions;  // placeholder names Qt found, in position order, upper case, without ':'
    QVariantList values;    // value bound at each position
    QStringList ociTypes;   // external type Qt 6.4's Oracle driver binds each value with
};

// The OCI external type of QOCIResultPrivate::bindValue (Qt 6.4) for an input value:
// QDate, QTime and QDateTime go as TIMESTAMP WITH TIME ZONE with the client's offset.
QString ociBindType(const QVariant &value);

class PositionalDriver : public QSqlDriver {
public:
    static inline const QString kName = QStringLiteral("DESOSSA_POSICIONAL");
    static void registerOnce();
    static std::vector<Received> &received();  // every statement executed, in order

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &, const QString &, const QString &, const QString &, int, const QString &) override;
    void close() override;
    QSqlResult *createResult() const override;
};

} // namespace statements
