#include "Carimbo.h"

#include <QFile>
#include <QFileInfo>

namespace carimbo {

std::vector<std::pair<QString, QString>> Carimbo::campos() const
{
    std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("relatorio"), relatorio},
        {QStringLiteral("titulo"), titulo},
        {QStringLiteral("programa"), programa},
        {QStringLiteral("filtros"), filtros},
        {QStringLiteral("usuario"), usuario},
        {QStringLiteral("empresa"), empresa},
        {QStringLiteral("banco"), banco},
        {QStringLiteral("gerado_em"), geradoEm.toOffsetFromUtc(geradoEm.offsetFromUtc()).toString(Qt::ISODate)},
        {QStringLiteral("linhas"), QString::number(linhas)},
        {QStringLiteral("linhas_sha256"), linhasSha256},
    };
    if (!entradasSha256.isEmpty()) {
        c.emplace_back(QStringLiteral("entradas"), QString::number(entradas));
        c.emplace_back(QStringLiteral("entradas_sha256"), entradasSha256);
    }
    if (!paginasSha256.isEmpty())
        c.emplace_back(QStringLiteral("paginas_sha256"), paginasSha256);
    return c;
}

std::optional<Carimbo> Carimbo::dosCampos(const std::vector<std::pair<QString, QString>> &campos)
{
    Carimbo c;
    bool temLinhas = false;
    for (const auto &[chave, valor] : campos) {
        if (chave == QLatin1String("relatorio"))
            c.relatorio = valor;
        else if (chave == QLatin1String("titulo"))
            c.titulo = valor;
        else if (chave == QLatin1String("programa"))
            c.programa = valor;
        else if (chave == QLatin1String("filtros"))
            c.filtros = valor;
        else if (chave == QLatin1String("usuario"))
            c.usuario = valor;
        else if (chave == QLatin1String("empresa"))
            c.empresa = valor;
        else if (chave == QLatin1String("banco"))
            c.banco = valor;
        else if (chave == QLatin1String("gerado_em"))
            c.geradoEm = QDateTime::fromString(valor, Qt::ISODate);
        else if (chave == QLatin1String("linhas"))
            c.linhas = valor.toLongLong(&temLinhas);
        else if (chave == QLatin1String("linhas_sha256"))
            c.linhasSha256 = valor;
        else if (chave == QLatin1String("paginas_sha256"))
            c.paginasSha256 = valor;
        else if (chave == QLatin1String("entradas"))
            c.entradas = valor.toLongLong();
        else if (chave == QLatin1String("entradas_sha256"))
            c.entradasSha256 = valor;
    }
    auto hex64 = [](const QString &h) {
        if (h.size() != 64)
            return false;
        for (QChar ch : h) {
            if (!ch.isDigit() && (ch < QLatin1Char('a') || ch > QLatin1Char('f')))
                return false;
        }
        return true;
    };
    if (c.relatorio.isEmpty() || !temLinhas || !hex64(c.linhasSha256)
        || (!c.paginasSha256.isEmpty() && !hex64(c.paginasSha256))
        || (!c.entradasSha256.isEmpty() && !hex64(c.entradasSha256)))
        return std::nullopt;
    return c;
}

engine::DocumentMetadata Carimbo::metadados() const
{
    return {campos(), QString::fromLatin1(kNamespaceCarimbo), QStringLiteral("carimbo"), {}};
}

QByteArray Carimbo::texto() const
{
    QByteArray t;
    for (const auto &[chave, valor] : campos()) {
        QString v = valor;
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        t += chave.toUtf8() + '=' + v.toUtf8() + '\n';
    }
    return t;
}

std::optional<Carimbo> Carimbo::doTexto(const QByteArray &texto)
{
    std::vector<std::pair<QString, QString>> campos;
    for (const QByteArray &linha : texto.split('\n')) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0)
            campos.emplace_back(QString::fromUtf8(linha.left(igual)), QString::fromUtf8(linha.mid(igual + 1)));
    }
    return dosCampos(campos);
}

QString Carimbo::linhaComentario() const
{
    QStringList partes;
    for (const auto &[chave, valor] : campos())
        partes << chave + QLatin1Char('=') + QString(valor).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("# carimbo: ") + partes.join(QStringLiteral("; "));
}

engine::Attachment AnexoLinhas(const QString &caminhoZlib)
{
    return {QString::fromLatin1(kAnexoLinhas), QStringLiteral("text/tab-separated-values"),
            QStringLiteral("As linhas do relatório na forma canônica do carimbo"), caminhoZlib};
}

engine::Attachment AnexoEntradas(const QString &caminhoZlib)
{
    return {QString::fromLatin1(kAnexoEntradas), QStringLiteral("text/tab-separated-values"),
            QStringLiteral("As entradas do relatório na forma canônica do carimbo"), caminhoZlib};
}

QString BancoDoCarimbo(const QString &database)
{
    const QFileInfo arquivo(database);
    return arquivo.isAbsolute() ? arquivo.fileName() : database;
}

QString JuntaArgumentos(const QStringList &args)
{
    QStringList r;
    for (const QString &a : args) {
        if (!a.isEmpty() && !a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char('"')) && !a.contains(QLatin1Char('\\')))
            r << a;
        else
            r << QLatin1Char('"') + QString(a).replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\"")) + QLatin1Char('"');
    }
    return r.join(QLatin1Char(' '));
}

QStringList SeparaArgumentos(const QString &texto)
{
    QStringList r;
    QString atual;
    bool temAtual = false, aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (aspas) {
            if (c == QLatin1Char('\\') && i + 1 < texto.size())
                atual += texto[++i];
            else if (c == QLatin1Char('"'))
                aspas = false;
            else
                atual += c;
        } else if (c == QLatin1Char('"')) {
            aspas = temAtual = true;
        } else if (c == QLatin1Char(' ')) {
            if (temAtual)
                r << atual;
            atual.clear();
            temAtual = false;
        } else {
            atual += c;
            temAtual = true;
        }
    }
    if (temAtual)
        r << atual;
    return r;
}

} // namespace carimbo
