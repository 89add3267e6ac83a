#include "module/ConfiguracaoConexao.h"

#include "data/CodePage.h"

QString ValorConfiguracao(const QString &texto, const QString &nome)
{
    qsizetype inicio = 0;
    const qsizetype fim = texto.size();
    while (inicio <= fim) {
        qsizetype quebra = inicio;
        while (quebra < fim && texto.at(quebra) != QLatin1Char('\r') && texto.at(quebra) != QLatin1Char('\n'))
            ++quebra;
        const QStringView linha = QStringView(texto).mid(inicio, quebra - inicio);
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual >= 0 && linha.left(igual).compare(nome, Qt::CaseInsensitive) == 0)
            return linha.mid(igual + 1).toString();
        if (quebra >= fim)
            break;
        // CR LF counts as one break
        inicio = quebra + 1;
        if (texto.at(quebra) == QLatin1Char('\r') && inicio < fim && texto.at(inicio) == QLatin1Char('\n'))
            ++inicio;
    }
    return QString();
}

ConfiguracaoConexao ConfiguracaoConexao::le(const QString &texto)
{
    ConfiguracaoConexao c;
    c.servidor = ValorConfiguracao(texto, QStringLiteral("SERVER NAME"));
    c.usuario = ValorConfiguracao(texto, QStringLiteral("USER NAME"));
    c.senha = ValorConfiguracao(texto, QStringLiteral("PASSWORD"));
    c.empresaPadrao = ValorConfiguracao(texto, QStringLiteral("DEFAULT COMPANY"));
    return c;
}

ConfiguracaoConexao ConfiguracaoConexao::le(const char *textoDoHospedeiro)
{
    return le(data::fromHostCodePage(textoDoHospedeiro));
}
