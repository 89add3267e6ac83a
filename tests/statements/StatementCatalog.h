#pragma once
// Every statement the module sends to the database, sent once through the
// positional test driver: each statement file of every report library
// (reports/*/sql/*.sql, markers replaced as the reports replace them), the search
// dialogs' wrappers around them with every operator and case rule, and the
// database routines and the session preparation as they run.
//
// A new report joins by putting its statements in reports/<report>/sql/; a new
// marker %NAME% needs a sample value in StatementCatalog.cpp.

#include "PositionalDriver.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace statements {

struct Sent {
    QString name;      // file, wrapper or routine that sent it
    Received received; // what the driver was handed
    bool boundByName;  // the values are the placeholder names (statement files and wrappers)
};

struct Catalog {
    std::vector<Sent> sent;
    QStringList problems;  // statements that could not be sent (unknown marker, failure)
    int files = 0;         // statement files found
};

// The value a statement file's placeholder is bound with: the module binds its
// DATA_... parameters as dates, every other one here gets its own name as text.
QVariant sampleValue(const QString &name);

// Runs the module's statements through a connection on the positional driver.
// Needs a Qt application.
const Catalog &moduleStatements();

} // namespace statements
