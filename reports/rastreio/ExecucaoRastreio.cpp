/*
 * Traces meat through production orders in two directions: forward from an animal to the boxes of
 * the orders its quarters entered, or backward from a box or order to the quarters weighed into
 * it. Prepara runs the whole sequence: it turns the starting point into rows of a key table, reads
 * weighings and balances, builds the report and opens the row source of the detail. The statements
 * find their subject through those key rows, so the order of the steps matters. Part of the
 * summary in m_resumo is filled during Prepara and the rest while the detail rows are read.
 */
#include "ExecucaoRastreio.h"

#include "InstrucoesRastreio.h"
#include "RelatorioRastreio.h"
#include "data/Global_Library.h"
#include "data/RotinasBanco.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace rastreio {

namespace {

// Numbers that keep this trace's rows apart in the shared key table. R20's window uses keys 1 and
// 3, so a new key must avoid those as well.
constexpr int kChaveRegistros = 21;
constexpr int kChaveRecepcoes = 22;
constexpr int kChaveOrdens = 23;

void defineTiposData(data::Query &q, std::initializer_list<const char *> colunas)
{
    // Declares the type by column name, so the names have to match the aliases in the statement.
    for (const char *c : colunas)
        q.setFieldType(QString::fromLatin1(c), data::FieldType::DateTime);
}

// Reads every row of a statement through a cursor, handing each one to `cada`.
void percorre(data::Query &q, const std::function<void(const data::Cursor &)> &cada)
{
    data::Cursor c = q.openCursor();
    while (c.next())
        cada(c);
    c.close();
}

// The index is passed on unchecked, so the named column has to exist in the statement; the row
// counters further down do check theirs.
QVariant valor(const data::Cursor &c, const char *campo) { return c.value(c.indexOf(QLatin1String(campo))); }

// Three decimals with Brazilian separators: 1234.5 becomes 1.234,500.
QString peso(double kg) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kg, 'f', 3); }

} // namespace

// An invalid day is stored as NULL. The start from a production order relies on this, since its
// quarters are listed whatever their day.
void InsereOrdemRastreio(double ordem, const QDate &dia)
{
    // Both columns of one row: the order and its day go together, which the
    // one-value routine of the key table cannot write.
    data::Query q(ConexaoPrincipal());
    q.setSql(QStringLiteral("INSERT INTO VELTO.CLAUSULA_IN (CHAVE, NUMERO, DATA) "
                            "VALUES (:CHAVE, :NUMERO, CAST(:DATA AS DATE))"));
    q.param(QStringLiteral("CHAVE")).setInteger(kChaveOrdens);
    q.param(QStringLiteral("NUMERO")).setFloat(ordem);
    if (dia.isValid())
        q.param(QStringLiteral("DATA")).setDate(dia);
    else
        q.param(QStringLiteral("DATA")).setNull(data::ParamType::Date);
    q.execute();
}

ExecucaoRastreio::ExecucaoRastreio()
    : Q_Pesagens(ConexaoPrincipal())
    , Q_Saidas(ConexaoPrincipal())
    , m_relatorio(std::make_unique<engine::Report>()) // empty until the first run
    , m_fontePesagens(Q_Pesagens)
    , m_fonteSaidas(Q_Saidas)
{
    // The two statements are fixed for the life of the object; later runs change only their
    // parameters and the key rows.
    Q_Pesagens.setSql(InstrucaoPesagens());
    Q_Saidas.setSql(InstrucaoSaidas());
    // Columns that are expressions: the embedded database cannot tell they are dates.
    defineTiposData(Q_Pesagens, {"DIA_PESAGEM", "DATA_ABATE"});
}

// Can be called again on the same object, so it first drops the state of the previous run. If the
// starting point matches nothing, resolvePartida throws and none of the later steps run.
void ExecucaoRastreio::Prepara(const FiltrosRastreio &filtros)
{
    // The row sources are closed before the key rows and parameters they depend on change.
    fecha();
    m_filtros = filtros;
    m_balancos.clear();
    m_entradasPorOrdem.clear();
    m_resumo = Resumo();
    LimpaClausulaIn(kChaveRegistros);
    LimpaClausulaIn(kChaveRecepcoes);
    LimpaClausulaIn(kChaveOrdens);

    // Forward, this step stores animals, and the orders reach key 23 only in leEntradasAdiante;
    // backward, it stores the orders itself. Either way key 23 is filled before the permission
    // count and the balances, whose statements take no parameters.
    resolvePartida();
    ligaPesagens();
    if (adiante()) {
        leEntradasAdiante();
        contaOrdensSemPermissao();
    } else {
        contaSemOrigem();
    }
    leBalancos();

    // A fresh report replaces the last one, and it is built after the counts and balances so that
    // its pages can use them.
    m_relatorio = std::make_unique<engine::Report>();
    MontaRelatorio(*m_relatorio, *this);
    // The detail's rows count the summary as the layout or a writer reads them.
    if (adiante()) {
        // The pair is a reset and a count per row. Because of the reset, a second reading, such as
        // a spreadsheet after the preview, starts from zero instead of doubling the totals.
        m_fonteSaidas.contaCom([this] { zeraSaidas(); }, [this](const std::vector<QVariant> &l) { contaSaida(l); });
        // Forward, leEntradasAdiante has already counted the weighings. The empty pair also
        // removes counters left by an earlier backward run, which would otherwise overwrite those
        // totals.
        m_fontePesagens.contaCom({}, {});
        m_fonteSaidas.abre();
        m_fontePesagens.abreAoLer(); // the spreadsheet's sheet of quarters only
        m_relatorio->source = &m_fonteSaidas;
    } else {
        m_fontePesagens.contaCom([this] { zeraPesagens(); }, [this](const std::vector<QVariant> &l) { contaPesagem(l); });
        m_fontePesagens.abre();
        m_relatorio->source = &m_fontePesagens;
    }
}

// Sets the direction, 1 forward and 2 backward; contaSemOrigem uses 3 for a moment and then calls
// this again.
void ExecucaoRastreio::ligaPesagens()
{
    Q_Pesagens.param(QStringLiteral("SENTIDO")).setInteger(adiante() ? 1 : 2);
    Q_Pesagens.param(QStringLiteral("BANDA")).setInteger(m_filtros.banda);
    Q_Pesagens.param(QStringLiteral("ID_LINHA_PRODUCAO"))
        .setFloat(m_filtros.partida == Partida::PeriodoAbate ? m_filtros.linha : 0);
}

// Pairs a starting point with its statement and the parameters that statement needs. The animal
// starts fill keys 21 and 22, the box and order starts fill key 23. A new kind of start needs a
// case here, in argumentos and possibly in regra.
void ExecucaoRastreio::resolvePartida()
{
    const FiltrosRastreio &f = m_filtros;
    switch (f.partida) {
    case Partida::Identificacao:
        resolveAnimais(InstrucaoAnimaisIdentificacao(),
                       [&f](data::Query &q) { q.param(QStringLiteral("IDENTIFICACAO")).setText(f.identificacao.trimmed()); });
        return;
    case Partida::Sequencia:
        resolveAnimais(InstrucaoAnimaisSequencia(), [&f](data::Query &q) {
            q.param(QStringLiteral("DATA_ABATE")).setDate(f.dataAbate);
            q.param(QStringLiteral("SEQUENCIA_ABATE")).setFloat(f.sequencia);
            q.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(f.empresa);
        });
        return;
    case Partida::LoteAbate:
        resolveAnimais(InstrucaoAnimaisLoteAbate(),
                       [&f](data::Query &q) { q.param(QStringLiteral("ID_LOTE_ABATE")).setFloat(f.loteAbate); });
        return;
    case Partida::PeriodoAbate:
        resolveAnimais(InstrucaoAnimaisPeriodo(), [&f](data::Query &q) {
            q.param(QStringLiteral("DATA_ABATE_INICIAL")).setDate(f.dataAbate);
            q.param(QStringLiteral("DATA_ABATE_FINAL")).setDate(f.dataAbateFim);
        });
        return;
    case Partida::LoteSaida:
        // The final true stores the production day with the order, so that quarters weighed after
        // the box was made can be left out.
        resolveOrdens(InstrucaoOrdemLote(),
                      [&f](data::Query &q) { q.param(QStringLiteral("ID_LOTE_ENTRADA")).setFloat(f.loteSaida); }, true);
        return;
    case Partida::Codigo:
        resolveOrdens(InstrucaoOrdemCodigo(), [&f](data::Query &q) {
            q.param(QStringLiteral("CODIGO_PRODUTO")).setFloat(f.produto);
            // Trimmed, so blanks typed or pasted around the code do not spoil the match.
            q.param(QStringLiteral("CODIGO_RASTREABILIDADE")).setText(f.codigo.trimmed());
        }, true);
        return;
    case Partida::OrdemProducao:
        // The final false stores no day: a whole order has no box whose date could limit its
        // quarters.
        resolveOrdens(InstrucaoOrdemProducao(),
                      [&f](data::Query &q) { q.param(QStringLiteral("ID_TABELA_PCP")).setFloat(f.ordemProducao); }, false);
        return;
    }
}

// Stores an animal by its slaughter record when that is above zero, and otherwise by its tracked
// reception item. The callback binds the parameters, so it has to run after setSql and before
// open.
void ExecucaoRastreio::resolveAnimais(const QString &instrucao, const std::function<void(data::Query &)> &liga)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(instrucao);
    liga(q);
    q.open();
    // A set, because several animals can share a company: rows of companies 1, 1 and 2 give 2.
    QSet<int> empresas;
    int animais = 0;
    // The column is optional. When a statement lacks it the index is negative, no company is
    // collected and empresasPartida becomes 0.
    const int colunaEmpresa = q.dataSet().indexOf(QStringLiteral("CODIGO_EMPRESA"));
    for (q.first(); !q.eof(); q.next()) {
        const double registro = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        if (registro > 0)
            InsereClausulaIn(kChaveRegistros, QVariant(registro));
        else
            InsereClausulaIn(kChaveRecepcoes, QVariant(q.fieldByName(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).asFloat()));
        if (colunaEmpresa >= 0)
            empresas.insert(q.field(colunaEmpresa).asInteger());
        ++animais;
    }
    q.close();
    m_resumo.empresasPartida = int(empresas.size());
    // An empty result ends the run here, with a message naming the starting point, so no empty
    // report is built.
    if (animais == 0)
        throw PartidaNaoEncontrada(
            QStringLiteral("%1: nenhum animal encontrado entre as empresas que o usuário pode ver.")
                .arg(DescricaoPartida(m_filtros))
                .toStdString());
}

// Stores the orders found in key 23 and counts them. Rows with orders 0 and 8123 store one order
// and set the count to 1; a row with 0 alone stores nothing and throws.
void ExecucaoRastreio::resolveOrdens(const QString &instrucao, const std::function<void(data::Query &)> &liga,
                                     bool comDia)
{
    data::Query q(ConexaoPrincipal());
    q.setSql(instrucao);
    liga(q);
    q.open();
    int ordens = 0;
    for (q.first(); !q.eof(); q.next()) {
        const double op = q.fieldByName(QStringLiteral("ID_TABELA_PCP")).asFloat();
        if (op <= 0)
            continue; // a stock lot that no order produced: not a box
        // DATA_PRODUCAO is read only when the day is wanted, so the statement for a plain order
        // need not return it.
        InsereOrdemRastreio(op, comDia ? q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asDate() : QDate());
        ++ordens;
    }
    q.close();
    if (ordens == 0)
        throw PartidaNaoEncontrada(QStringLiteral("%1: não encontrado entre as ordens de produção das empresas que "
                                                  "o usuário pode ver.")
                                       .arg(DescricaoPartida(m_filtros))
                                       .toStdString());
    m_resumo.ordens = ordens;
}

// Forward: the animals' quarters weighed into each order, and each order with the
// day of its first such weighing into key 23.
void ExecucaoRastreio::leEntradasAdiante()
{
    // The earliest weighing day per order. It becomes the lower limit for boxes, since one made on
    // an earlier day cannot hold the quarter.
    QMap<double, QDate> primeiraPesagem;
    QSet<QString> animais;
    const QString hora = QStringLiteral("dd/MM/yyyy hh:mm");
    const QString vias[] = {QString(), QStringLiteral("carcaça"), QStringLiteral("quarteio do lote"),
                            QStringLiteral("recepção rastreada")};
    percorre(Q_Pesagens, [&](const data::Cursor &c) {
        const double op = valor(c, "OP").toDouble();
        const QDate dia = valor(c, "DIA_PESAGEM").toDateTime().date();
        auto it = primeiraPesagem.find(op);
        // Rows may come in any order, so a smaller day replaces the stored one: days 12, 10 and 11
        // leave 10.
        if (it == primeiraPesagem.end())
            primeiraPesagem.insert(op, dia);
        else if (dia < *it)
            *it = dia;
        // The two ids together identify an animal. The slash keeps pairs such as 1 and 23 apart
        // from 12 and 3.
        animais.insert(valor(c, "ID_REGISTRO_ABATE").toString() + QLatin1Char('/') +
                       valor(c, "ID_RECEPCAO_ITEM_RASTREADO").toString());
        // Keeps the index inside the four texts of vias: a value of 7 uses the last text and a
        // negative one the empty first.
        const int via = std::clamp(valor(c, "VIA").toInt(), 0, 3);
        // One arg call with all the texts replaces the markers in a single pass, so a percent sign
        // in a product name is not taken for a marker.
        QString linha = QStringLiteral("%1  %2 kg  %3  %4  %5  %6  %7  (%8)")
                            .arg(valor(c, "DATA_MOVIMENTO").toDateTime().toString(hora),
                                 peso(valor(c, "PESO").toDouble()), valor(c, "PRODUTO").toString(),
                                 valor(c, "IDENTIFICACAO").toString(),
                                 valor(c, "BANDA").toString().isEmpty() ? QString()
                                                                         : QStringLiteral("banda ") + valor(c, "BANDA").toString(),
                                 valor(c, "QUALIFICACAO").toString(), valor(c, "CAMARA").toString(), vias[via]);
        // simplified() reduces each run of blanks to one, which closes the gaps left by an empty
        // side or chamber.
        m_entradasPorOrdem[op].append(linha.simplified());
        ++m_resumo.pesagens;
        m_resumo.pesoEntrada += valor(c, "PESO").toDouble();
    });
    m_resumo.animais = int(animais.size());
    // The inserts wait until the last row is read, because only then is the first day of an order
    // final. The map gives one key row per order.
    for (auto it = primeiraPesagem.cbegin(); it != primeiraPesagem.cend(); ++it)
        InsereOrdemRastreio(it.key(), it.value());
    m_resumo.ordens = int(primeiraPesagem.size());
}

// Reads the weights per order into m_balancos and then copies them, with the derived yield and
// flag, into the rows of the balance sheet.
void ExecucaoRastreio::leBalancos()
{
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoBalanco());
    percorre(q, [this](const data::Cursor &c) {
        Balanco b;
        b.entrada = valor(c, "PESO_ENTRADA").toDouble();
        b.saida = valor(c, "PESO_SAIDA").toDouble();
        b.devolvido = valor(c, "PESO_DEVOLVIDO").toDouble();
        b.descricao = valor(c, "DESCRICAO").toString();
        b.linha = valor(c, "LINHA").toString();
        // The order is the key, so a second row for the same order would replace the first; the
        // statement has to return one row per order.
        m_balancos.insert(valor(c, "OP").toDouble(), b);
    });
    // The row list is reused between runs and fecha does not empty it, so the old rows go here.
    // The values added below must follow the order of these field names.
    m_linhasBalanco.clear();
    m_linhasBalanco.setFields({QStringLiteral("OP"), QStringLiteral("DESCRICAO"), QStringLiteral("LINHA"),
                               QStringLiteral("PESO_ENTRADA"), QStringLiteral("PESO_SAIDA"),
                               QStringLiteral("PESO_DEVOLVIDO"), QStringLiteral("RENDIMENTO"),
                               QStringLiteral("SAIDA_MAIOR")});
    for (auto it = m_balancos.cbegin(); it != m_balancos.cend(); ++it) {
        const Balanco &b = it.value();
        // The yield is rounded to two decimals: 87.4567 becomes 8745.67, then 8746, then 87.46.
        // The last cell stays empty unless the output exceeds the input.
        m_linhasBalanco.addRow({it.key(), b.descricao, b.linha, b.entrada, b.saida, b.devolvido,
                                std::round(b.rendimento() * 100) / 100,
                                b.saidaAcimaEntrada() ? QStringLiteral("SIM") : QString()});
    }
}

void ExecucaoRastreio::contaOrdensSemPermissao()
{
    data::Query q(ConexaoPrincipal());
    q.setSql(InstrucaoOrdensSemPermissao());
    // The statement delivers its count in a column, so the value is assigned and not added up row
    // by row.
    percorre(q, [this](const data::Cursor &c) { m_resumo.ordensSemPermissao = valor(c, "ORDENS").toInt(); });
}

// Backward, the weighings no way links to an animal are counted before the rows
// (the page warns of them at the top) by the one branch that gives them.
void ExecucaoRastreio::contaSemOrigem()
{
    // Borrows the detail's own query with direction 3 and counts its rows, leaving the other
    // parameters as ligaPesagens set them.
    Q_Pesagens.param(QStringLiteral("SENTIDO")).setInteger(3);
    percorre(Q_Pesagens, [this](const data::Cursor &) { ++m_resumo.semOrigem; });
    // Puts direction 2 back. Without it the detail opened later would list only the weighings
    // without an animal.
    ligaPesagens();
}

// Resets exactly what contaSaida adds up. The totals of animals, weighings and orders come from
// leEntradasAdiante and must survive a second reading.
void ExecucaoRastreio::zeraSaidas()
{
    m_resumo.lotes = m_resumo.devolvidos = 0;
    m_resumo.pesoSaida = m_resumo.pesoDevolvido = 0;
    m_resumo.destinos.clear();
}

// Adds one box row to the summary. A returned box counts as a lot but stays out of the output
// weight and the destinations: 20 kg shipped and 5 kg returned give 2 lots, 20 kg out, 5 kg
// returned and one destination.
void ExecucaoRastreio::contaSaida(const std::vector<QVariant> &linha)
{
    auto campo = [this, &linha](const char *nome) {
        const int i = m_fonteSaidas.fieldIndex(QLatin1String(nome));
        // A missing field or a short row gives an empty value, which reads as 0 or as empty text.
        return i >= 0 && size_t(i) < linha.size() ? linha[size_t(i)] : QVariant();
    };
    const double kg = campo("PESO").toDouble();
    ++m_resumo.lotes;
    if (campo("DEVOLVIDO").toInt() == 1) {
        ++m_resumo.devolvidos;
        m_resumo.pesoDevolvido += kg;
        return;
    }
    m_resumo.pesoSaida += kg;
    Destino d{campo("DESTINO").toString(), campo("PAIS").toString(), campo("CLIENTE").toString()};
    // Groups by destination, country and client, for example "A / B - C". Without a client the key
    // is "A / B", so such boxes form their own group.
    QString chave = d.destino + QStringLiteral(" / ") + d.pais;
    if (!d.cliente.isEmpty())
        chave += QStringLiteral(" - ") + d.cliente;
    auto it = m_resumo.destinos.find(chave);
    if (it == m_resumo.destinos.end())
        it = m_resumo.destinos.insert(chave, d);
    // A row counts as one box here, for a group just inserted as well as for an existing one.
    ++it->caixas;
    it->peso += kg;
}

// The two sets have to be emptied along with the totals. Otherwise a second reading would find its
// weighings already counted and leave the weight at 0.
void ExecucaoRastreio::zeraPesagens()
{
    m_pesagensContadas.clear();
    m_animaisContados.clear();
    m_resumo.animais = m_resumo.pesagens = 0;
    m_resumo.pesoEntrada = 0;
}

// Adds one backward row to the summary. A weighing of 80 kg whose lot names two animals comes as
// two rows and gives 80 kg, 1 weighing and 2 animals.
void ExecucaoRastreio::contaPesagem(const std::vector<QVariant> &linha)
{
    auto campo = [this, &linha](const char *nome) {
        const int i = m_fontePesagens.fieldIndex(QLatin1String(nome));
        return i >= 0 && size_t(i) < linha.size() ? linha[size_t(i)] : QVariant();
    };
    // A weighing of a lot that names several animals comes once per animal.
    const double pesagem = campo("ID_PESAGEM_DESOSSA").toDouble();
    if (!m_pesagensContadas.contains(pesagem)) {
        m_pesagensContadas.insert(pesagem);
        m_resumo.pesoEntrada += campo("PESO").toDouble();
    }
    // VIA 0 marks a row without a link to an animal: its weight and weighing count, but it adds no
    // animal.
    if (campo("VIA").toInt() != 0)
        m_animaisContados.insert(campo("ID_REGISTRO_ABATE").toString() + QLatin1Char('/') +
                                 campo("ID_RECEPCAO_ITEM_RASTREADO").toString());
    // The totals are taken from the sets after each row, so they are right for the rows read so
    // far even if reading stops early.
    m_resumo.animais = int(m_animaisContados.size());
    m_resumo.pesagens = int(m_pesagensContadas.size());
}

QString AvisoSemPermissao()
{
    return QStringLiteral("Atenção: o rastreio alcança ordens de empresas sem permissão para este usuário; o resultado "
                          "pode estar incompleto. Consulte um usuário com acesso a todas as empresas.");
}

// States in words the rule the trace applies. It has to agree with the days stored in key 23: the
// start from an order stores none, so its text speaks of any day, while the box starts name the
// production day as the limit.
QString ExecucaoRastreio::regra() const
{
    if (adiante())
        return QStringLiteral(
            "Regra aplicada: ordem de produção. A desossa mistura os quartos de cada OP; são listadas todas as caixas "
            "das OPs em que os quartos do animal entraram, produzidas no dia da primeira pesagem ou depois (uma caixa "
            "de um dia anterior não pode conter o quarto). Nenhum outro critério (tipo de quarto, data de abate da "
            "caixa) restringe a lista.");
    if (m_filtros.partida == Partida::OrdemProducao)
        return QStringLiteral("Regra aplicada: ordem de produção. São listados todos os quartos pesados na OP, de "
                              "qualquer dia, com os animais de cada um.");
    return QStringLiteral(
        "Regra aplicada: ordem de produção. A desossa mistura os quartos de cada OP; são listados todos os quartos "
        "pesados na OP da caixa até o dia de produção da caixa (um quarto pesado depois não pode estar nela). "
        "Nenhum outro critério (tipo de quarto, data de abate ou código da caixa) restringe a lista.");
}

// The tables point at members of this object, so it has to outlive the list, and a new Prepara
// changes what they deliver. Forward, a writer has to take them in this order, because the last
// sheet is built from what the first one counted.
std::vector<relatorios::TabelaRelatorio> ExecucaoRastreio::tabelas()
{
    // The destinations are counted as the boxes pass: their sheet comes after.
    if (adiante())
        return {{QStringLiteral("Caixas"), &m_fonteSaidas, ColunasSaidas()},
                {QStringLiteral("Quartos"), &m_fontePesagens, ColunasPesagens()},
                {QStringLiteral("Balanço"), &m_linhasBalanco, ColunasBalanco()},
                {QStringLiteral("Destinos"), &m_linhasDestinos, ColunasDestinos()}};
    return {{QStringLiteral("Animais"), &m_fontePesagens, ColunasPesagens()},
            {QStringLiteral("Balanço"), &m_linhasBalanco, ColunasBalanco()}};
}

// The destinations are not read here, when they are still empty, but in rewind. The field names
// set the order in which rewind has to add its values.
ExecucaoRastreio::FonteDestinos::FonteDestinos(const Resumo &resumo)
    : engine::MemoryRowSource({QStringLiteral("DESTINO"), QStringLiteral("PAIS"), QStringLiteral("CLIENTE"),
                               QStringLiteral("CAIXAS"), QStringLiteral("PESO")})
    , m_resumo(resumo)
{
}

// Rebuilds the rows from the current summary whenever reading starts. Clearing first keeps a
// second reading from repeating the destinations.
void ExecucaoRastreio::FonteDestinos::rewind()
{
    clear();
    for (const Destino &d : m_resumo.destinos)
        addRow({d.destino, d.pais, d.cliente, d.caixas, std::round(d.peso * 1000) / 1000}); // a sum of kg to the gram
}

// Writes the starting point back as command-line options. Optional filters appear only when they
// are not 0: sequence 15 with side 2 and company 0 gives "--sequencia 15 --banda B" after the
// date.
QStringList ExecucaoRastreio::argumentos() const
{
    const FiltrosRastreio &f = m_filtros;
    const QString dia = QStringLiteral("dd/MM/yyyy");
    switch (f.partida) {
    case Partida::Identificacao:
        return {QStringLiteral("--sisbov"), f.identificacao};
    case Partida::Sequencia: {
        QStringList a = {QStringLiteral("--abate"), f.dataAbate.toString(dia), QStringLiteral("--sequencia"),
                         QString::number(f.sequencia)};
        if (f.banda != 0)
            a << QStringLiteral("--banda") << (f.banda == 1 ? QStringLiteral("A") : QStringLiteral("B"));
        if (f.empresa != 0)
            a << QStringLiteral("--empresa") << QString::number(f.empresa);
        return a;
    }
    case Partida::LoteAbate:
        // The ids are doubles. The default format keeps six significant digits and would turn
        // 12345678 into 1.23457e+07, so the fixed format without decimals is used.
        return {QStringLiteral("--lote-abate"), QString::number(f.loteAbate, 'f', 0)};
    case Partida::PeriodoAbate: {
        // Both days travel in one argument joined by a colon, which tells a period from the single
        // day that the sequence start passes under the same option.
        QStringList a = {QStringLiteral("--abate"), f.dataAbate.toString(dia) + QLatin1Char(':') + f.dataAbateFim.toString(dia)};
        if (f.linha != 0)
            a << QStringLiteral("--linha") << QString::number(f.linha, 'f', 0);
        return a;
    }
    case Partida::LoteSaida:
        return {QStringLiteral("--lote"), QString::number(f.loteSaida, 'f', 0)};
    case Partida::Codigo:
        return {QStringLiteral("--codigo"), f.codigo, QStringLiteral("--produto"), QString::number(f.produto, 'f', 0)};
    case Partida::OrdemProducao:
        return {QStringLiteral("--op"), QString::number(f.ordemProducao, 'f', 0)};
    }
    // Reached only if partida holds a value outside the cases above.
    return {};
}

// Closes both sources whichever direction the last run had, and drops the destination rows taken
// from its summary.
void ExecucaoRastreio::fecha()
{
    m_fontePesagens.fecha();
    m_fonteSaidas.fecha();
    m_linhasDestinos.clear();
}

// The field names are those of the box rows. contaSaida looks up PESO, DEVOLVIDO, DESTINO, PAIS
// and CLIENTE by the same names, so renaming one means changing both places.
std::vector<relatorios::ColunaTabela> ColunasSaidas()
{
    using relatorios::TipoColuna;
    return {
        {QStringLiteral("O.P."), QStringLiteral("OP"), TipoColuna::Inteiro},
        {QStringLiteral("Lote (caixa)"), QStringLiteral("LOTE"), TipoColuna::Inteiro},
        {QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), TipoColuna::Inteiro},
        {QStringLiteral("Descrição"), QStringLiteral("PRODUTO"), TipoColuna::Texto},
        {QStringLiteral("Data Produção"), QStringLiteral("DATA_PRODUCAO"), TipoColuna::Data},
        {QStringLiteral("Código de Rastreabilidade"), QStringLiteral("CODIGO_RASTREABILIDADE"), TipoColuna::Texto},
        {QStringLiteral("Caixas"), QStringLiteral("CAIXAS"), TipoColuna::Inteiro},
        {QStringLiteral("Peças"), QStringLiteral("PECAS"), TipoColuna::Peso},
        {QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), TipoColuna::Peso},
        {QStringLiteral("Ordem de Venda"), QStringLiteral("ORDEM_VENDA"), TipoColuna::Inteiro},
        {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), TipoColuna::Texto},
        {QStringLiteral("Destino"), QStringLiteral("DESTINO"), TipoColuna::Texto},
        {QStringLiteral("País"), QStringLiteral("PAIS"), TipoColuna::Texto},
        {QStringLiteral("Armazenagem"), QStringLiteral("ARMAZENAGEM"), TipoColuna::Texto},
        {QStringLiteral("Devolvido"), QStringLiteral("DEVOLVIDO"), TipoColuna::Inteiro},
    };
}

// Serves both directions, as the sheet of quarters and as the sheet of animals. VIA is written
// here as its number, while the lines of leEntradasAdiante spell it out.
std::vector<relatorios::ColunaTabela> ColunasPesagens()
{
    using relatorios::TipoColuna;
    return {
        {QStringLiteral("O.P."), QStringLiteral("OP"), TipoColuna::Inteiro},
        {QStringLiteral("Pesagem"), QStringLiteral("ID_PESAGEM_DESOSSA"), TipoColuna::Inteiro},
        {QStringLiteral("Data/Hora Pesagem"), QStringLiteral("DATA_MOVIMENTO"), TipoColuna::DataHora},
        {QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), TipoColuna::Peso},
        {QStringLiteral("Produto"), QStringLiteral("PRODUTO"), TipoColuna::Texto},
        {QStringLiteral("Identificação"), QStringLiteral("IDENTIFICACAO"), TipoColuna::Texto},
        {QStringLiteral("Lote Abate"), QStringLiteral("LOTE_ABATE"), TipoColuna::Inteiro},
        {QStringLiteral("Sequência"), QStringLiteral("SEQUENCIA_ABATE"), TipoColuna::Inteiro},
        {QStringLiteral("Banda"), QStringLiteral("BANDA"), TipoColuna::Texto},
        {QStringLiteral("Data Abate"), QStringLiteral("DATA_ABATE"), TipoColuna::Data},
        {QStringLiteral("SIF"), QStringLiteral("SIF"), TipoColuna::Texto},
        {QStringLiteral("Qualificação"), QStringLiteral("QUALIFICACAO"), TipoColuna::Texto},
        {QStringLiteral("Câmara"), QStringLiteral("CAMARA"), TipoColuna::Texto},
        {QStringLiteral("Recepção"), QStringLiteral("RECEPCAO"), TipoColuna::Texto},
        {QStringLiteral("Via"), QStringLiteral("VIA"), TipoColuna::Inteiro},
    };
}

} // namespace rastreio

namespace rastreio {

// The field names have to match those leBalancos gives to m_linhasBalanco. SAIDA_MAIOR is text
// because it holds SIM or nothing.
std::vector<relatorios::ColunaTabela> ColunasBalanco()
{
    using relatorios::TipoColuna;
    return {
        {QStringLiteral("O.P."), QStringLiteral("OP"), TipoColuna::Inteiro},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), TipoColuna::Texto},
        {QStringLiteral("Linha"), QStringLiteral("LINHA"), TipoColuna::Texto},
        {QStringLiteral("Entrada (kg)"), QStringLiteral("PESO_ENTRADA"), TipoColuna::Peso},
        {QStringLiteral("Saída (kg)"), QStringLiteral("PESO_SAIDA"), TipoColuna::Peso},
        {QStringLiteral("Devolvido (kg)"), QStringLiteral("PESO_DEVOLVIDO"), TipoColuna::Peso},
        {QStringLiteral("Rendimento (%)"), QStringLiteral("RENDIMENTO"), TipoColuna::Peso},
        {QStringLiteral("Saída maior que a entrada"), QStringLiteral("SAIDA_MAIOR"), TipoColuna::Texto},
    };
}

// The field names have to match those declared in the FonteDestinos constructor, which supplies
// these rows.
std::vector<relatorios::ColunaTabela> ColunasDestinos()
{
    using relatorios::TipoColuna;
    return {
        {QStringLiteral("Destino"), QStringLiteral("DESTINO"), TipoColuna::Texto},
        {QStringLiteral("País"), QStringLiteral("PAIS"), TipoColuna::Texto},
        {QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), TipoColuna::Texto},
        {QStringLiteral("Caixas"), QStringLiteral("CAIXAS"), TipoColuna::Inteiro},
        {QStringLiteral("Peso (kg)"), QStringLiteral("PESO"), TipoColuna::Peso},
    };
}

} // namespace rastreio
