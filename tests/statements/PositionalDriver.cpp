#include "PositionalDriver.h"

#include <QSqlDatabase>
#include <QSqlDriverCreator>
#include <QSqlRecord>
#include <QSqlResult>

namespace statements {

namespace {

class PositionalResult : public QSqlResult {
public:
    explicit PositionalResult(const QSqlDriver *driver) : QSqlResult(driver) {}

protected:
    QVariant data(int) override { return {}; }
    bool isNull(int) override { return true; }
    bool reset(const QString &sql) override
    {
        PositionalDriver::received().push_back({sql, {}, {}});
        return finish();
    }
    bool prepare(const QString &) override { return true; }
    bool exec() override
    {
        Received r{lastQuery(), {}, boundValues()};
        for (int i = 0; i < boundValueCount(); ++i) {
            r.positions << boundValueName(i).mid(1).toUpper();
            r.ociTypes << ociBindType(boundValue(i));
        }
        PositionalDriver::received().push_back(r);
        return finish();
    }
    bool fetch(int) override { return false; }
    bool fetchFirst() override { return false; }
    bool fetchLast() override { return false; }
    int size() override { return 0; }
    int numRowsAffected() override { return 0; }
    QSqlRecord record() const override { return {}; }

private:
    bool finish()
    {
        setActive(true);
        setSelect(true);
        setAt(QSql::BeforeFirstRow);
        return true;
    }
};

} // namespace

QString ociBindType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray: return QStringLiteral("SQLT_BIN");
    case QMetaType::QTime:
    case QMetaType::QDate:
    case QMetaType::QDateTime: return QStringLiteral("SQLT_TIMESTAMP_TZ");
    case QMetaType::Int: return QStringLiteral("SQLT_INT");
    case QMetaType::UInt: return QStringLiteral("SQLT_UIN");
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("SQLT_VNU");
    case QMetaType::Double: return QStringLiteral("SQLT_FLT");
    default: return QStringLiteral("SQLT_STR");  // texts, and anything else as its text
    }
}

void PositionalDriver::registerOnce()
{
    static const bool done = [] {
        QSqlDatabase::registerSqlDriver(kName, new QSqlDriverCreator<PositionalDriver>);
        return true;
    }();
    (void)done;
}

std::vector<Received> &PositionalDriver::received()
{
    static std::vector<Received> list;
    return list;
}

bool PositionalDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case PreparedQueries:
    case PositionalPlaceholders:
        return true;
    default:
        return false;
    }
}

bool PositionalDriver::open(const QString &, const QString &, const QString &, const QString &, int, const QString &)
{
    setOpen(true);
    setOpenError(false);
    return true;
}

void PositionalDriver::close() { setOpen(false); }

QSqlResult *PositionalDriver::createResult() const { return new PositionalResult(this); }

} // namespace statements
