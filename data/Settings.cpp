#include "data/Settings.h"

#include "data/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace data {

namespace {

// A mistyped name must not fall back silently to the embedded database.
QString driverFromText(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("oracle") || t == QLatin1String("qoci"))
        return QStringLiteral("QOCI");
    if (t.isEmpty() || t == QLatin1String("sqlite") || t == QLatin1String("qsqlite"))
        return QStringLiteral("QSQLITE");
    throw DatabaseError(QStringLiteral("Driver de banco de dados desconhecido: \"%1\" (DESOSSA_DB_DRIVER ou "
                                       "[modulo] driver). Use \"sqlite\" ou \"oracle\".")
                            .arg(Trecho(text)));
}

} // namespace

QString hostProgramFolder()
{
    // The process's program file, not this library's.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    if (exe.exists())
        return QFileInfo(exe.canonicalFilePath()).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

ModuleSettings ModuleSettings::load()
{
    QString configPath = qEnvironmentVariable("DESOSSA_CONFIG");
    if (configPath.isEmpty())
        configPath = QDir(hostProgramFolder()).filePath(QStringLiteral("relatorios_desossa.ini"));

    ModuleSettings s;
    QString driver, rolePassword;
    if (QFileInfo::exists(configPath)) {
        QSettings ini(configPath, QSettings::IniFormat);
        driver = ini.value(QStringLiteral("modulo/driver")).toString();
        rolePassword = ini.value(QStringLiteral("papel/senha")).toString();
    }
    if (qEnvironmentVariableIsSet("DESOSSA_DB_DRIVER"))
        driver = qEnvironmentVariable("DESOSSA_DB_DRIVER");
    if (qEnvironmentVariableIsSet("DESOSSA_ROLE_PASSWORD"))
        rolePassword = qEnvironmentVariable("DESOSSA_ROLE_PASSWORD");
    s.driver = driverFromText(driver);
    s.rolePassword = rolePassword;
    return s;
}

} // namespace data
