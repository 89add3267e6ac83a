// The settings text of DBSyncXE, compared with a plain reading of the same rules:
// lines split at CR LF, CR or LF, names without regard to case, the first line wins,
// the value is everything after the first "=".

#include "data/CodePage.h"
#include "module/ConfiguracaoConexao.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstdint>
#include <string>

namespace {

QString referencia(const QString &texto, const QString &nome)
{
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    for (const QString &linha : texto.split(quebra)) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual >= 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1);
    }
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The host hands a zero-terminated text: whatever follows a zero is not seen.
    const std::string texto(reinterpret_cast<const char *>(data), size);
    const ConfiguracaoConexao c = ConfiguracaoConexao::le(texto.c_str());
    const QString lido = data::fromHostCodePage(texto.c_str());
    if (c.servidor != referencia(lido, QStringLiteral("SERVER NAME"))
        || c.usuario != referencia(lido, QStringLiteral("USER NAME"))
        || c.senha != referencia(lido, QStringLiteral("PASSWORD"))
        || c.empresaPadrao != referencia(lido, QStringLiteral("DEFAULT COMPANY")))
        __builtin_trap();
    return 0;
}
