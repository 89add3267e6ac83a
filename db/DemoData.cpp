// A believable deboning floor for the demo and the benchmarks. Everything is
// drawn from one seeded generator, so the same scale, seed and last day give the
// same database.

#include "DemoData.h"

#include "EmbeddedDatabase.h"
#include "OracleFormat.h"
#include "Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <variant>

namespace db {

namespace {

const QDate kEpoch(1899, 12, 30);

// Weights are NUMBER(p,3): grams at most.
double kilos(double value) { return roundHalfAway(value, 3); }

double dayNumber(const QDate &d, int secondsOfDay = 0) { return kEpoch.daysTo(d) + secondsOfDay / 86400.0; }

// splitmix64: small, fast and the same on every platform.
struct Rng {
    quint64 state;
    quint64 next()
    {
        quint64 z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int between(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    double real(double lo, double hi) { return lo + (hi - lo) * double(next() >> 11) / double(1ULL << 53); }
    bool chance(double p) { return real(0, 1) < p; }
    template <typename T>
    const T &pick(const std::vector<T> &v) { return v[size_t(between(0, int(v.size()) - 1))]; }
};

struct Blob {
    QByteArray bytes;
};
using Val = std::variant<std::monostate, qint64, double, QString, Blob>;
const Val null{};

Val opt(qint64 v, bool present) { return present ? Val(v) : null; }

void check(sqlite3 *h, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(h))).toStdString());
}

void exec(sqlite3 *h, const QString &sql) { check(h, sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), "exec"); }

class Table {
public:
    Table(sqlite3 *h, const QString &name, const QStringList &columns) : m_h(h)
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(name, columns.join(u','), marks.join(u','))
                                   .toUtf8();
        check(h, sqlite3_prepare_v2(h, sql.constData(), -1, &m_stmt, nullptr), sql.constData());
        m_width = int(columns.size());
    }
    ~Table() { sqlite3_finalize(m_stmt); }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    void add(std::initializer_list<Val> values)
    {
        if (int(values.size()) != m_width) throw Error("demo: número de colunas incorreto");
        int i = 1;
        for (const Val &v : values) {
            if (std::holds_alternative<std::monostate>(v)) sqlite3_bind_null(m_stmt, i);
            else if (auto n = std::get_if<qint64>(&v)) sqlite3_bind_int64(m_stmt, i, *n);
            else if (auto d = std::get_if<double>(&v)) sqlite3_bind_double(m_stmt, i, *d);
            else if (auto s = std::get_if<QString>(&v)) {
                const QByteArray u = s->toUtf8();
                sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray &b = std::get<Blob>(v).bytes;
                sqlite3_bind_blob(m_stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            ++i;
        }
        check(m_h, sqlite3_step(m_stmt), "insert");
        sqlite3_reset(m_stmt);
        ++rows;
    }
    qint64 rows = 0;

private:
    sqlite3 *m_h;
    sqlite3_stmt *m_stmt = nullptr;
    int m_width = 0;
};

// Ids of the fixed catalogue rows.
enum Destino : qint64 { UE = 1, CHI = 2, CHN = 3, RUS = 4, LIS = 5, MI = 6, EUA = 7, HIL = 8 };
enum Produto : qint64 { TRASEIRO = 1, DIANTEIRO = 2, PONTA = 3, TRASEIRO_ESPECIAL = 4, QUARTO_SEM_TIPO = 5 };

struct Company {
    qint64 code;
    QString sif;
    qint64 slaughterLine;
    qint64 mainLine;        // deboning line of the quartered carcasses
    qint64 otherLine;       // second deboning line (family without quarter type)
    std::vector<qint64> addresses;      // chilling chambers
    std::vector<qint64> sequestration;  // addresses in chambers of type "S"
    qint64 looseAddress;                // an address without chamber
};

struct OpInfo {
    qint64 id;
    qint64 company;
    qint64 line;
    qint64 family;
    int quarterType;   // 0: family without type
    QDate day;         // deboning day
    QDate slaughterDay;
    std::vector<qint64> orders;
    double weightIn = 0;
    bool withOutputs = true;
};

class Generator {
public:
    Generator(sqlite3 *h, const DemoScale &scale)
        : h(h), scale(scale), rng{scale.seed}, markets{scale.seed ^ 0x6D61726B657473ULL} {}

    void run(const std::function<void(const QString &)> &progress)
    {
        catalogue();
        const QDate first = scale.lastDay.addDays(-(scale.days - 1));
        for (int d = 0; d < scale.days; ++d) {
            const QDate day = first.addDays(d);
            const bool last = d == scale.days - 1;
            for (const Company &c : companies) {
                const int n = c.code == 1 ? scale.carcassesPerDay : std::max(2, scale.carcassesPerDay / 4);
                slaughterDay(c, day, last, n, d);
            }
            lotWeighed(companies[0], day, last);
            receivedQuarters(companies[0], day, last, d);
            if (progress)
                progress(QStringLiteral("Dia %1 gerado (%2 de %3), %4 pesagens de desossa.")
                             .arg(day.toString(QStringLiteral("dd/MM/yyyy")))
                             .arg(d + 1)
                             .arg(scale.days)
                             .arg(pd.rows));
        }
        outputs();
        // An OP planned for the next day: no weighing and no output yet.
        const QDate next = scale.lastDay.addDays(1);
        OpInfo &planned = op(companies[0], next, 1, next);
        planned.withOutputs = false;
        items(planned, 2);
    }

    qint64 weighings() const { return pd.rows; }

private:
    sqlite3 *h;
    DemoScale scale;
    Rng rng;
    // Its own stream, so that the quarters sold to many markets change nothing
    // else of a database made with the same seed.
    Rng markets;
    std::vector<Company> companies;
    std::map<std::tuple<qint64, qint64, qint64>, OpInfo> ops;  // (company, day, quarter type)
    qint64 nextRecord = 1, nextLot = 1, nextQuartering = 1, nextWeighing = 1, nextOp = 5001, nextOrder = 1,
           nextItem = 1, nextCarcassWeighing = 1, nextSlaughterLot = 1, nextDia = 1, nextOpening = 1,
           nextOpeningItem = 1, nextReceipt = 1, nextReceiptItem = 1, nextTraced = 1;
    std::vector<qint64> salesOrders;
    std::map<qint64, qint64> itemProducts;

    Table empresa{h, "VELTO_FIS__EMPRESA", {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "NOME_FANTASIA", "CNPJ", "SIF", "CIDADE", "UF", "LOGOTIPO"}};
    Table pais{h, "VELTO_FIS__PAIS", {"ID_PAIS", "SIGLA", "DESCRICAO"}};
    Table pecParametros{h, "VELTO_PEC__PARAMETROS", {"CODIGO_EMPRESA", "UTILIZA_DESCLASSIFICACAO_BANDA", "DATA_EMISSAO_RELATORIO"}};
    Table pcpParametros{h, "VELTO_PCP__PARAMETROS", {"CODIGO_EMPRESA", "PREFIXO_RASTREABILIDADE", "SEPARADOR_RASTREABILIDADE"}};
    Table destino{h, "VELTO_PEC__DESTINO_ABATE", {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO", "CLASSIFICACAO_RASTREABILIDADE", "CLASSIFICADO_ABATE", "TIPO_DESTINO", "MERCADO_INTERNO", "PRIORIDADE", "ATIVO"}};
    Table camara{h, "VELTO_MAT__CAMARA", {"ID_CAMARA", "CODIGO_EMPRESA", "NUMERO_CAMARA", "DESCRICAO", "TIPO_CAMARA"}};
    Table endereco{h, "VELTO_MAT__ENDERECO_ALMOXARIFADO", {"ID_ENDERECO_ALMOXARIFADO", "ID_CAMARA", "DESCRICAO"}};
    Table material{h, "VELTO_MAT__MATERIAL", {"CODIGO_MATERIAL", "DESCRICAO"}};
    Table familia{h, "VELTO_PCP__FAMILIA", {"ID_FAMILIA", "CODIGO_FAMILIA", "DESCRICAO", "REFERENCIA_RASTREABILIDADE", "ATIVO"}};
    Table grupo{h, "VELTO_PCP__GRUPO", {"ID_GRUPO", "ID_FAMILIA", "DESCRICAO"}};
    Table familiaMp{h, "VELTO_PCP__FAMILIA_MATERIA_PRIMA", {"ID_FAMILIA_MATERIA_PRIMA", "CODIGO_MATERIAL", "ID_FAMILIA"}};
    Table grupoMp{h, "VELTO_PCP__GRUPO_MATERIA_PRIMA", {"ID_GRUPO_MATERIA_PRIMA", "SEQUENCIAL_PRODUTO", "ID_GRUPO"}};
    Table conservacao{h, "VELTO_VEN__TIPO_CONSERVACAO", {"ID_TIPO_CONSERVACAO", "DESCRICAO"}};
    Table produto{h, "VELTO_VEN__PRODUTO", {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "TIPO_PECA", "ID_GRUPO", "ID_TIPO_CONSERVACAO", "CODIGO_MATERIAL", "ATIVO"}};
    Table linha{h, "VELTO_PCP__LINHA_PRODUCAO", {"ID_LINHA_PRODUCAO", "CODIGO_EMPRESA", "DESCRICAO", "ATIVA", "TIPO_PROCESSO", "SIF", "LOCAL_PRODUCAO"}};
    Table procedencia{h, "VELTO_PCP__PROCEDENCIA", {"ID_PROCEDENCIA", "DESCRICAO"}};
    Table entidade{h, "VELTO_VEN__ENTIDADE", {"ID_ENTIDADE", "NOME", "CIDADE", "UF"}};
    Table ordemVenda{h, "VELTO_VEN__ORDEM_VENDA", {"ID_ORDEM_VENDA", "CODIGO_EMPRESA", "ID_ENTIDADE", "ID_DESTINO_ABATE", "PAIS_DESTINO", "DATA_EMISSAO"}};
    Table dia{h, "VELTO_PEC__DIA", {"ID_DIA", "NUMERO_DIA"}};
    Table loteAbate{h, "VELTO_PEC__LOTE_ABATE", {"ID_LOTE_ABATE", "CODIGO_EMPRESA", "SEQUENCIA", "DATA_ABATE", "ID_DESTINO_ABATE", "ID_ENTIDADE", "QUANTIDADE_ANIMAIS"}};
    Table carcaca{h, "VELTO_PEC__CARCACA_PESAGEM", {"ID_CARCACA_PESAGEM", "DATA_PESAGEM", "PESO_A", "PESO_B"}};
    Table registro{h, "VELTO_PEC__REGISTRO_ABATE", {"ID_REGISTRO_ABATE", "CODIGO_EMPRESA", "DATA_ABATE", "SEQUENCIA_ABATE", "ID_LOTE_ABATE", "ID_DIA", "ID_CARCACA_PESAGEM", "NUMERO_BRINCO", "ID_ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO_B", "PROCEDENCIA_FINAL", "PROCEDENCIA_FINAL_B", "CLASSIFICACAO_CHILE_A", "CLASSIFICACAO_CHILE_B"}};
    Table registroDestino{h, "VELTO_PEC__REGISTRO_ABATE_DESTINO", {"ID_REGISTRO_ABATE", "BANDA", "ID_DESTINO_ABATE"}};
    Table abertura{h, "VELTO_PEC__HISTORICO_ABERTURA_CAMARA", {"ID_HISTORICO_ABERTURA_CAMARA", "ID_CAMARA", "DATA_ABERTURA", "MATURACAO"}};
    Table aberturaItem{h, "VELTO_PEC__HISTORICO_ABERTURA_CAMARA_ITEM", {"ID_HIST_ABERTURA_CAMARA_ITEM", "ID_HISTORICO_ABERTURA_CAMARA", "ID_REGISTRO_ABATE", "BANDA"}};
    Table tabelaPcp{h, "VELTO_PCP__TABELA_PCP", {"ID_TABELA_PCP", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", "ID_FAMILIA", "DESCRICAO", "ORIGEM", "DATA_ABERTURA", "DATA_PROGRAMACAO"}};
    Table ordemProducao{h, "VELTO_PCP__ORDEM_PRODUCAO", {"ID_ORDEM_PRODUCAO", "ID_TABELA_PCP", "ID_PROCEDENCIA", "DATA", "SIF", "NUMERO_CERTIFICADO"}};
    Table itemPcp{h, "VELTO_PCP__ITEM_TABELA_PCP", {"ID_ITEM_TABELA_PCP", "ID_TABELA_PCP", "CODIGO_EMPRESA", "SEQUENCIAL_PRODUTO", "ID_ORDEM_VENDA", "QUANTIDADE", "DATA_ABATE", "DATA_PRODUCAO", "RASTREABILIDADE"}};
    Table lote{h, "VELTO_PCP__LOTE_ENTRADA", {"ID_LOTE_ENTRADA", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", "ID_TABELA_PCP", "ID_ITEM_TABELA_PCP", "SEQUENCIAL_PRODUTO", "ID_ENDERECO_ALMOXARIFADO", "PROCEDENCIA", "ID_ITEM_RECEPCAO_PRODUTO", "ID_ITEM_LOTE_DEVOLUCAO", "ESPECIE_MOVIMENTO", "CODIGO_SIF", "QUANTIDADE", "PESO", "DATA_ABATE", "DATA_PRODUCAO"}};
    Table quarteio{h, "VELTO_PCP__QUARTEIO", {"ID_QUARTEIO", "ID_REGISTRO_ABATE", "ID_LOTE_ENTRADA", "BANDA", "FORMA_PESAGEM", "ID_ENDERECO_ALMOXARIFADO", "PESO", "DATA_QUARTEIO"}};
    Table pd{h, "VELTO_PEC__PESAGEM_DESOSSA", {"ID_PESAGEM_DESOSSA", "CODIGO_EMPRESA", "ID_ORDEM_PRODUCAO", "ID_REGISTRO_ABATE", "ID_LOTE_ENTRADA", "SEQUENCIAL_PRODUTO", "BANDA", "ID_ENDERECO_ALMOXARIFADO", "PESO", "DATA_MOVIMENTO"}};
    Table recepcao{h, "VELTO_VEN__RECEPCAO_PRODUTO", {"ID_RECEPCAO_PRODUTO", "CODIGO_EMPRESA", "ID_ENTIDADE", "ID_DESTINO_ABATE", "NOTA_FISCAL", "DATA_RECEPCAO"}};
    Table itemRecepcao{h, "VELTO_VEN__ITEM_RECEPCAO_PRODUTO", {"ID_ITEM_RECEPCAO_PRODUTO", "ID_RECEPCAO_PRODUTO", "ID_RECEPCAO_ITEM_RASTREADO", "SEQUENCIAL_PRODUTO", "SIF", "QUANTIDADE", "PESO"}};
    Table rastreado{h, "VELTO_PCP__RECEPCAO_ITEM_RASTREADO", {"ID_RECEPCAO_ITEM_RASTREADO", "ID_RECEPCAO_PRODUTO", "SIF", "SEQUENCIA_ABATE", "SEQUENCIA_LOTE_TRANSFERENCIA", "DIA", "DATA_ABATE", "MATURACAO_SANITARIA"}};

    void catalogue()
    {
        empresa.add({qint64(1), QString("Frigorífico Vale do Araguaia Ltda"), QString("Vale do Araguaia"), QString("12.345.678/0001-90"),
                     QString("4507"), QString("Barra do Garças"), QString("MT"), Blob{demoLogoBitmap()}});
        empresa.add({qint64(2), QString("Frigorífico Serra Azul S.A."), QString("Serra Azul"), QString("98.765.432/0001-10"),
                     QString("2280"), QString("Araguaína"), QString("TO"), null});
        const char *countries[][2] = {{"BRA", "BRASIL"}, {"CHL", "CHILE"}, {"CHN", "CHINA"}, {"RUS", "RÚSSIA"},
                                      {"ITA", "ITÁLIA"}, {"SAU", "ARÁBIA SAUDITA"}, {"HKG", "HONG KONG"}};
        for (int i = 0; i < 7; ++i) pais.add({qint64(i + 1), QString(countries[i][0]), QString::fromUtf8(countries[i][1])});
        pecParametros.add({qint64(1), qint64(1), qint64(1)});  // side downgrading in use, issue date printed
        pecParametros.add({qint64(2), qint64(0), qint64(0)});
        pcpParametros.add({qint64(1), QString("BR"), QString("-")});
        struct D {
            qint64 id;
            const char *sigla, *descricao, *classificacao;
            qint64 classificado;
            const char *tipo;
            qint64 interno, prioridade, ativo;
        } destinos[] = {
            {UE, "UE", "União Europeia", "UE", 1, "D", 0, 1, 1},
            {CHI, "CHI", "Chile", "CL", 1, "D", 0, 2, 1},
            {CHN, "CHN", "China", "CN", 1, "D", 0, 3, 1},
            {RUS, "RUS", "Rússia", "RU", 1, "D", 0, 4, 1},
            {LIS, "LIS", "Lista Geral", "LG", 0, "D", 0, 5, 1},
            {MI, "MI", "Mercado Interno", "MI", 0, "P", 1, 9, 1},
            {EUA, "EUA", "Estados Unidos", "US", 1, "D", 0, 6, 0},
            {HIL, "HIL", "Cota Hilton", "HI", 1, "D", 0, 7, 0},
        };
        for (const D &d : destinos)
            destino.add({d.id, QString(d.sigla), QString::fromUtf8(d.descricao), QString(d.classificacao), d.classificado,
                         QString(d.tipo), d.interno, d.prioridade, d.ativo});

        struct C {
            qint64 id, empresa, numero;
            const char *descricao, *tipo;
        } camaras[] = {{1, 1, 1, "Resfriamento de Carcaças 01", "R"}, {2, 1, 2, "Resfriamento de Carcaças 02", "R"},
                       {3, 1, 5, "Sequestro", "S"},                     {4, 2, 1, "Resfriamento Serra Azul", "R"},
                       {5, 2, 9, "Sequestro Serra Azul", "S"}};
        qint64 address = 1;
        Company c1{1, "4507", 1, 2, 3, {}, {}, 0};
        Company c2{2, "2280", 5, 6, 6, {}, {}, 0};
        for (const C &c : camaras) {
            camara.add({c.id, c.empresa, c.numero, QString::fromUtf8(c.descricao), QString(c.tipo)});
            for (int t = 1; t <= 3; ++t) {
                endereco.add({address, c.id, QStringLiteral("Câmara %1 - Trilho %2").arg(c.numero).arg(t)});
                Company &owner = c.empresa == 1 ? c1 : c2;
                (QLatin1String(c.tipo) == QLatin1String("S") ? owner.sequestration : owner.addresses).push_back(address);
                ++address;
            }
        }
        endereco.add({address, null, QString("Expedição - sem câmara")});
        c1.looseAddress = c2.looseAddress = address;
        companies = {c1, c2};

        material.add({qint64(1), QString("Traseiro bovino")});
        material.add({qint64(2), QString("Dianteiro bovino")});
        material.add({qint64(3), QString("Ponta de agulha bovina")});
        material.add({qint64(4), QString("Cortes bovinos desossados")});
        struct F {
            qint64 id, codigo;
            const char *descricao;
            qint64 ref;  // 0: none
        } familias[] = {{1, 101, "TRASEIRO BOI", 1},       {2, 102, "PONTA DE AGULHA BOI", 2},
                        {3, 103, "DIANTEIRO BOI", 3},      {4, 104, "QUARTOS PARA CHARQUE", 0},
                        {10, 201, "CORTES DO TRASEIRO", 1}, {11, 202, "CORTES DA PONTA DE AGULHA", 2},
                        {12, 203, "CORTES DO DIANTEIRO", 3}};
        for (const F &f : familias) {
            familia.add({f.id, f.codigo, QString::fromUtf8(f.descricao), opt(f.ref, f.ref != 0), qint64(1)});
            grupo.add({f.id, f.id, QStringLiteral("GRUPO ") + QString::fromUtf8(f.descricao)});
        }
        familiaMp.add({qint64(1), qint64(1), qint64(1)});
        familiaMp.add({qint64(2), qint64(2), qint64(3)});
        familiaMp.add({qint64(3), qint64(3), qint64(2)});
        conservacao.add({qint64(1), QString("RESFRIADO")});
        conservacao.add({qint64(2), QString("CONGELADO")});
        conservacao.add({qint64(3), null});
        struct P {
            qint64 seq, codigo;
            const char *descricao;
            qint64 tipo;  // -1: none
            qint64 grupo, conservacao, material;
        } produtos[] = {
            {TRASEIRO, 1001, "TRASEIRO BOVINO COM OSSO", 1, 1, 1, 1},
            {DIANTEIRO, 1002, "DIANTEIRO BOVINO COM OSSO", 3, 3, 1, 2},
            {PONTA, 1003, "PONTA DE AGULHA BOVINA", 2, 2, 1, 3},
            {TRASEIRO_ESPECIAL, 1004, "TRASEIRO ESPECIAL (PISTOLA)", 4, 1, 1, 1},
            {QUARTO_SEM_TIPO, 1005, "QUARTO BOVINO RECEBIDO", -1, 1, 1, 1},
            {21, 2001, "PICANHA", 1, 10, 1, 4},       {22, 2002, "ALCATRA", 1, 10, 1, 4},
            {23, 2003, "CONTRAFILÉ", 1, 10, 2, 4},    {24, 2004, "COXÃO MOLE", 1, 10, 3, 4},
            {25, 2101, "COSTELA", 2, 11, 2, 4},       {26, 2102, "FRALDINHA", 2, 11, 1, 4},
            {27, 2201, "ACÉM", 3, 12, 2, 4},          {28, 2202, "PALETA", 3, 12, 1, 4},
            {29, 2203, "PEITO", 3, 12, 3, 4},
        };
        for (const P &p : produtos) {
            produto.add({p.seq, p.codigo, QString::fromUtf8(p.descricao), opt(p.tipo, p.tipo >= 0), p.grupo, p.conservacao,
                         p.material, qint64(1)});
            if (p.seq <= PONTA) grupoMp.add({p.seq, p.seq, p.grupo});
        }
        struct L {
            qint64 id, empresa;
            const char *descricao;
            qint64 ativa;
            const char *tipo, *sif, *local;
        } linhas[] = {
            {1, 1, "ABATE BOVINOS", 1, "M", "4507", "Barra do Garças - MT"},
            {2, 1, "DESOSSA 1", 1, "D", "4507", "Barra do Garças - MT"},
            {3, 1, "DESOSSA 2 - CHARQUE", 1, "D", nullptr, nullptr},
            {4, 1, "DESOSSA ANTIGA", 0, "D", "4507", nullptr},
            {5, 2, "ABATE SERRA AZUL", 1, "M", "2280", nullptr},
            {6, 2, "DESOSSA SERRA AZUL", 1, "D", nullptr, "Araguaína - TO"},
        };
        for (const L &l : linhas)
            linha.add({l.id, l.empresa, QString::fromUtf8(l.descricao), l.ativa, QString(l.tipo),
                       l.sif ? Val(QString(l.sif)) : null, l.local ? Val(QString::fromUtf8(l.local)) : null});
        procedencia.add({qint64(1), QString("PRÓPRIA")});
        procedencia.add({qint64(2), QString("TERCEIROS")});
        const char *entidades[][3] = {{"Fazenda Santa Rita", "Nova Xavantina", "MT"},
                                      {"Fazenda Boa Esperança", "Água Boa", "MT"},
                                      {"Agropecuária Rio Verde", "Araguaína", "TO"},
                                      {"Frigorífico Parceiro Ltda", "Goiânia", "GO"},
                                      {"Importadora Europa Carnes", "Milão", "EX"}};
        for (int i = 0; i < 5; ++i)
            entidade.add({qint64(i + 1), QString::fromUtf8(entidades[i][0]), QString::fromUtf8(entidades[i][1]),
                          QString(entidades[i][2])});
        // Sales orders: export markets with their countries, and the domestic market
        // with and without a destination.
        const qint64 orders[][2] = {{UE, 5}, {CHI, 2}, {CHN, 3}, {CHN, 7}, {RUS, 4}, {MI, 1}, {0, 0}};
        for (const auto &o : orders) {
            const qint64 id = qint64(salesOrders.size() + 1);
            ordemVenda.add({id, qint64(1), qint64(5), opt(o[0], o[0] != 0), opt(o[1], o[1] != 0),
                            dayNumber(scale.lastDay.addDays(-30))});
            salesOrders.push_back(id);
        }
    }

    OpInfo &op(const Company &c, const QDate &day, int quarterType, const QDate &slaughterDay)
    {
        // A part of company 1's hindquarters goes to the second line, whose family has no quarter type.
        const auto key = std::make_tuple(c.code, qint64(kEpoch.daysTo(day)), qint64(quarterType));
        auto it = ops.find(key);
        if (it != ops.end()) return it->second;
        OpInfo info;
        info.id = nextOp++;
        info.company = c.code;
        info.quarterType = quarterType;
        info.day = day;
        info.slaughterDay = slaughterDay;
        info.line = quarterType == 0 ? c.otherLine : c.mainLine;
        info.family = quarterType == 0 ? 4 : quarterType == 1 ? 1 : quarterType == 2 ? 2 : 3;
        static const char *names[] = {"CHARQUE", "TRASEIRO", "PONTA DE AGULHA", "DIANTEIRO"};
        tabelaPcp.add({info.id, c.code, info.line, info.family,
                       QStringLiteral("DESOSSA %1 %2").arg(QLatin1String(names[quarterType]), day.toString("dd/MM")),
                       QString("P"), dayNumber(day.addDays(-1), 17 * 3600), dayNumber(day)});
        for (int k = 0; k < 2; ++k) {
            const qint64 order = nextOrder++;
            ordemProducao.add({order, info.id, qint64(k == 0 ? 1 : 2), dayNumber(day), QString(c.sif),
                               QStringLiteral("CSN %1/%2").arg(10000 + order).arg(day.year())});
            info.orders.push_back(order);
        }
        return ops.emplace(key, info).first->second;
    }

    qint64 quarterProduct(int type) { return type == 1 ? TRASEIRO : type == 2 ? PONTA : DIANTEIRO; }

    void slaughterDay(const Company &c, const QDate &day, bool last, int n, int dayIndex)
    {
        const QDate deboning = last ? day : day.addDays(1);
        int clock = last ? 15 * 3600 : 7 * 3600;  // deboning time of day, seconds
        const qint64 opening = nextOpening++;
        abertura.add({opening, qint64(c.code == 1 ? 1 : 4), dayNumber(day, 5 * 3600), qint64(dayIndex % 2)});
        qint64 slaughterLot = 0;
        qint64 lotDestination = UE;
        int lotSequence = 0;
        for (int i = 0; i < n; ++i) {
            if (i % 20 == 0) {
                slaughterLot = nextSlaughterLot++;
                lotDestination = rng.pick(std::vector<qint64>{UE, UE, UE, CHN, CHN, CHI, CHI, LIS, RUS, MI});
                loteAbate.add({slaughterLot, c.code, qint64(++lotSequence), dayNumber(day), lotDestination,
                               qint64(rng.between(1, 3)), qint64(std::min(20, n - i))});
            }
            const qint64 record = nextRecord++;
            const int sequence = i + 1;
            const double slaughterTime = dayNumber(day, 6 * 3600 + i * 45);
            qint64 diaId = 0;
            if (rng.chance(0.8)) {
                diaId = nextDia++;
                dia.add({diaId, QStringLiteral("105%1").arg(quint64(rng.next() % 1000000000000ULL), 12, 10, QLatin1Char('0'))});
            }
            qint64 carcass = 0;
            if (rng.chance(0.96)) {
                carcass = nextCarcassWeighing++;
                carcaca.add({carcass, slaughterTime, kilos(rng.real(115, 160)), kilos(rng.real(115, 160))});
            }
            // storage: mostly chilling chambers, some in sequestration, a few unknown
            auto address = [&]() -> qint64 {
                const double r = rng.real(0, 1);
                if (r < 0.10) return rng.pick(c.sequestration);
                if (r < 0.13) return c.looseAddress;
                return rng.pick(c.addresses);
            };
            const bool knownAddress = rng.chance(0.95);
            const qint64 addressA = knownAddress ? address() : 0;
            const qint64 addressB = knownAddress && rng.chance(0.9) ? address() : 0;
            // final destination per side; side B is sometimes downgraded
            qint64 finalA = 0, finalB = 0;
            const double r = rng.real(0, 1);
            if (r < 0.65) finalA = lotDestination;
            else if (r < 0.75) finalA = rng.chance(0.5) ? LIS : MI;
            if (finalA) finalB = rng.chance(0.15) ? MI : finalA;
            const qint64 effectiveA = finalA ? finalA : lotDestination;
            const qint64 effectiveB = finalB ? finalB : lotDestination;
            QString chileA, chileB;
            if (effectiveA == CHI || effectiveB == CHI) {
                chileB = rng.chance(0.5) ? QStringLiteral("V") : QStringLiteral("A");
                if (rng.chance(0.75)) chileA = chileB;  // the others: Chile only on side B
            }
            registro.add({record, c.code, dayNumber(day), qint64(sequence), slaughterLot, opt(diaId, diaId != 0),
                          opt(carcass, carcass != 0),
                          rng.chance(0.9) ? Val(QString::number(3000000 + rng.between(0, 999999))) : null,
                          opt(addressA, addressA != 0), opt(addressB, addressB != 0), opt(finalA, finalA != 0),
                          opt(finalB, finalB != 0), chileA.isEmpty() ? null : Val(chileA),
                          chileB.isEmpty() ? null : Val(chileB)});
            // About one carcass in ten goes to four to eight markets, so that
            // "Conforme Para" wraps and its rows grow taller.
            int wanted = 0;
            std::vector<qint64> exports{UE, CHI, CHN, RUS, EUA, HIL};
            if (markets.chance(0.1)) {
                // half of them to every market there is: the longest text, which wraps
                wanted = markets.chance(0.5) ? 8 : markets.between(4, 7);
                for (size_t i = exports.size(); i > 1; --i) // shuffled by the markets' own stream
                    std::swap(exports[i - 1], exports[size_t(markets.between(0, int(i) - 1))]);
            }
            for (int side = 0; side < 2; ++side) {
                const qint64 main = side == 0 ? effectiveA : effectiveB;
                const QString band = side == 0 ? QStringLiteral("A") : QStringLiteral("B");
                registroDestino.add({record, band, main});
                if (main == LIS || main == MI) {
                    // a side downgraded to the general list or the home market stays there
                    if (main != MI) registroDestino.add({record, band, qint64(MI)});
                    continue;
                }
                registroDestino.add({record, band, qint64(LIS)});
                registroDestino.add({record, band, qint64(MI)});
                int count = 3;
                for (size_t i = 0; i < exports.size() && count < wanted; ++i)
                    if (exports[i] != main) {
                        registroDestino.add({record, band, exports[i]});
                        ++count;
                    }
            }
            if (rng.chance(0.3))
                aberturaItem.add({nextOpeningItem++, opening, record, rng.chance(0.5) ? Val(qint64(1)) : null});

            const bool quartered = rng.chance(0.85);
            for (int side = 1; side <= 2; ++side) {
                const qint64 sideAddress = side == 1 ? addressA : addressB;
                for (int type : {1, 3, 2}) {
                    const double weight = kilos(type == 1 ? rng.real(85, 110) : type == 3 ? rng.real(70, 90) : rng.real(22, 32));
                    const qint64 lot = nextLot++;
                    const qint64 lotAddress = sideAddress ? sideAddress : address();
                    const bool lotQualification = rng.chance(0.08);
                    lote.add({lot, c.code, null, null, null, quarterProduct(type), lotAddress,
                              lotQualification ? Val(qint64(LIS)) : null, null, null, QString("ENT"), QString(c.sif), 1.0, weight,
                              dayNumber(day), dayNumber(day)});
                    if (quartered)
                        quarteio.add({nextQuartering++, record, lot, qint64(side), QString("U"), lotAddress, weight,
                                      slaughterTime + 0.01});
                    const int opType = type == 1 && c.code == 1 && rng.chance(0.3) ? 0 : type;
                    OpInfo &info = op(c, deboning, opType, day);
                    info.weightIn += weight;
                    clock += rng.between(4, 9);
                    pd.add({nextWeighing++, c.code, info.orders[size_t(rng.between(0, 1))], record, lot,
                            quarterProduct(type), qint64(side), quartered ? null : Val(lotAddress), weight,
                            dayNumber(deboning, std::min(clock, 86399))});
                }
            }
        }
    }

    // Pieces weighed by lot: one stock lot, several quartering rows weighed as "P",
    // weighings without slaughter record.
    void lotWeighed(const Company &c, const QDate &day, bool last)
    {
        const QDate deboning = last ? day : day.addDays(1);
        const qint64 firstRecord = nextRecord - 1;
        for (int k = 0; k < 2; ++k) {
            const qint64 lot = nextLot++;
            const int type = k == 0 ? 3 : 2;
            const qint64 lotAddress = rng.pick(c.addresses);
            const int pieces = rng.between(3, 5);
            double total = 0;
            for (int p = 0; p < pieces; ++p) {
                const double w = kilos(type == 3 ? rng.real(70, 90) : rng.real(22, 32));
                total += w;
                const qint64 record = std::max<qint64>(1, firstRecord - rng.between(0, 10));
                quarteio.add({nextQuartering++, record, lot, qint64(p % 2 + 1), QString("P"), lotAddress, w,
                              dayNumber(day, 13 * 3600)});
            }
            lote.add({lot, c.code, null, null, null, quarterProduct(type), lotAddress, null, null, null, QString("ENT"), QString(c.sif),
                      double(pieces), total, dayNumber(day), dayNumber(day)});
            OpInfo &info = op(c, deboning, type, day);
            for (int w = 0; w < 2; ++w) {
                info.weightIn += total / 2;
                pd.add({nextWeighing++, c.code, info.orders[0], null, lot, quarterProduct(type), null, null, kilos(total / 2),
                        dayNumber(deboning, 16 * 3600 + k * 600 + w * 60)});
            }
        }
    }

    // Traced quarters bought from another plant and weighed into deboning.
    void receivedQuarters(const Company &c, const QDate &day, bool last, int dayIndex)
    {
        const QDate deboning = last ? day : day.addDays(1);
        const qint64 receipt = nextReceipt++;
        recepcao.add({receipt, c.code, qint64(4), qint64(dayIndex % 2 ? CHN : UE), QStringLiteral("NF %1").arg(50000 + receipt),
                      dayNumber(day, 10 * 3600)});
        const qint64 products[] = {TRASEIRO_ESPECIAL, QUARTO_SEM_TIPO, PONTA, DIANTEIRO, TRASEIRO};
        int seq = 0;
        for (qint64 product : products) {
            const qint64 traced = nextTraced++;
            const qint64 item = nextReceiptItem++;
            const double weight = kilos(rng.real(60, 100));
            rastreado.add({traced, receipt, QString("3310"), qint64(++seq), qint64(dayIndex + 1),
                           QStringLiteral("105%1").arg(quint64(rng.next() % 1000000000000ULL), 12, 10, QLatin1Char('0')),
                           dayNumber(day.addDays(-1)), qint64(seq % 2)});
            itemRecepcao.add({item, receipt, traced, product, seq == 3 ? null : Val(QString("3310")), 1.0, weight});
            const qint64 lot = nextLot++;
            const qint64 lotAddress = seq == 4 ? rng.pick(c.sequestration) : rng.pick(c.addresses);
            lote.add({lot, c.code, null, null, null, product, lotAddress, null, item, null, QString("ENT"), QString("3310"), 1.0, weight,
                      dayNumber(day.addDays(-1)), dayNumber(day)});
            const int quarterings = product == PONTA ? 2 : 1;  // a lot quartered twice gives two rows
            for (int q = 0; q < quarterings; ++q)
                quarteio.add({nextQuartering++, null, lot, qint64(q + 1), QString("U"), lotAddress, kilos(weight / quarterings),
                              dayNumber(day, 11 * 3600)});
            const int type = product == PONTA ? 2 : product == DIANTEIRO ? 3 : 1;
            OpInfo &info = op(c, deboning, type, day);
            info.weightIn += weight;
            pd.add({nextWeighing++, c.code, info.orders[1], null, lot, product, null, null, weight,
                    dayNumber(deboning, 17 * 3600 + seq * 120)});
        }
    }

    std::vector<qint64> items(const OpInfo &info, int count)
    {
        static const std::map<int, std::vector<qint64>> byType = {
            {0, {27, 28}}, {1, {21, 22, 23, 24}}, {2, {25, 26}}, {3, {27, 28, 29}}};
        const auto &products = byType.at(info.quarterType);
        std::vector<qint64> ids;
        for (int k = 0; k < count; ++k) {
            const qint64 item = nextItem++;
            const qint64 product = products[size_t(k) % products.size()];
            const qint64 order = salesOrders[size_t(rng.between(0, int(salesOrders.size()) - 1))];
            const Company &c = companies[size_t(info.company - 1)];
            const bool stored = rng.chance(0.5);
            itemPcp.add({item, info.id, info.company, product, order, kilos(rng.real(100, 900)), dayNumber(info.slaughterDay),
                         dayNumber(info.day),
                         stored ? Val(c.sif + info.slaughterDay.toString(QStringLiteral("ddMMyy"))) : null});
            ids.push_back(item);
            itemProducts[item] = product;
        }
        return ids;
    }

    // Output boxes of each OP; the plate OPs of every other day have none yet.
    void outputs()
    {
        for (auto &[key, info] : ops) {
            const int dayIndex = int(std::get<1>(key) % 2);
            info.withOutputs = !(info.quarterType == 2 && dayIndex == 1);
            const std::vector<qint64> opItems = items(info, info.quarterType == 1 ? 4 : 2);
            if (!info.withOutputs) continue;
            const double total = info.weightIn * 0.72;
            const int boxes = std::clamp(int(total / 25.0), 1, 40 * int(opItems.size()));
            for (int b = 0; b < boxes; ++b) {
                const qint64 item = opItems[size_t(b) % opItems.size()];
                const bool returned = b == 3 && rng.chance(0.5);
                lote.add({nextLot++, info.company, info.line, info.id, item, itemProducts.at(item), null, null, null,
                          returned ? Val(qint64(1)) : null, QString(returned ? "DEV" : "PRO"), QString(companies[size_t(info.company - 1)].sif),
                          double(rng.between(2, 12)) + (rng.chance(0.1) ? 0.5 : 0.0), kilos(total / boxes * rng.real(0.9, 1.1)),
                          dayNumber(info.slaughterDay), dayNumber(info.day)});
            }
        }
    }

};

} // namespace

QByteArray demoLogoBitmap()
{
    const int w = 240, hgt = 80;
    const int rowBytes = (w * 3 + 3) & ~3;
    QByteArray bmp;
    auto u16 = [&](quint16 v) { bmp.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) bmp.append(char((v >> (8 * i)) & 0xff)); };
    bmp.append("BM");
    u32(quint32(54 + rowBytes * hgt));
    u32(0);
    u32(54);
    u32(40);
    u32(w);
    u32(hgt);
    u16(1);
    u16(24);
    u32(0);
    u32(quint32(rowBytes * hgt));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = hgt - 1; y >= 0; --y) {  // bottom-up rows
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            int r = 140, g = 20, b = 30;                                    // dark red field
            if (x < 4 || x >= w - 4 || y < 4 || y >= hgt - 4) r = 212, g = 175, b = 55;  // gold border
            const int dx = x - 40, dy = y - 40;
            if (dx * dx + dy * dy < 26 * 26) r = g = b = 245;               // white disc
            if (dx * dx + dy * dy < 16 * 16) r = 20, g = 90, b = 40;        // green centre
            if (x > 80 && x < w - 16 && (y == 30 || y == 31 || y == 50 || y == 51)) r = g = b = 245;  // stripes
            row[x * 3] = char(b);
            row[x * 3 + 1] = char(g);
            row[x * 3 + 2] = char(r);
        }
        bmp.append(row);
    }
    return bmp;
}

DemoSummary generateDemoDatabase(const QString &path, const QString &configPath, const DemoScale &scale,
                                 const std::function<void(const QString &)> &progress)
{
    if (scale.days < 1 || scale.carcassesPerDay < 1)
        throw Error("Escala inválida: informe ao menos um dia e uma carcaça por dia.");
    createDatabase(path, configPath);
    sqlite3 *h = nullptr;
    DemoSummary summary;
    try {
        check(h, sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr), "open");
        exec(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000;");
        // Indexes are built once, after the rows.
        QStringList indexes;
        {
            sqlite3_stmt *st = nullptr;
            check(h, sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1,
                                        &st, nullptr),
                  "index list");
            while (sqlite3_step(st) == SQLITE_ROW)
                indexes << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
        for (const QString &i : indexes) exec(h, QStringLiteral("DROP INDEX %1").arg(i));
        exec(h, "BEGIN");
        {
            Generator g(h, scale);
            g.run(progress);
            summary.weighings = g.weighings();
        }
        exec(h, "COMMIT");
        if (progress) progress(QStringLiteral("Criando índices..."));
        exec(h, indexStatements());
        exec(h, "ANALYZE");
        sqlite3_close(h);
        h = nullptr;
    } catch (...) {
        if (h) sqlite3_close(h);
        QFile::remove(path);
        throw;
    }
    summary.rowCounts = tableRowCounts(path);
    return summary;
}

QList<QPair<QString, qint64>> tableRowCounts(const QString &path)
{
    sqlite3 *h = nullptr;
    QList<QPair<QString, qint64>> counts;
    if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        throw Error(QStringLiteral("Não foi possível abrir %1").arg(path).toStdString());
    }
    QStringList tables = QStringList(knownTables().begin(), knownTables().end());
    tables.sort();
    for (const QString &t : tables) {
        if (t == QLatin1String("VELTO__CLAUSULA_IN") || t == QLatin1String("VELTO__EMPRESAS_PERMITIDAS")) continue;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t).toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW) {
            QString oracle = t;
            const int sep = oracle.indexOf(QLatin1String("__"));
            if (sep > 0) oracle.replace(sep, 2, u'.');
            counts << qMakePair(oracle, qint64(sqlite3_column_int64(st, 0)));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return counts;
}

} // namespace db
