#pragma once
// The connection settings of the demo configuration (config/demo.ini) as the
// developer tools read them. Passwords stay in the file: tools never take them
// on the command line, where other users could read them.

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

struct DemoConfig {
    QString path;          // the configuration file
    QString database;      // [conexao] banco, relative paths from the repository root
    QString user;          // [conexao] usuario
    QString password;      // [conexao] senha
    QString rolePassword;  // [papel] senha
    QString roleName;      // [papel] nome
    double company = 0;    // [conexao] empresa_padrao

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
        c.company = s.value(QStringLiteral("conexao/empresa_padrao"), 0).toDouble();
        c.roleName = s.value(QStringLiteral("papel/nome"), QStringLiteral("VELTO_USER")).toString();
        c.rolePassword = s.value(QStringLiteral("papel/senha")).toString();
        return c;
    }
};
