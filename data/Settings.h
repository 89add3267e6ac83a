#pragma once
// Settings of the module itself (not passed by the host): which database driver the
// main connection uses and the password of the session role.
//
// Read from the environment first, then from an INI file:
//   DESOSSA_DB_DRIVER      "sqlite" (embedded database, default) or "oracle"
//   DESOSSA_ROLE_PASSWORD  password of the role enabled at every connect
//   DESOSSA_CONFIG         path of the INI file; by default "relatorios_desossa.ini"
//                          in the host program's folder
// INI keys: [modulo] driver=...   [papel] senha=... (the demo configuration's role
// section)

#include <QString>

namespace data {

struct ModuleSettings {
    QString driver;       // Qt driver name: "QSQLITE" or "QOCI"
    QString rolePassword; // never logged or shown

    static ModuleSettings load();
};

// Folder of the host program's executable file (not of this library).
QString hostProgramFolder();

} // namespace data
