#pragma once
// The connection settings of the demo configuration (config/demo.ini) as the
// developer tools read them. Passwords stay in the file: tools never take them
// on the command line, where other users could read them.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include <cstdio>
#include <optional>

struct DemoConfig {
    QString path;          // the configuration file
    QString database;      // [conexao] banco, relative paths from the repository root
    QString user;          // [conexao] usuario
    QString password;      // [conexao] senha
    QString rolePassword;  // [papel] senha
    QString roleName;      // [papel] nome
    double company = 0;    // [conexao] empresa_padrao
    bool companyValid = true; // false when empresa_padrao is there and not a whole number

    static DemoConfig read(const QString &file)
    {
        DemoConfig c;
        c.path = file;
        QSettings s(file, QSettings::IniFormat);
        const QString root = QFileInfo(file).absoluteDir().filePath(QStringLiteral(".."));
        const QString db = s.value(QStringLiteral("conexao/banco")).toString();
        c.database = db.isEmpty() || QFileInfo(db).isAbsolute() ? db : QDir::cleanPath(QDir(root).filePath(db));
        c.user = s.value(QStringLiteral("conexao/usuario")).toString();
        c.password = s.value(QStringLiteral("conexao/senha")).toString();
        const QString company = s.value(QStringLiteral("conexao/empresa_padrao")).toString().trimmed();
        bool ok = false;
        const qlonglong n = company.toLongLong(&ok);
        c.company = ok ? double(n) : 0;
        c.companyValid = company.isEmpty() || ok;
        c.roleName = s.value(QStringLiteral("papel/nome"), QStringLiteral("VELTO_USER")).toString();
        c.rolePassword = s.value(QStringLiteral("papel/senha")).toString();
        return c;
    }
};

// The user's password from the environment: DESOSSA_PASSWORD in every program;
// DESOSSA_SENHA, the console's former name, still works with a notice. A variable
// set but empty counts as unset, so that it does not hide the file's password.
inline std::optional<QString> userPasswordFromEnvironment()
{
    if (QString v = qEnvironmentVariable("DESOSSA_PASSWORD"); !v.isEmpty())
        return v;
    if (QString v = qEnvironmentVariable("DESOSSA_SENHA"); !v.isEmpty()) {
        std::fputs("aviso: DESOSSA_SENHA será removida; use DESOSSA_PASSWORD para a senha do usuário.\n", stderr);
        return v;
    }
    return std::nullopt;
}
