#include "data/RotinasBanco.h"

#include "data/CodePage.h"
#include "data/Global_Library.h"
#include "data/Query.h"

#include <QRegularExpression>

std::optional<QImage> CarregaLogotipo()
{
    try {
        data::Query q(ConexaoPrincipal());
        q.sql() << QStringLiteral("SELECT LOGOTIPO FROM VELTO_FIS.EMPRESA")
                << QStringLiteral(" WHERE CODIGO_EMPRESA = VELTO.PKG_VELTO.GET_EMPRESA");
        q.setFieldType(QStringLiteral("LOGOTIPO"), data::FieldType::Blob);
        q.open();
        if (q.isEmpty())
            return std::nullopt;
        const data::Field logo = q.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(logo.asBytes()) || image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

// Table and column names go into the statement text: they must be plain names
// (SCHEMA.TABLE allowed), never something a user typed.
void exigeNome(const QString &nome)
{
    static const QRegularExpression identificador(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*){0,2}$"));
    if (!identificador.match(nome).hasMatch())
        throw data::DatabaseError(QStringLiteral("Nome inválido na busca de valor: \"%1\".").arg(nome));
}

} // namespace

QVariant BuscaValor(const QString &tabela, const QString &coluna, const QString &colunaChave,
                    const QString &condicaoExtra, const QVariant &valorChave)
{
    exigeNome(tabela);
    exigeNome(coluna);
    exigeNome(colunaChave);
    data::Query q(ConexaoPrincipal());
    q.sql() << QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela
                   + QStringLiteral(" WHERE ") + colunaChave + QStringLiteral(" = :1");
    if (!condicaoExtra.isEmpty())
        q.sql() << QStringLiteral("AND (") + condicaoExtra + QStringLiteral(")");
    q.param(QStringLiteral("1")).setValue(valorChave);
    q.open();
    if (q.isEmpty())
        return QVariant();
    const data::Field valor = q.field(0);
    return QVariant(valor.isNull() ? QString(QLatin1String("")) : valor.asString());
}

QVariant EmpresaAtual()
{
    data::Query q(ConexaoPrincipal());
    q.setSql(QStringLiteral("select VELTO.PKG_VELTO.Get_Empresa EMPRESA from dual"));
    q.open();
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QDateTime DataHoraServidor()
{
    data::Query q(ConexaoPrincipal());
    q.setSql(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.setFieldType(QStringLiteral("Data"), data::FieldType::DateTime);
    q.open();
    const QDateTime agora = q.fieldByName(QStringLiteral("Data")).asDateTime();
    q.close();
    return agora;
}

void LimpaClausulaIn(int chave)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(QStringLiteral("DELETE VELTO.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q.param(QStringLiteral("Chave")).setInteger(chave);
    q.execute();
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    QString linhaColuna;
    switch (valor.isValid() ? valor.typeId() : QMetaType::UnknownType) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        linhaColuna = QStringLiteral("NUMERO ) ");
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        linhaColuna = QStringLiteral("DATA )");
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        linhaColuna = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw data::DatabaseError(QStringLiteral("Tipo de dado inválido!"));
    }

    // A date goes in as DATE: Oracle's driver would send it with the client's time zone.
    const bool ehData = valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime;
    data::Query q(ConexaoPrincipal());
    q.sql() << QStringLiteral("INSERT INTO VELTO.CLAUSULA_IN ( CHAVE , ") << linhaColuna
            << (ehData ? QStringLiteral("VALUES ( :CHAVE , CAST(:DADOS AS DATE) )") : QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q.param(QStringLiteral("CHAVE")).setInteger(chave);
    data::Parameter &dados = q.param(QStringLiteral("DADOS"));
    if (valor.typeId() == QMetaType::QDate)
        dados.setDate(valor.toDate());
    else if (valor.typeId() == QMetaType::QDateTime)
        dados.setDateTime(valor.toDateTime());
    else if (valor.typeId() == QMetaType::QByteArray)
        dados.setText(data::fromHostCodePage(valor.toByteArray()));
    else
        dados.setValue(valor);
    q.execute();
}
