/*
 * Builds the column list that turns R20's rows into a table. An entry pairs the heading to print
 * with the name of the field to read and the type its value is written as, and the order of the
 * entries is the order of the columns.
 */
#include "TabelaR20.h"

namespace r20 {

// The second string is the key looked up in the rows, so a field renamed in the statement has to
// be renamed here too.
std::vector<relatorios::ColunaTabela> ColunasR20()
{
    return {
        {QStringLiteral("O.P."), QStringLiteral("OP"), relatorios::TipoColuna::Inteiro},
        {QStringLiteral("Data Produção"), QStringLiteral("DATA_PRODUCAO"), relatorios::TipoColuna::Data},
        {QStringLiteral("Habilitação"), QStringLiteral("HABILITACAO"), relatorios::TipoColuna::Texto},
        {QStringLiteral("Destino"), QStringLiteral("DESTINO"), relatorios::TipoColuna::Texto},
        {QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), relatorios::TipoColuna::Inteiro},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), relatorios::TipoColuna::Texto},
        {QStringLiteral("Código de Rastreabilidade"), QStringLiteral("CODIGO_RASTREABILIDADE"), relatorios::TipoColuna::Texto},
        // Quantities are kept to two decimals by the statement: never truncated.
        {QStringLiteral("Peças"), QStringLiteral("QUANTIDADE"), relatorios::TipoColuna::Peso},
        {QStringLiteral("Volume (cx)"), QStringLiteral("VOLUME"), relatorios::TipoColuna::Inteiro},
        {QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), relatorios::TipoColuna::Peso},
        {QStringLiteral("Conservação"), QStringLiteral("CONSERVACAO"), relatorios::TipoColuna::Texto},
    };
}

} // namespace r20
