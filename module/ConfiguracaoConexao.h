#pragma once
// The connection settings text that the host passes to DBSyncXE: NAME=VALUE lines
// separated by CR LF, CR or LF, in the host's 8-bit code page.

#include <QString>

// Value of `nome` in `texto`: names compare without regard to case, the first line
// wins, the value is everything after the first "=" (not trimmed); "" when missing.
QString ValorConfiguracao(const QString &texto, const QString &nome);

struct ConfiguracaoConexao {
    QString servidor;      // "SERVER NAME"
    QString usuario;       // "USER NAME"
    QString senha;         // "PASSWORD"
    QString empresaPadrao; // "DEFAULT COMPANY"

    static ConfiguracaoConexao le(const QString &texto);
    static ConfiguracaoConexao le(const char *textoDoHospedeiro); // 8-bit, zero-terminated
};

// Opens the module's main connection with these settings; its after-connect step
// prepares the session (role, language settings, current company). The entry
// point DBSyncXE and the command-line program both come this way.
void AbreConexaoPrincipal(const ConfiguracaoConexao &configuracao);
