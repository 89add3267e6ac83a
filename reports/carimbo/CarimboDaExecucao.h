#pragma once
// The stamp of a run shown in a window, so that the PDFs the preview or the
// print dialog write to a file carry it as the command line's do. While it
// lives, the run's definition reads its rows through the digest, whose canonical
// lines go compressed to a scratch file as the pages are laid out (never held in
// memory), and the definition's `pdfMetadata` gives the stamp to the writer.

#include "Carimbo.h"
#include "DigestoLinhas.h"
#include "LinhasCompactadas.h"

#include <QTemporaryDir>

#include <memory>

namespace relatorios {
class ExecucaoRelatorio;
}

namespace carimbo {

// What the module's stamps give as `programa`.
QString ProgramaDoModulo();

class CarimboDaExecucao {
public:
    // On the prepared run; a run without a name (ExecucaoRelatorio::nome) is
    // left as it is. The user and database of the main connection.
    explicit CarimboDaExecucao(relatorios::ExecucaoRelatorio &execucao);
    // The definition's source and metadata as they were; the scratch file goes.
    ~CarimboDaExecucao();
    CarimboDaExecucao(const CarimboDaExecucao &) = delete;
    CarimboDaExecucao &operator=(const CarimboDaExecucao &) = delete;

    bool ativo() const { return m_digesto != nullptr; }

private:
    engine::DocumentMetadata metadados(const QByteArray &paginas);

    relatorios::ExecucaoRelatorio &m_execucao;
    engine::RowSource *m_fonte = nullptr;
    Carimbo m_carimbo;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<LinhasCompactadas> m_copia;
    std::unique_ptr<SecaoSecundaria> m_secao;
    std::unique_ptr<LinhasCompactadas> m_copiaSecao;
    std::unique_ptr<FonteComDigesto> m_digesto;
};

} // namespace carimbo
