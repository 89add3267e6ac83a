#pragma once
// The digest of a report's rows in their canonical form (README, "Verificação"),
// taken as the rows pass on their way to the layout or to a table writer, so that
// anyone can recompute it from the same rows:
//   a header line with the columns' field names, then one line per row, in the
//   order printed; fields separated by TAB, every line ended by LF, UTF-8;
//   null empty, whole numbers in digits, weights with three decimals and ".",
//   dates YYYY-MM-DD, date-times YYYY-MM-DDTHH:MM:SS; in texts "\" TAB LF CR
//   written as \\ \t \n \r; the SHA-256 of all of it in lower-case hex.

#include "RowSourceDecorator.h"
#include "Sha256.h"
#include "reports/comum/TabelaRelatorio.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace carimbo {

using relatorios::ColunaTabela;
using relatorios::TipoColuna;

// One value in the canonical form, alone or added to a line.
QString TextoCanonico(const QVariant &valor, TipoColuna tipo);
void AcrescentaCanonico(QByteArray &linha, const QVariant &valor, TipoColuna tipo);
// The header line, LF included.
QByteArray CabecalhoCanonico(const std::vector<ColunaTabela> &colunas);

// The stamp's second section (README): rows that hang off the main rows, as
// R20's raw-material entries hang off each OP section. `abre` is called for every
// main row as it is taken, in order, and gives `toma` the canonical lines (LF
// included) that the row opens, none when it opens no section.
class SecaoSecundaria {
public:
    using Toma = std::function<void(const QByteArray &)>;
    virtual ~SecaoSecundaria() = default;
    // The section's columns: the header line's fields.
    virtual std::vector<ColunaTabela> colunas() const = 0;
    virtual void abre(const engine::RowSource &principal, int linha, const Toma &toma) = 0;
};

// Decorates the report's row source: each row is taken once, the first time the
// reader fetches it in order. `linha`, when given, receives every canonical line
// (the header first), for a copy of the rows.
class FonteComDigesto : public engine::RowSourceDecorator {
public:
    using Linha = std::function<void(const QByteArray &)>;
    FonteComDigesto(engine::RowSource &fonte, const std::vector<ColunaTabela> &colunas, Linha linha = {});

    bool fetch(int row) override;

    // Takes the rows the reader never reached (none of a finished layout) and
    // gives the digest in hex.
    QByteArray conclui();
    // Rows taken so far: all of them after conclui().
    int linhas() const { return m_proxima; }

    // Digests `secao` too, before the first row is fetched; `linha` gets its
    // canonical lines (its header first). Its digest and count after conclui().
    void comSecao(SecaoSecundaria &secao, Linha linha = {});
    QByteArray digestoSecao() { return m_secao ? m_hashSecao.hex() : QByteArray(); }
    qint64 linhasSecao() const { return m_linhasSecao; }

private:
    void toma(const QByteArray &linha);

    std::vector<ColunaTabela> m_colunas;
    std::vector<int> m_campos;
    Linha m_linha;
    engine::Sha256 m_hash;
    int m_proxima = 0;
    QByteArray m_linhaAtual; // kept: one allocation for every row
    SecaoSecundaria *m_secao = nullptr;
    Linha m_linhaSecao;
    engine::Sha256 m_hashSecao;
    qint64 m_linhasSecao = 0;
};

} // namespace carimbo
