#pragma once
// The main connection of desossa_relatorio, from the host's configuration file
// and the user's password (environment, that file, or a prompt; never an argument).

#include <QString>

namespace cli {

// config/demo.ini of the source tree.
QString ConfigPadrao();

// Who and where, for the stamp: never the password.
struct Origem {
    QString usuario;
    QString banco; // the server's name, or the embedded database's file name
};

// Opens the main connection as the module does (throws ErroArgumento for a bad
// file or a missing password, the database's error otherwise).
Origem Conecta(const QString &arquivoConfig);

} // namespace cli
