// Counts, on a database, the rows that each branch of the report statements
// reaches: each query repeats the branch's joins and conditions (without the
// filter parameters), in Oracle SQL through the adapter.

#include "DemoData.h"
#include "EmbeddedDatabase.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

namespace {

// u: the company's side-downgrading parameter
const char *const kU = "NVL(PR.UTILIZA_DESCLASSIFICACAO_BANDA, 0)";

const QString kOpJoins = QStringLiteral(
    " JOIN VELTO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO"
    " JOIN VELTO_PCP.TABELA_PCP PCP ON PCP.ID_TABELA_PCP = OP.ID_TABELA_PCP"
    " JOIN VELTO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = PCP.ID_LINHA_PRODUCAO");

// Branches A and B (and L1, L2): the weighing with its record, lot, OP, family,
// company, parameters, day, slaughter lot and carcass weighing.
QString recordSources(bool quartered, bool parametersInner)
{
    QString s = QStringLiteral(
        " FROM VELTO_PEC.PESAGEM_DESOSSA PD"
        " JOIN VELTO_PEC.REGISTRO_ABATE R ON R.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE"
        " JOIN VELTO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA");
    if (quartered)
        s += QStringLiteral(" JOIN VELTO_PCP.QUARTEIO Q ON Q.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE"
                            " AND Q.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA");
    s += kOpJoins;
    s += QStringLiteral(
        " JOIN VELTO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA"
        " JOIN VELTO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA AND EMP.CODIGO_EMPRESA = R.CODIGO_EMPRESA");
    s += parametersInner ? QStringLiteral(" JOIN") : QStringLiteral(" LEFT JOIN");
    s += QStringLiteral(
        " VELTO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"
        " LEFT JOIN VELTO_PEC.DIA D ON D.ID_DIA = R.ID_DIA"
        " JOIN VELTO_PEC.LOTE_ABATE L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
        " JOIN VELTO_PEC.CARCACA_PESAGEM C ON C.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM");
    const QString side = quartered ? QStringLiteral("Q.BANDA") : QStringLiteral("PD.BANDA");
    const QString ownAddress = quartered ? QStringLiteral("Q.ID_ENDERECO_ALMOXARIFADO") : QStringLiteral("PD.ID_ENDERECO_ALMOXARIFADO");
    s += QStringLiteral(
             " JOIN VELTO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO ="
             " NVL(CASE WHEN %1 = 1 THEN DECODE(%2, 1, R.ID_ENDERECO_ALMOXARIFADO, R.ID_ENDERECO_ALMOXARIFADO_B)"
             " ELSE R.ID_ENDERECO_ALMOXARIFADO END, NVL(R.ID_ENDERECO_ALMOXARIFADO, %3))"
             " LEFT JOIN VELTO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA")
             .arg(QLatin1String(kU), side, ownAddress);
    if (parametersInner)  // the legend reads side A's final origin whatever the side
        s += QStringLiteral(" JOIN VELTO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE ="
                            " NVL(LE.PROCEDENCIA, NVL(R.PROCEDENCIA_FINAL, L.ID_DESTINO_ABATE))");
    else
        s += QStringLiteral(" JOIN VELTO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = NVL(LE.PROCEDENCIA,"
                            " NVL(CASE WHEN %1 = 1 THEN DECODE(%2, 1, R.PROCEDENCIA_FINAL, R.PROCEDENCIA_FINAL_B)"
                            " ELSE R.PROCEDENCIA_FINAL END, L.ID_DESTINO_ABATE))")
                 .arg(QLatin1String(kU), side);
    return s;
}

const QString kNotQuartered = QStringLiteral(
    " WHERE NOT EXISTS (SELECT 1 FROM VELTO_PCP.QUARTEIO Q2"
    " WHERE Q2.ID_REGISTRO_ABATE = PD.ID_REGISTRO_ABATE AND Q2.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA)");

const QString kBranchC = QStringLiteral(
    " FROM VELTO_PEC.PESAGEM_DESOSSA PD"
    " JOIN VELTO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = PD.ID_LOTE_ENTRADA"
    " JOIN VELTO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA")
    + kOpJoins
    + QStringLiteral(
        " JOIN VELTO_PCP.FAMILIA F ON F.ID_FAMILIA = PCP.ID_FAMILIA"
        " JOIN VELTO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"
        " LEFT JOIN VELTO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"
        " LEFT JOIN VELTO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = LE.ID_ENDERECO_ALMOXARIFADO"
        " LEFT JOIN VELTO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA"
        " WHERE Q.FORMA_PESAGEM = 'P' AND LE.ID_ITEM_RECEPCAO_PRODUTO IS NULL"
        " AND (SELECT ID_DESTINO_ABATE FROM VELTO_PEC.DESTINO_ABATE WHERE TIPO_DESTINO = 'P' AND MERCADO_INTERNO = 1) IS NOT NULL");

const QString kBranchD = QStringLiteral(
    " FROM VELTO_VEN.ITEM_RECEPCAO_PRODUTO IR"
    " LEFT JOIN VELTO_PCP.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = IR.ID_RECEPCAO_ITEM_RASTREADO"
    " JOIN VELTO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IR.ID_RECEPCAO_PRODUTO"
    " JOIN VELTO_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = RP.ID_ENTIDADE"
    " JOIN VELTO_PCP.LOTE_ENTRADA LE ON LE.ID_ITEM_RECEPCAO_PRODUTO = IR.ID_ITEM_RECEPCAO_PRODUTO"
    " JOIN VELTO_PCP.QUARTEIO Q ON Q.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA"
    " JOIN VELTO_PEC.PESAGEM_DESOSSA PD ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA"
    " JOIN VELTO_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RP.ID_DESTINO_ABATE"
    " JOIN VELTO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO")
    + kOpJoins
    + QStringLiteral(
        " JOIN VELTO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"
        " LEFT JOIN VELTO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = LE.ID_ENDERECO_ALMOXARIFADO"
        " LEFT JOIN VELTO_MAT.CAMARA CA ON CA.ID_CAMARA = EA.ID_CAMARA"
        " LEFT JOIN VELTO_PEC.PARAMETROS PR ON PR.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA");

// R20: output lots (E1) and the OPs that received quarters but have no output yet.
const QString kE1 = QStringLiteral(
    " FROM VELTO_PCP.LOTE_ENTRADA L"
    " JOIN VELTO_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = L.ID_TABELA_PCP"
    " JOIN VELTO_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP AND I.ID_TABELA_PCP = TP.ID_TABELA_PCP"
    " JOIN VELTO_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO"
    " JOIN VELTO_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA"
    " JOIN VELTO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
    " JOIN VELTO_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO"
    " JOIN VELTO_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO"
    " JOIN VELTO_PCP.FAMILIA F ON G.ID_FAMILIA = F.ID_FAMILIA"
    " LEFT JOIN VELTO_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"
    " LEFT JOIN VELTO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE"
    " LEFT JOIN VELTO_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO"
    " WHERE LP.TIPO_PROCESSO = 'D' AND L.ID_ITEM_LOTE_DEVOLUCAO IS NULL AND L.ID_ITEM_RECEPCAO_PRODUTO IS NULL");

const QString kWeighingsF = QStringLiteral(
    " FROM VELTO_PEC.PESAGEM_DESOSSA PD"
    " JOIN VELTO_PCP.ORDEM_PRODUCAO OP ON PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"
    " JOIN VELTO_PCP.TABELA_PCP TP ON OP.ID_TABELA_PCP = TP.ID_TABELA_PCP"
    " JOIN VELTO_PCP.LINHA_PRODUCAO LP ON TP.ID_LINHA_PRODUCAO = LP.ID_LINHA_PRODUCAO"
    " JOIN VELTO_FIS.EMPRESA EMP ON LP.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA"
    " JOIN VELTO_PCP.PROCEDENCIA PRC ON OP.ID_PROCEDENCIA = PRC.ID_PROCEDENCIA"
    " JOIN VELTO_VEN.PRODUTO P ON PD.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"
    " JOIN VELTO_MAT.MATERIAL M ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
    " LEFT JOIN VELTO_PEC.REGISTRO_ABATE R ON PD.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE");

const QString kHasOutputs = QStringLiteral(
    "EXISTS (SELECT 1 FROM VELTO_PCP.LOTE_ENTRADA LS WHERE LS.ID_TABELA_PCP = TP.ID_TABELA_PCP)");

struct Check {
    const char *name;
    QString sql;
};

} // namespace

QList<QPair<QString, qint64>> branchCoverage(QSqlDatabase &connection,
                                             const std::function<void(const QString &, qint64)> &each)
{
    const QString count = QStringLiteral("SELECT COUNT(*)");
    const QString a = recordSources(true, false);
    const QString b = recordSources(false, false) + kNotQuartered;
    const std::vector<Check> checks = {
        {"R13 A: pesagens com quarteio", count + a},
        {"R13 A: lado B com desclassificação (u = 1)",
         count + a + QStringLiteral(" WHERE %1 = 1 AND Q.BANDA = 2 AND R.PROCEDENCIA_FINAL_B <> R.PROCEDENCIA_FINAL").arg(QLatin1String(kU))},
        {"R13 A: empresa sem desclassificação (u = 0)", count + a + QStringLiteral(" WHERE %1 = 0").arg(QLatin1String(kU))},
        {"R13 A: Chile só no lado B", count + a + " WHERE R.CLASSIFICACAO_CHILE_A IS NULL AND R.CLASSIFICACAO_CHILE_B IS NOT NULL"},
        {"R13 A: câmara de sequestro", count + a + " WHERE CA.TIPO_CAMARA = 'S'"},
        {"R13 A: endereço sem câmara", count + a + " WHERE CA.ID_CAMARA IS NULL"},
        {"R13 A: família sem tipo de quarto", count + a + " WHERE F.REFERENCIA_RASTREABILIDADE IS NULL"},
        {"R13 A: sem DIA (usa o brinco)", count + a + " WHERE D.ID_DIA IS NULL"},
        {"R13 A: destinos conformes (CONCATENA_DESTINO)",
         count + a + " WHERE VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, DECODE(Q.BANDA, 1, 'A', 'B'), LE.ID_LOTE_ENTRADA) IS NOT NULL"},
        {"R13 A: quatro ou mais destinos conformes",
         count + a + " WHERE LENGTH(VELTO_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO(R.ID_REGISTRO_ABATE, DECODE(Q.BANDA, 1, 'A', 'B'), LE.ID_LOTE_ENTRADA)) >= 16"},
        {"R13 B: pesagens sem quarteio", count + b},
        {"R13 B: câmara de sequestro", count + b + " AND CA.TIPO_CAMARA = 'S'"},
        {"R13 C: quartos pesados por lote", count + kBranchC},
        {"R13 D: quartos recebidos rastreados", count + kBranchD},
        {"R13 D: TIPO_PECA 4 (traseiro)", count + kBranchD + " WHERE P.TIPO_PECA = 4"},
        {"R13 D: TIPO_PECA nulo", count + kBranchD + " WHERE P.TIPO_PECA IS NULL"},
        {"R13 D: TIPO_PECA 2 (ponta de agulha)", count + kBranchD + " WHERE P.TIPO_PECA = 2"},
        {"R13 D: câmara de sequestro", count + kBranchD + " WHERE CA.TIPO_CAMARA = 'S'"},
        {"R13 L1: legenda, quarteados", count + recordSources(true, true) + " WHERE F.REFERENCIA_RASTREABILIDADE IS NOT NULL AND R.SEQUENCIA_ABATE IS NOT NULL"},
        {"R13 L2: legenda, sem quarteio",
         count + recordSources(false, true) + kNotQuartered + " AND F.REFERENCIA_RASTREABILIDADE IS NOT NULL"},
        {"R13 L3: legenda, recebidos (com sequestro)", count + kBranchD},
        {"R13 L4: legenda, recebidos fora do sequestro", count + kBranchD + " WHERE NVL(CA.TIPO_CAMARA, 'X') <> 'S'"},
        {"R13 linhas: linhas de desossa permitidas",
         "select count(*) from VELTO_PCP.LINHA_PRODUCAO lp join VELTO_FIS.EMPRESA e on e.codigo_empresa = lp.codigo_empresa "
         "where lp.Ativa = 1 and lp.tipo_processo in ('M', 'D') and VELTO.PERMISSAO_EMPRESA(lp.codigo_empresa) = 1"},
        {"R13 busca de OP: OPs de desossa com pesagem",
         "select count(*) from VELTO_PCP.TABELA_PCP p join VELTO_PCP.LINHA_PRODUCAO lp on lp.id_linha_producao = p.id_linha_producao "
         "join VELTO_PCP.ORDEM_PRODUCAO op on op.id_tabela_pcp = p.id_tabela_pcp where lp.tipo_processo = 'D' "
         "and exists (select 1 from VELTO_PEC.PESAGEM_DESOSSA pd where pd.id_ordem_producao = op.id_ordem_producao)"},
        {"R20 E1: caixas das OPs", count + kE1},
        {"R20 E1: com destino e país", count + kE1 + " AND D.SIGLA IS NOT NULL AND PA.DESCRICAO IS NOT NULL"},
        {"R20 E1: mercado interno sem destino", count + kE1 + " AND O.ID_DESTINO_ABATE IS NULL"},
        {"R20 E1: código de rastreabilidade gravado", count + kE1 + " AND I.RASTREABILIDADE IS NOT NULL"},
        {"R20 E1: código calculado",
         count + kE1 + " AND I.RASTREABILIDADE IS NULL AND VELTO_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(I.CODIGO_EMPRESA, NVL(LP.SIF, EMP.SIF), NVL(I.DATA_ABATE, L.DATA_PRODUCAO)) IS NOT NULL"},
        {"R20 D/E2: OPs com pesagens e sem saídas",
         "SELECT COUNT(DISTINCT TP.ID_TABELA_PCP)" + kWeighingsF + " WHERE NOT " + kHasOutputs},
        {"R20 E2: itens das OPs sem saídas",
         "SELECT COUNT(*) FROM VELTO_PCP.ITEM_TABELA_PCP I JOIN VELTO_PCP.TABELA_PCP TP ON I.ID_TABELA_PCP = TP.ID_TABELA_PCP "
         "JOIN VELTO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO JOIN VELTO_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO "
         "JOIN VELTO_PCP.FAMILIA F ON F.ID_FAMILIA = G.ID_FAMILIA WHERE NOT " + kHasOutputs
             + " AND EXISTS (SELECT 1 FROM VELTO_PCP.ORDEM_PRODUCAO O2 JOIN VELTO_PEC.PESAGEM_DESOSSA P2 ON P2.ID_ORDEM_PRODUCAO = O2.ID_ORDEM_PRODUCAO WHERE O2.ID_TABELA_PCP = TP.ID_TABELA_PCP)"},
        {"R20 FA: entradas das OPs com saídas",
         count + kWeighingsF + " JOIN VELTO_PCP.LOTE_ENTRADA LE ON PD.ID_LOTE_ENTRADA = LE.ID_LOTE_ENTRADA "
                               "LEFT JOIN VELTO_PCP.QUARTEIO Q ON LE.ID_LOTE_ENTRADA = Q.ID_LOTE_ENTRADA WHERE " + kHasOutputs},
        {"R20 FB/GC: entradas das OPs sem saídas", count + kWeighingsF + " WHERE NOT " + kHasOutputs},
        {"R20 GA: carcaças sem procedência final",
         count + kWeighingsF + " JOIN VELTO_PCP.FAMILIA_MATERIA_PRIMA FMP ON M.CODIGO_MATERIAL = FMP.CODIGO_MATERIAL "
                               "JOIN VELTO_PCP.FAMILIA F ON FMP.ID_FAMILIA = F.ID_FAMILIA "
                               "LEFT JOIN VELTO_PEC.LOTE_ABATE LA ON R.ID_LOTE_ABATE = LA.ID_LOTE_ABATE "
                               "WHERE " + kHasOutputs + " AND R.PROCEDENCIA_FINAL IS NULL"},
        {"R20 GB: carcaças com procedência final",
         count + kWeighingsF + " JOIN VELTO_PCP.FAMILIA_MATERIA_PRIMA FMP ON M.CODIGO_MATERIAL = FMP.CODIGO_MATERIAL "
                               "JOIN VELTO_PCP.FAMILIA F ON FMP.ID_FAMILIA = F.ID_FAMILIA "
                               "WHERE " + kHasOutputs + " AND R.PROCEDENCIA_FINAL IS NOT NULL AND F.REFERENCIA_RASTREABILIDADE IS NOT NULL"},
        {"R20 G: abertura de câmara com maturação",
         count + kWeighingsF + " JOIN VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM HI ON R.ID_REGISTRO_ABATE = HI.ID_REGISTRO_ABATE "
                               "JOIN VELTO_PEC.HISTORICO_ABERTURA_CAMARA HC ON HI.ID_HISTORICO_ABERTURA_CAMARA = HC.ID_HISTORICO_ABERTURA_CAMARA "
                               "WHERE NVL(HI.BANDA, 1) = 1 AND HC.MATURACAO = 1"},
        {"R20 TR: recepções rastreadas",
         "SELECT COUNT(*) FROM VELTO_PEC.DESTINO_ABATE DA JOIN VELTO_VEN.RECEPCAO_PRODUTO RP ON DA.ID_DESTINO_ABATE = RP.ID_DESTINO_ABATE "
         "JOIN VELTO_PCP.RECEPCAO_ITEM_RASTREADO RR ON RR.ID_RECEPCAO_PRODUTO = RP.ID_RECEPCAO_PRODUTO "
         "JOIN VELTO_VEN.ITEM_RECEPCAO_PRODUTO IP ON RR.ID_RECEPCAO_ITEM_RASTREADO = IP.ID_RECEPCAO_ITEM_RASTREADO "
         "JOIN VELTO_PCP.LOTE_ENTRADA LE ON IP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO "
         "LEFT JOIN VELTO_FIS.EMPRESA E ON E.SIF = RR.SIF"},
        {"R20 linhas: empresas permitidas",
         "select count(*) from velto_pcp.linha_producao where ativa = 1 and codigo_empresa in (select codigo_empresa from velto.empresas_permitidas)"},
    };
    QList<QPair<QString, qint64>> result;
    for (const Check &c : checks) {
        const Translated t = translate(c.sql);
        QSqlQuery q(connection);
        if (!q.exec(t.sql) || !q.next())
            throw Error(QStringLiteral("%1: %2\n%3").arg(QString::fromUtf8(c.name), q.lastError().text(), t.sql).toStdString());
        result << qMakePair(QString::fromUtf8(c.name), q.value(0).toLongLong());
        if (each) each(result.back().first, result.back().second);
    }
    return result;
}

} // namespace db
