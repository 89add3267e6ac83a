#pragma once
// The report's rows in canonical form (DigestoLinhas.h), compressed to a file as
// they pass, so that a PDF can carry them (verificar names the rows that
// changed) without the rows of a month being held in memory.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#include <zlib.h>

namespace carimbo {

class LinhasCompactadas {
public:
    // Called with the file system's words when the file cannot be written, or
    // with none when zlib fails; it throws the caller's own error. Without it,
    // std::runtime_error.
    using Falha = std::function<void(const QString &detalhe)>;
    explicit LinhasCompactadas(const QString &arquivo, Falha falha = {});
    ~LinhasCompactadas();
    LinhasCompactadas(const LinhasCompactadas &) = delete;
    LinhasCompactadas &operator=(const LinhasCompactadas &) = delete;

    void acrescenta(const QByteArray &linha);
    // Ends the stream; the file holds zlib data. Again: nothing.
    void conclui();

private:
    void escreve(int modo);
    [[noreturn]] void falha(const QString &detalhe);

    QFile m_arquivo;
    Falha m_falha;
    z_stream m_z{};
    bool m_aberto = false;
};

} // namespace carimbo
