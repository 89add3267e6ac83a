#pragma once
// A report's rows as its statement hands them out: the statement runs when the
// run opens the source, and the layout and the file writers read it forward,
// holding no more rows than the page they build. Laid out again (a print after
// the preview), the statement runs again.

#include "RowWindow.h"
#include "data/Cursor.h"
#include "data/Query.h"

namespace relatorios {

class FonteInstrucao : public engine::RowWindow {
public:
    explicit FonteInstrucao(data::Query &instrucao) : m_instrucao(instrucao) {}

    // Runs the statement with its bound parameters; rows are read as asked.
    void abre()
    {
        fecha();
        m_cursor = m_instrucao.openCursor();
        m_aberta = true;
        m_lidas = 0;
    }
    // Ends the statement and lets its rows go, and what the connection kept for it.
    void fecha()
    {
        const bool estavaAberta = m_aberta;
        if (m_aberta)
            m_lidas = rowsRead();
        m_cursor.close();
        m_aberta = false;
        clearRows();
        if (estavaAberta)
            m_instrucao.connection().releaseMemory();
    }
    bool aberta() const { return m_aberta; }
    // No row at all (reads the first one, which stays for the layout).
    bool vazia() { return !fetch(0); }
    // Rows read by the last reading, closed or not.
    int lidas() const { return m_aberta ? rowsRead() : m_lidas; }

    int fieldIndex(const QString &name) const override { return m_cursor.indexOf(name); }

protected:
    void restart() override
    {
        // A source never opened stays empty rather than run a statement unbound.
        if (m_aberta)
            m_cursor = m_instrucao.openCursor();
    }
    bool readNext(std::vector<QVariant> &row) override
    {
        if (!m_cursor.next())
            return false;
        const QVariant *cells = m_cursor.row();
        row.assign(cells, cells + m_cursor.fieldCount());
        return true;
    }

private:
    data::Query &m_instrucao;
    data::Cursor m_cursor;
    bool m_aberta = false;
    int m_lidas = 0;
};

} // namespace relatorios
