#include "Argumentos.h"

#include <QRegularExpression>

#include <algorithm>

namespace cli {

Argumentos Argumentos::le(const QStringList &args, const std::vector<Opcao> &aceitas)
{
    Argumentos a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString nome = args[i];
        QString valor;
        bool temValor = false;
        if (!nome.startsWith(QLatin1String("--")))
            throw ErroArgumento(QStringLiteral("argumento inesperado '%1' (as opções começam com --)").arg(nome));
        if (const qsizetype igual = nome.indexOf(QLatin1Char('=')); igual > 0) {
            valor = nome.mid(igual + 1);
            nome = nome.left(igual);
            temValor = true;
        }
        auto opcao = std::find_if(aceitas.begin(), aceitas.end(), [&](const Opcao &o) { return o.nome == nome; });
        if (opcao == aceitas.end())
            throw ErroArgumento(QStringLiteral("%1: opção desconhecida (veja --ajuda)").arg(nome));
        if (a.tem(nome))
            throw ErroArgumento(QStringLiteral("%1: informada mais de uma vez").arg(nome));
        if (opcao->valor.isEmpty()) {
            if (temValor)
                throw ErroArgumento(QStringLiteral("%1: esta opção não leva valor").arg(nome));
        } else if (!temValor) {
            if (i + 1 >= args.size())
                throw ErroArgumento(QStringLiteral("%1: falta o valor (%2)").arg(nome, opcao->valor));
            valor = args[++i];
        }
        a.define(nome, valor);
    }
    return a;
}

QDate LeData(const QString &opcao, const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QString t = texto.trimmed();
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!formato.match(t).hasMatch() || !d.isValid())
        throw ErroArgumento(QStringLiteral("%1: data inválida '%2' (use DD/MM/AAAA)").arg(opcao, texto));
    return d;
}

namespace {

void confereOrdem(const QString &opcao, bool invertido, const QString &inicio, const QString &fim)
{
    if (invertido)
        throw ErroArgumento(QStringLiteral("%1: o fim do período (%2) é anterior ao início (%3)").arg(opcao, fim, inicio));
}

} // namespace

std::pair<QDate, QDate> LePeriodo(const QString &opcao, const QString &texto)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() > 2)
        throw ErroArgumento(QStringLiteral("%1: período inválido '%2' (use DD/MM/AAAA[:DD/MM/AAAA])").arg(opcao, texto));
    const QDate inicio = LeData(opcao, partes[0]);
    const QDate fim = partes.size() == 2 ? LeData(opcao, partes[1]) : inicio;
    confereOrdem(opcao, fim < inicio, partes[0].trimmed(), partes.value(1).trimmed());
    return {inicio, fim};
}

std::pair<QDateTime, QDateTime> LePeriodoHorario(const QString &opcao, const QString &texto)
{
    static const QRegularExpression formato(QStringLiteral(
        "^\\s*(\\d{2}/\\d{2}/\\d{4})(?:[ T](\\d{2}:\\d{2}(?::\\d{2})?))?"
        "(?::(\\d{2}/\\d{2}/\\d{4})(?:[ T](\\d{2}:\\d{2}(?::\\d{2})?))?)?\\s*$"));
    const QRegularExpressionMatch m = formato.match(texto);
    if (!m.hasMatch())
        throw ErroArgumento(QStringLiteral("%1: período inválido '%2' (use DD/MM/AAAA[ HH:MM[:SS]][:DD/MM/AAAA[ HH:MM[:SS]]])")
                                .arg(opcao, texto));
    auto hora = [&](const QString &t, QTime padrao) {
        if (t.isEmpty())
            return padrao;
        const QTime h = QTime::fromString(t, t.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            throw ErroArgumento(QStringLiteral("%1: horário inválido '%2' (use HH:MM ou HH:MM:SS)").arg(opcao, t));
        return h;
    };
    const QDate diaInicio = LeData(opcao, m.captured(1));
    const QDate diaFim = m.captured(3).isEmpty() ? diaInicio : LeData(opcao, m.captured(3));
    const QDateTime inicio(diaInicio, hora(m.captured(2), QTime(0, 0)));
    // A single day with a time is that instant to the end of the day.
    const QDateTime fim(diaFim, hora(m.captured(3).isEmpty() ? QString() : m.captured(4), QTime(23, 59, 59)));
    confereOrdem(opcao, fim < inicio, m.captured(1), m.captured(3));
    return {inicio, fim};
}

double LeCodigo(const QString &opcao, const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 999999999)
        throw ErroArgumento(QStringLiteral("%1: código inválido '%2' (um número inteiro)").arg(opcao, texto));
    return double(n);
}

QStringList LeListaNumeros(const QString &opcao, const QString &texto)
{
    QStringList r;
    for (const QString &parte : texto.split(QLatin1Char(','))) {
        const QString t = parte.trimmed();
        bool ok = false;
        // OP numbers are positive, as every other code
        if (t.toInt(&ok) < 0 || !ok)
            throw ErroArgumento(
                QStringLiteral("%1: '%2' não é um número de ordem de produção").arg(opcao, t.isEmpty() ? parte : t));
        r << t;
    }
    return r;
}

int LeEscolha(const QString &opcao, const QString &texto, const QStringList &palavras)
{
    for (int i = 0; i < palavras.size(); ++i)
        if (palavras[i].compare(texto.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    throw ErroArgumento(QStringLiteral("%1: valor inválido '%2' (use %3)").arg(opcao, texto, palavras.join(QStringLiteral(" ou "))));
}

} // namespace cli
