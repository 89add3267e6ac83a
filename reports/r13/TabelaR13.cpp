/*
 * Lists the columns of R13's tabular outputs, each with its heading, the field it reads and the
 * type its value is written as. Columns are only ever appended, so the order of the statements is
 * the order of the output. Three filter flags decide whether the chamber, weight and deboning-time
 * columns take their places between the fixed ones.
 */
#include "TabelaR13.h"

namespace r13 {

std::vector<relatorios::ColunaTabela> ColunasR13(const FiltrosR13 &f)
{
    std::vector<relatorios::ColunaTabela> c = {
        {QStringLiteral("Data"), QStringLiteral("DATA_ENTRADA"), relatorios::TipoColuna::Data},
        {QStringLiteral("OP"), QStringLiteral("OP"), relatorios::TipoColuna::Inteiro},
        {QStringLiteral("Descrição OP"), QStringLiteral("OP_DESCRICAO"), relatorios::TipoColuna::Texto},
        {QStringLiteral("Data do Abate"), QStringLiteral("DATA_ABATE"), relatorios::TipoColuna::Data},
        {QStringLiteral("Linha"), QStringLiteral("LINHA_PRODUCAO_OP"), relatorios::TipoColuna::Texto},
    };
    // An optional column shifts the ones after it: "Lote" is at index 5 without the chamber and at
    // index 6 with it. The list has 12 columns with the three flags off and 15 with them on, so
    // columns must be found by field name, not by a fixed index.
    if (f.exibeCamara)
        c.push_back({QStringLiteral("Câmara"), QStringLiteral("CAMARA"), relatorios::TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Lote"), QStringLiteral("LOTE"), relatorios::TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Seq."), QStringLiteral("SEQUENCIA_ABATE"), relatorios::TipoColuna::Inteiro});
    c.push_back({QStringLiteral("Banda"), QStringLiteral("BANDA"), relatorios::TipoColuna::Texto});
    c.push_back({QStringLiteral("SISBOV"), QStringLiteral("NUMERO_DIA"), relatorios::TipoColuna::Texto});
    if (f.exibePeso)
        c.push_back({QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), relatorios::TipoColuna::Peso});
    c.push_back({QStringLiteral("SIF"), QStringLiteral("CODIGO_SIF"), relatorios::TipoColuna::Texto});
    if (f.exibeHorario)
        c.push_back({QStringLiteral("Horário da Desossa"), QStringLiteral("DATA_MOVIMENTO"), relatorios::TipoColuna::DataHora});
    c.push_back({QStringLiteral("Habilitação"), QStringLiteral("DESTINO"), relatorios::TipoColuna::Texto});
    c.push_back({QStringLiteral("Conforme Para"), QStringLiteral("STATUS"), relatorios::TipoColuna::Texto});
    return c;
}

} // namespace r13
