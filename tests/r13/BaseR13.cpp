/*
 * Builds a temporary SQLite database, fills it with fixture rows and points the module's global
 * connection at it. The constructor creates the schema and opens a named write connection, which
 * insere and executa look up by that name. conecta opens a separate connection to the same file
 * through Global_Library, so the two sides share only the file. insereCenario then writes the rows
 * through insere, with ids that start with the digit of their production line. A failed file open,
 * prepare or exec here throws std::runtime_error.
 */
#include "BaseR13.h"

#include "EmbeddedDatabase.h"
#include "data/Global_Library.h"
#include "data/DonoGlobalLibrary.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

namespace baser13 {

namespace {
// Written to the ini that creates the database, exported by conecta and repeated by
// escreveConfiguracao, so that the three agree on the role's password.
const char *const kSenhaPapel = "R13PAPELTESTE0001";
const char *const kUsuario = "TESTE";
const char *const kSenha = "Teste.R13-1";
} // namespace

// A fixed date, so the rows do not depend on the clock. insereCenario opens the OPs on it and
// places the slaughters one day earlier, on 9 March 2026, except record 52, which falls on the day
// itself.
QDate diaBase() { return QDate(2026, 3, 10); }

// The directory comes first because both the ini and the database file lie inside it.
// QTemporaryDir deletes it when m_dir is destroyed, which happens after the destructor's body has
// closed the connections.
Banco::Banco() : m_dir(std::make_unique<QTemporaryDir>())
{
    const QString ini = m_dir->filePath("r13.ini");
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("ini");
    f.write(QStringLiteral("[papel]\nnome=VELTO_USER\nsenha=%1\n[usuario_teste]\nnome=%2\nsenha=%3\nempresas=1\n")
                .arg(kSenhaPapel, kUsuario, kSenha)
                .toUtf8());
    // Closing flushes the buffered text, so the ini is complete on disk before createDatabase is
    // given its path.
    f.close();
    m_caminho = m_dir->filePath("r13.db");
    db::createDatabase(m_caminho, ini);
    // Qt registers connections by name, and addDatabase replaces an existing one with the same
    // name, so only one Banco may be alive at a time.
    m_conexaoEscrita = QStringLiteral("r13-escrita");
    QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexaoEscrita);
    c.setDatabaseName(m_caminho);
    if (!c.open())
        throw std::runtime_error(c.lastError().text().toStdString());
}

// Releases the module's side first, then the write connection, and leaves the file itself to
// m_dir.
Banco::~Banco()
{
    desconecta();
    {
        // The inner block destroys this handle before removeDatabase, which expects no
        // QSqlDatabase copy of the connection to be left. The false argument keeps the lookup from
        // opening a closed connection.
        QSqlDatabase c = QSqlDatabase::database(m_conexaoEscrita, false);
        c.close();
    }
    QSqlDatabase::removeDatabase(m_conexaoEscrita);
}

QVariant Banco::dia(const QDateTime &valor)
{
    return db::toDayNumber(valor);
}

// Turns the dotted name into SQLite's table name and builds one placeholder per column:
// VELTO_PEC.DIA with two columns becomes INSERT INTO VELTO_PEC__DIA (ID_DIA,NUMERO_DIA) VALUES
// (?,?). Table and column names are pasted into the SQL text, so they must be plain literals,
// while the values are bound. A column left out takes the table's default, or NULL.
void Banco::insere(const char *tabela, std::initializer_list<Coluna> colunas)
{
    QString nome = QString::fromLatin1(tabela);
    nome.replace(QLatin1Char('.'), QStringLiteral("__"));
    QStringList nomes, marcas;
    for (const Coluna &c : colunas) {
        nomes << QString::fromLatin1(c.first);
        marcas << QStringLiteral("?");
    }
    QSqlQuery q(QSqlDatabase::database(m_conexaoEscrita));
    // The table name goes into the error text to show which of the many fixture inserts failed.
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(nome, nomes.join(','), marcas.join(','))))
        throw std::runtime_error((q.lastError().text() + " " + nome).toStdString());
    // Goes through colunas in the same order as the loop that built the names, so position i
    // belongs to the i-th column.
    int i = 0;
    for (const Coluna &c : colunas)
        q.bindValue(i++, c.second);
    if (!q.exec())
        throw std::runtime_error((q.lastError().text() + " " + nome).toStdString());
}

// Binds by position, valores[0] to the first question mark; with the default empty list nothing is
// bound. No transaction is opened here, so SQLite commits the statement on its own and the
// module's connection can see the change in a later query.
void Banco::executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(QSqlDatabase::database(m_conexaoEscrita));
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, valores[i]);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// The environment variables are set before CriaGlobalLibrary, so they are already in place when
// the library is created and when the connection opens.
void Banco::conecta()
{
    qputenv("DESOSSA_DB_DRIVER", "sqlite");
    qputenv("DESOSSA_ROLE_PASSWORD", kSenhaPapel);
    CriaGlobalLibrary();
    // A reference, so the settings below reach the library's own connection and not a copy.
    data::Connection &c = Global_Library->DBXConnection;
    c.setDriverName(QStringLiteral("QSQLITE"));
    c.setDatabase(m_caminho);
    // User and password repeat the usuario_teste section of the constructor's ini, and company 1
    // is the one listed there and filled by insereCenario.
    c.setUserName(QString::fromLatin1(kUsuario));
    c.setPassword(QString::fromLatin1(kSenha));
    c.setParam(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    c.open();
}

QString Banco::senhaUsuario()
{
    return QString::fromLatin1(kSenha);
}

// Overwrites arquivo if it exists and returns the same path, so the call can stand where a path is
// expected. The QFile closes as the function returns, so the caller finds the text complete.
QString Banco::escreveConfiguracao(const QString &arquivo) const
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("config");
    f.write(QStringLiteral("[conexao]\nbanco=%1\nusuario=%2\nempresa_padrao=1\n[papel]\nnome=VELTO_USER\nsenha=%3\n"
                           "[modulo]\ndriver=sqlite\n")
                .arg(m_caminho, QString::fromLatin1(kUsuario), QString::fromLatin1(kSenhaPapel))
                .toUtf8());
    return arquivo;
}

// Also called by the destructor, so LiberaGlobalLibrary must accept a call when conecta never ran
// or its library has already been released.
void Banco::desconecta()
{
    LiberaGlobalLibrary();
}

void insereCenario(Banco &b)
{
    const QDate d = diaBase();
    auto dt = [](const QDate &dia, int h, int m, int s = 0) { return Banco::dia(QDateTime(dia, QTime(h, m, s))); };
    // An invalid QVariant, which QSqlQuery binds as SQL NULL.
    const QVariant nulo;

    b.insere("VELTO_FIS.EMPRESA", {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "Frigorífico Teste"}, {"SIF", "1234"},
                                   {"CIDADE", "Campo Grande"}, {"UF", "MS"}});
    b.insere("VELTO_PEC.PARAMETROS", {{"CODIGO_EMPRESA", 1}, {"UTILIZA_DESCLASSIFICACAO_BANDA", 0},
                                      {"DATA_EMISSAO_RELATORIO", 1}});
    // Qualifications: 10 and 11 by slaughter lot or receipt, 12 the domestic market.
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 10}, {"SIGLA", "UE"}, {"DESCRICAO", "União Europeia"},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "1"}, {"TIPO_DESTINO", "E"},
                                         {"MERCADO_INTERNO", 0}, {"PRIORIDADE", 1}, {"ATIVO", 1}});
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 11}, {"SIGLA", "CH"}, {"DESCRICAO", "Chile"},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "2"}, {"TIPO_DESTINO", "E"},
                                         {"MERCADO_INTERNO", 0}, {"PRIORIDADE", 2}, {"ATIVO", 1}});
    b.insere("VELTO_PEC.DESTINO_ABATE", {{"ID_DESTINO_ABATE", 12}, {"SIGLA", "MI"}, {"DESCRICAO", "Mercado Interno"},
                                         {"CLASSIFICACAO_RASTREABILIDADE", "3"}, {"TIPO_DESTINO", "P"},
                                         {"MERCADO_INTERNO", 1}, {"PRIORIDADE", 3}, {"ATIVO", 1}});
    b.insere("VELTO_PCP.FAMILIA", {{"ID_FAMILIA", 1}, {"CODIGO_FAMILIA", 101}, {"DESCRICAO", "Traseiro Especial"},
                                   {"REFERENCIA_RASTREABILIDADE", 1}, {"ATIVO", 1}});
    b.insere("VELTO_PCP.FAMILIA", {{"ID_FAMILIA", 2}, {"CODIGO_FAMILIA", 102}, {"DESCRICAO", "Ponta de Agulha"},
                                   {"REFERENCIA_RASTREABILIDADE", 2}, {"ATIVO", 1}});
    b.insere("VELTO_PCP.FAMILIA", {{"ID_FAMILIA", 3}, {"CODIGO_FAMILIA", 103}, {"DESCRICAO", "Dianteiro"},
                                   {"REFERENCIA_RASTREABILIDADE", 3}, {"ATIVO", 1}});
    b.insere("VELTO_PCP.FAMILIA", {{"ID_FAMILIA", 4}, {"CODIGO_FAMILIA", 104}, {"DESCRICAO", "Sem tipo"},
                                   {"REFERENCIA_RASTREABILIDADE", nulo}, {"ATIVO", 1}});
    // Chambers: 1 ordinary, 2 sequestration; address 300 has no chamber.
    b.insere("VELTO_MAT.CAMARA", {{"ID_CAMARA", 1}, {"CODIGO_EMPRESA", 1}, {"NUMERO_CAMARA", 5},
                                  {"DESCRICAO", "Resfriamento"}, {"TIPO_CAMARA", "N"}});
    b.insere("VELTO_MAT.CAMARA", {{"ID_CAMARA", 2}, {"CODIGO_EMPRESA", 1}, {"NUMERO_CAMARA", 9},
                                  {"DESCRICAO", "Sequestro"}, {"TIPO_CAMARA", "S"}});
    b.insere("VELTO_MAT.ENDERECO_ALMOXARIFADO", {{"ID_ENDERECO_ALMOXARIFADO", 100}, {"ID_CAMARA", 1}});
    b.insere("VELTO_MAT.ENDERECO_ALMOXARIFADO", {{"ID_ENDERECO_ALMOXARIFADO", 200}, {"ID_CAMARA", 2}});
    b.insere("VELTO_MAT.ENDERECO_ALMOXARIFADO", {{"ID_ENDERECO_ALMOXARIFADO", 300}, {"ID_CAMARA", nulo}});
    // Every slaughter record below points at this one lot, and through it reaches qualification
    // 10.
    b.insere("VELTO_PEC.LOTE_ABATE", {{"ID_LOTE_ABATE", 1}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIA", 7},
                                      {"DATA_ABATE", Banco::dia(d.addDays(-1))}, {"ID_DESTINO_ABATE", 10}});
    b.insere("VELTO_PEC.DIA", {{"ID_DIA", 1}, {"NUMERO_DIA", "105001234"}});
    b.insere("VELTO_PEC.CARCACA_PESAGEM", {{"ID_CARCACA_PESAGEM", 1}});

    // Lines 1..7, each with one OP (id 1000 * line) of family 1 and one order.
    for (int linha = 1; linha <= 7; ++linha) {
        b.insere("VELTO_PCP.LINHA_PRODUCAO", {{"ID_LINHA_PRODUCAO", linha}, {"CODIGO_EMPRESA", 1},
                                              {"DESCRICAO", QStringLiteral("Desossa %1").arg(linha)}, {"ATIVA", 1},
                                              {"TIPO_PROCESSO", "D"}, {"SIF", nulo}, {"LOCAL_PRODUCAO", nulo}});
        b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 1000 * linha}, {"CODIGO_EMPRESA", 1},
                                          {"ID_LINHA_PRODUCAO", linha}, {"ID_FAMILIA", 1},
                                          {"DESCRICAO", QStringLiteral("OP linha %1").arg(linha)},
                                          {"DATA_ABERTURA", Banco::dia(d)}});
        b.insere("VELTO_PCP.ORDEM_PRODUCAO",
                 {{"ID_ORDEM_PRODUCAO", 1000 * linha}, {"ID_TABELA_PCP", 1000 * linha}, {"DATA", Banco::dia(d)}});
    }

    // A slaughter record with its entry lot; returns nothing, ids chosen by the caller.
    auto registro = [&](int id, const QDate &abate, QVariant seq, QVariant endereco, QVariant chileA,
                        QVariant chileB) {
        // The id serves both the slaughter record and its entry lot, which is why calls to pesagem
        // repeat it, as in pesagem(21, 2000, 21, 21, ...).
        b.insere("VELTO_PEC.REGISTRO_ABATE",
                 {{"ID_REGISTRO_ABATE", id}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(abate)},
                  {"SEQUENCIA_ABATE", seq}, {"ID_LOTE_ABATE", 1}, {"ID_DIA", 1}, {"ID_CARCACA_PESAGEM", 1},
                  {"NUMERO_BRINCO", "BR000111"}, {"ID_ENDERECO_ALMOXARIFADO", endereco},
                  {"CLASSIFICACAO_CHILE_A", chileA}, {"CLASSIFICACAO_CHILE_B", chileB}});
        b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", id}, {"CODIGO_EMPRESA", 1},
                                            {"DATA_ABATE", Banco::dia(abate)}, {"ID_ENDERECO_ALMOXARIFADO", 100}});
    };
    // Here reg and banda may be null, as for the lots of cases C and D, which have no slaughter
    // record; lote is required.
    auto pesagem = [&](int id, int op, QVariant reg, int lote, QVariant banda, double peso, QVariant movimento) {
        b.insere("VELTO_PEC.PESAGEM_DESOSSA",
                 {{"ID_PESAGEM_DESOSSA", id}, {"CODIGO_EMPRESA", 1}, {"ID_ORDEM_PRODUCAO", op},
                  {"ID_REGISTRO_ABATE", reg}, {"ID_LOTE_ENTRADA", lote}, {"BANDA", banda}, {"PESO", peso},
                  {"DATA_MOVIMENTO", movimento}});
    };
    // The calls pass "P" for the lot weighed by lot and "U" for the others.
    auto quarteio = [&](int id, QVariant reg, int lote, int banda, const char *forma) {
        b.insere("VELTO_PCP.QUARTEIO", {{"ID_QUARTEIO", id}, {"ID_REGISTRO_ABATE", reg}, {"ID_LOTE_ENTRADA", lote},
                                        {"BANDA", banda}, {"FORMA_PESAGEM", forma}, {"ID_ENDERECO_ALMOXARIFADO", 100}});
    };
    const QDate abate = d.addDays(-1);

    // Line 1: one weighing per branch.
    registro(11, abate, 11, 100, nulo, nulo); // A: quartered
    quarteio(11, 11, 11, 1, "U");
    // Side A gets qualifications 10 and 11, side B only 10. The weighing below is of side 1, that
    // is A, so it has two destinations. This table names sides by letter, while QUARTEIO and
    // PESAGEM_DESOSSA use numbers.
    for (auto [banda, destino] : {std::pair{"A", 10}, std::pair{"B", 10}, std::pair{"A", 11}})
        b.insere("VELTO_PEC.REGISTRO_ABATE_DESTINO",
                 {{"ID_REGISTRO_ABATE", 11}, {"BANDA", banda}, {"ID_DESTINO_ABATE", destino}});
    pesagem(11, 1000, 11, 11, 1, 50.5, dt(d, 8, 0));
    registro(12, abate, 12, 100, nulo, nulo); // B: without quartering
    pesagem(12, 1000, 12, 12, 2, 60.25, dt(d, 8, 10));
    // C: a lot weighed by lot, three quartering rows (two of side A).
    b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 13}, {"CODIGO_EMPRESA", 1},
                                        {"DATA_ABATE", Banco::dia(abate)}, {"ID_ENDERECO_ALMOXARIFADO", 300}});
    quarteio(131, nulo, 13, 1, "P");
    quarteio(132, nulo, 13, 1, "P");
    quarteio(133, nulo, 13, 2, "P");
    // A direct join to QUARTEIO on lot 13 would repeat this weighing three times and sum 210
    // instead of 70. Lot 14 below has the same trap with two rows, 160 instead of 80.
    pesagem(13, 1000, nulo, 13, nulo, 70, dt(d, 8, 20));
    // D: a received traced quarter of a product with TIPO_PECA 4, two quartering rows.
    b.insere("VELTO_VEN.ENTIDADE", {{"ID_ENTIDADE", 1}, {"NOME", "Fornecedor"}});
    b.insere("VELTO_VEN.RECEPCAO_PRODUTO",
             {{"ID_RECEPCAO_PRODUTO", 1}, {"CODIGO_EMPRESA", 1}, {"ID_ENTIDADE", 1}, {"ID_DESTINO_ABATE", 11}});
    b.insere("VELTO_PCP.RECEPCAO_ITEM_RASTREADO",
             {{"ID_RECEPCAO_ITEM_RASTREADO", 1}, {"ID_RECEPCAO_PRODUTO", 1}, {"SIF", "999"}, {"SEQUENCIA_ABATE", 33},
              {"SEQUENCIA_LOTE_TRANSFERENCIA", 4}, {"DIA", "D77"}});
    b.insere("VELTO_VEN.ITEM_RECEPCAO_PRODUTO",
             {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_ITEM_RASTREADO", 1}});
    b.insere("VELTO_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", 555},
                                   {"DESCRICAO", "Traseiro recebido"}, {"TIPO_PECA", 4}});
    // This lot stands in for the missing slaughter record: its reception item leads to reception 1
    // with qualification 11, and to the traced item with the SIF, sequence and DIA.
    b.insere("VELTO_PCP.LOTE_ENTRADA",
             {{"ID_LOTE_ENTRADA", 14}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(abate)},
              {"ID_ENDERECO_ALMOXARIFADO", 300}, {"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"SEQUENCIAL_PRODUTO", 1}});
    quarteio(141, nulo, 14, 1, "U");
    quarteio(142, nulo, 14, 2, "U");
    pesagem(14, 1000, nulo, 14, nulo, 80, dt(d, 8, 30));

    // Line 2: the same qualification quartered and unquartered.
    registro(21, abate, 1, 100, nulo, nulo);
    quarteio(21, 21, 21, 1, "U");
    pesagem(21, 2000, 21, 21, 1, 100, dt(d, 9, 0));
    registro(22, abate, 2, 100, nulo, nulo);
    // Both weighings belong to OP 2000 and reach qualification 10 through the slaughter lot, so
    // together they make 210, whether or not a quartering row exists.
    pesagem(22, 2000, 22, 22, 1, 110, dt(d, 9, 5));

    // Line 3: Chile classification only on side B (side A weighed), and on side A.
    registro(31, abate, 1, 100, nulo, "X1");
    pesagem(31, 3000, 31, 31, 1, 90, dt(d, 10, 0));
    registro(32, abate, 2, 100, "C2", nulo);
    pesagem(32, 3000, 32, 32, 1, 91, dt(d, 10, 5));

    // Line 4: a quarter in a sequestration chamber, one without chamber, one ordinary.
    registro(41, abate, 1, 200, nulo, nulo);
    pesagem(41, 4000, 41, 41, 1, 40, dt(d, 11, 0));
    registro(42, abate, 2, 300, nulo, nulo);
    // Address 300 exists but has a null ID_CAMARA, so an inner join to CAMARA would lose this
    // weighing. The weights 40, 41 and 42 tell the three cases apart.
    pesagem(42, 4000, 42, 42, 1, 41, dt(d, 11, 5));
    registro(43, abate, 3, 100, nulo, nulo);
    pesagem(43, 4000, 43, 43, 1, 42, dt(d, 11, 10));

    // Line 5: slaughters at 23:59:59 of a day and at midnight of the next.
    b.insere("VELTO_PEC.REGISTRO_ABATE",
             {{"ID_REGISTRO_ABATE", 51}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", dt(abate, 23, 59, 59)},
              {"SEQUENCIA_ABATE", 1}, {"ID_LOTE_ABATE", 1}, {"ID_CARCACA_PESAGEM", 1},
              {"ID_ENDERECO_ALMOXARIFADO", 100}});
    // Has neither date nor address, so the slaughter date can come only from record 51.
    b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 51}, {"CODIGO_EMPRESA", 1}});
    pesagem(51, 5000, 51, 51, 1, 51, dt(d, 12, 0));
    // One second after record 51 but on the next day: a filter for 9 March has to keep 51 and
    // leave this one out.
    b.insere("VELTO_PEC.REGISTRO_ABATE",
             {{"ID_REGISTRO_ABATE", 52}, {"CODIGO_EMPRESA", 1}, {"DATA_ABATE", Banco::dia(d)},
              {"SEQUENCIA_ABATE", 2}, {"ID_LOTE_ABATE", 1}, {"ID_CARCACA_PESAGEM", 1},
              {"ID_ENDERECO_ALMOXARIFADO", 100}});
    b.insere("VELTO_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 52}, {"CODIGO_EMPRESA", 1}});
    pesagem(52, 5000, 52, 52, 1, 52, dt(d, 12, 5));

    // Line 6: two quarters of one OP weighed across a month's turn; the earlier
    // weighing has the lower slaughter sequence.
    registro(61, abate, 1, 100, nulo, nulo);
    // The two weighings are twenty minutes apart, at 23:50 and 00:10, yet ordering by day of the
    // month alone would put the 1st before the 31st and reverse them.
    pesagem(61, 6000, 61, 61, 1, 61, dt(QDate(2026, 1, 31), 23, 50));
    registro(62, abate, 2, 100, nulo, nulo);
    pesagem(62, 6000, 62, 62, 1, 62, dt(QDate(2026, 2, 1), 0, 10));

    // Line 7: a family without quarter type.
    b.insere("VELTO_PCP.TABELA_PCP", {{"ID_TABELA_PCP", 7100}, {"CODIGO_EMPRESA", 1}, {"ID_LINHA_PRODUCAO", 7},
                                      {"ID_FAMILIA", 4}, {"DESCRICAO", "OP sem tipo"},
                                      {"DATA_ABERTURA", Banco::dia(d)}});
    b.insere("VELTO_PCP.ORDEM_PRODUCAO", {{"ID_ORDEM_PRODUCAO", 7100}, {"ID_TABELA_PCP", 7100}, {"DATA", Banco::dia(d)}});
    registro(71, abate, 1, 100, nulo, nulo);
    pesagem(71, 7100, 71, 71, 1, 71, dt(d, 13, 0));
    registro(72, abate, 2, 100, nulo, nulo);
    pesagem(72, 7000, 72, 72, 1, 72, dt(d, 13, 5));
}

} // namespace baser13
