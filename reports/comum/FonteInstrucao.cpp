#include "FonteInstrucao.h"

namespace relatorios {

void FonteInstrucao::abre()
{
    fecha();
    m_cursor = m_instrucao.openCursor();
    m_aberta = true;
    m_lidas = 0;
}

void FonteInstrucao::fecha()
{
    if (m_aberta)
        m_lidas = rowsRead();
    m_cursor.close();
    m_aberta = false;
    clearRows();
}

void FonteInstrucao::restart()
{
    // A source never opened stays empty rather than run a statement unbound.
    if (m_aberta)
        m_cursor = m_instrucao.openCursor();
}

bool FonteInstrucao::readNext(std::vector<QVariant> &row)
{
    if (!m_cursor.next())
        return false;
    const QVariant *cells = m_cursor.row();
    row.assign(cells, cells + m_cursor.fieldCount());
    return true;
}

} // namespace relatorios
