/*
 * Feeds the raw-material entries of each OP section to the stamp as canonical text lines. The
 * constructor has the run choose the statement and lists the matching columns; abre then follows
 * the main rows, reopens the statement at each change of OP and hands over one line per entry. The
 * run's filters and flags are used throughout, so it must be prepared before this object is
 * created.
 */
#include "EntradasCarimboR20.h"

#include "ExecucaoR20.h"
#include "data/Global_Library.h"
#include "reports/comum/FonteDataSet.h"

namespace r20 {

namespace {

// The stamp's second section: the raw-material entries each OP section prints
// (the sub-report the filters choose), read with a statement of its own so that
// the table formats, which lay nothing out, cover them too. A section opens
// where the OP changes, with that row's OP and production date, as the OP group does.
class EntradasCarimboR20 : public carimbo::SecaoSecundaria {
public:
    explicit EntradasCarimboR20(const ExecucaoR20 &execucao)
        : m_execucao(execucao), m_consulta(ConexaoPrincipal()), m_fonte(m_consulta.dataSet())
    {
        m_execucao.PreparaEntradasImpressas(m_consulta);
        // The first two columns are taken from the main row that opens the section, not from the
        // entries; their field names are not looked up in the entries statement.
        m_colunas = {{QStringLiteral("Seção O.P."), QStringLiteral("SECAO_OP"), relatorios::TipoColuna::Inteiro},
                     {QStringLiteral("Seção Data Produção"), QStringLiteral("SECAO_DATA_PRODUCAO"), relatorios::TipoColuna::Data},
                     {QStringLiteral("Entradas"), QStringLiteral("DESCRICAO"), relatorios::TipoColuna::Texto}};
        // The same flag chooses the statement in PreparaEntradasImpressas, so the columns listed
        // in each branch must be fields of that statement.
        if (m_execucao.filtros().agruparPorHabilitacao) {
            m_colunas.push_back({QStringLiteral("Rastreabilidade"), QStringLiteral("RASTREABILIDADE"), relatorios::TipoColuna::Texto});
            m_colunas.push_back({QStringLiteral("Habilitação"), QStringLiteral("HABILITACAO"), relatorios::TipoColuna::Texto});
        } else {
            m_colunas.push_back({QStringLiteral("O.P."), QStringLiteral("OP"), relatorios::TipoColuna::Inteiro});
            m_colunas.push_back({QStringLiteral("Rastreabilidade"), QStringLiteral("RASTREABILIDADE"), relatorios::TipoColuna::Texto});
            m_colunas.push_back({QStringLiteral("Certificado"), QStringLiteral("CERTIFICADO_SANITARIO"), relatorios::TipoColuna::Texto});
        }
        m_colunas.push_back({QStringLiteral("Data Abate"), QStringLiteral("DATA_ABATE"), relatorios::TipoColuna::Data});
        m_colunas.push_back({QStringLiteral("Embalagem"), QStringLiteral("DATA_PRODUCAO"), relatorios::TipoColuna::Data});
        m_colunas.push_back({QStringLiteral("Peças"), QStringLiteral("TOTAL"), relatorios::TipoColuna::Peso});
        m_colunas.push_back({QStringLiteral("Peso"), QStringLiteral("PESO"), relatorios::TipoColuna::Peso});
        m_colunas.push_back({QStringLiteral("SIF"), QStringLiteral("SIF"), relatorios::TipoColuna::Texto});
    }

    std::vector<relatorios::ColunaTabela> colunas() const override { return m_colunas; }

    // Expects the main rows in order, starting at row 0. With OPs 10, 10, 12 it opens sections at
    // rows 0 and 2; an OP that returns after another one opens a section again.
    void abre(const engine::RowSource &principal, int linha, const Toma &toma) override
    {
        const QVariant op = principal.value(linha, principal.fieldIndex(QStringLiteral("OP")));
        // Row 0 opens a section whatever m_op holds, so a value left from an earlier pass cannot
        // suppress the first one.
        if (linha > 0 && op == m_op)
            return;
        m_op = op;
        const QVariant data = principal.value(linha, principal.fieldIndex(QStringLiteral("DATA_PRODUCAO")));
        m_execucao.AbreEntradas(m_consulta, op.toDouble(), data.toDate());
        std::vector<int> campos;
        // Positions are looked up once per section; campos[0] belongs to column 2, hence the c - 2
        // below.
        for (size_t c = 2; c < m_colunas.size(); ++c)
            campos.push_back(m_fonte.fieldIndex(m_colunas[c].campo));
        QByteArray l;
        // An OP without entries produces no line at all.
        for (int r = 0; m_fonte.fetch(r); ++r) {
            l.clear();
            carimbo::AcrescentaCanonico(l, op, m_colunas[0].tipo);
            l += '\t';
            carimbo::AcrescentaCanonico(l, data, m_colunas[1].tipo);
            for (size_t c = 2; c < m_colunas.size(); ++c) {
                l += '\t';
                // A field the statement lacks leaves its cell empty, but the tab is already
                // written, so the later cells keep their positions.
                if (campos[c - 2] >= 0)
                    carimbo::AcrescentaCanonico(l, m_fonte.value(r, campos[c - 2]), m_colunas[c].tipo);
            }
            l += '\n';
            toma(l);
        }
    }

private:
    const ExecucaoR20 &m_execucao;
    // Must stay declared before m_fonte, which is built on its data set: members are initialised
    // in declaration order and destroyed in reverse.
    data::Query m_consulta;
    relatorios::FonteDataSet m_fonte;
    std::vector<relatorios::ColunaTabela> m_colunas;
    QVariant m_op;
};

} // namespace

std::unique_ptr<carimbo::SecaoSecundaria> EntradasDoCarimbo(const ExecucaoR20 &execucao)
{
    return std::make_unique<EntradasCarimboR20>(execucao);
}

} // namespace r20
