#pragma once
// A statement's rows that also count the page's summary as they pass: the layout
// or a file writer reads the rows once, and each run of the statement counts from
// zero again (a print after the preview runs it again). A source may also wait to
// run its statement until a reader starts it: a spreadsheet's extra sheet costs
// nothing when the run writes only pages.

#include "reports/comum/FonteInstrucao.h"

#include <functional>
#include <vector>

namespace rastreio {

class FonteContada : public relatorios::FonteInstrucao {
public:
    using relatorios::FonteInstrucao::FonteInstrucao;

    // `zera` before the statement runs; `conta` with each row it gives.
    void contaCom(std::function<void()> zera, std::function<void(const std::vector<QVariant> &)> conta)
    {
        m_zera = std::move(zera);
        m_conta = std::move(conta);
    }
    void abre()
    {
        m_aoLer = false;
        if (m_zera)
            m_zera();
        relatorios::FonteInstrucao::abre();
    }
    void fecha()
    {
        m_aoLer = false;
        relatorios::FonteInstrucao::fecha();
    }
    // Runs the statement when a reader first rewinds the rows.
    void abreAoLer()
    {
        fecha();
        m_aoLer = true;
    }
    void rewind() override
    {
        if (m_aoLer)
            abre();
        else
            relatorios::FonteInstrucao::rewind();
    }

protected:
    void restart() override
    {
        if (m_zera && aberta())
            m_zera();
        relatorios::FonteInstrucao::restart();
    }
    bool readNext(std::vector<QVariant> &row) override
    {
        if (!relatorios::FonteInstrucao::readNext(row))
            return false;
        if (m_conta)
            m_conta(row);
        return true;
    }

private:
    std::function<void()> m_zera;
    std::function<void(const std::vector<QVariant> &)> m_conta;
    bool m_aoLer = false;
};

} // namespace rastreio
