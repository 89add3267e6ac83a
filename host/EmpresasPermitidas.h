#pragma once
// The companies a user may work on, as the plant system reads them: the
// permitted-companies view of the host database, seen by a session of that user.

#include <QList>
#include <QString>

struct EmpresaPermitida {
    int codigo = 0;
    QString nome; // trade name; empty when the company has no register
};

// Opens a session of its own on the embedded database `banco` as `usuario`,
// with the role the host tables need (`senhaPapel`: letters and digits).
// Throws db::Error with the database's message (wrong password, missing file).
QList<EmpresaPermitida> LeEmpresasPermitidas(const QString &banco, const QString &usuario, const QString &senha,
                                             const QString &senhaPapel);

// "4 - FRIGORIFICO X", or "4" when the company has no name.
QString DescricaoEmpresa(const EmpresaPermitida &empresa);
