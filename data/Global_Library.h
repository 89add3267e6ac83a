#pragma once
// The global data module: the main connection of every query of the module, the
// preparation of each new database session, and the daily log writer.

#include "data/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

// An input/output failure of SaveLog (file locked, disk full, access denied).
class ErroEntradaSaida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TGlobal_Library {
public:
    TGlobal_Library();
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library &) = delete;
    TGlobal_Library &operator=(const TGlobal_Library &) = delete;

    // The main connection; its after-connect handler prepares the session.
    data::Connection DBXConnection;
    // A second connection that the module keeps closed.
    data::Connection SQLconectionThreads;

    // Runs VELTO.PKG_VELTO.SET_EMPRESA on DBXConnection; the "DEFAULT COMPANY"
    // parameter stays as it is.
    void SetEmpresa(double codigo_empresa);

    // Appends an entry to the daily file <Nome>yymmdd.txt (Notificacoes_yymmdd.txt
    // when Nome is empty) in the folder LogPDV beside the host program.
    void SaveLog(const QString &msg, const QString &Nome);

    void DBXConnectionAfterConnect(data::Connection &connection);
    void SQLconectionThreadsBeforeConnect(data::Connection &connection);

    // Seams for tests: the folder that holds LogPDV and the clock of SaveLog.
    QString pastaPrograma;                 // empty: the host program's folder
    std::function<QDateTime()> relogio;    // empty: the local clock

private:
    void FormCreate();
};

// The one instance, created at load and freed by LibExit (null outside that time).
extern TGlobal_Library *Global_Library;

// The main connection; throws data::DatabaseError when the module is not initialised.
data::Connection &ConexaoPrincipal();

// The company number of a "DEFAULT COMPANY" text, read with the module's locale:
// 0 when empty or not a number.
double EmpresaDoTexto(const QString &texto);
