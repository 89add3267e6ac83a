#pragma once
// Reads back a workbook: its custom properties and the cells of its sheets, the
// way any spreadsheet program stores them (inline or shared strings, numbers), so
// that a workbook saved again by another program still reads the same.

#include "LeituraPdf.h"
#include "Saida.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace cli {

class LeituraXlsx {
public:
    explicit LeituraXlsx(const QString &arquivo); // throws ArquivoIlegivel
    ~LeituraXlsx();
    LeituraXlsx(const LeituraXlsx &) = delete;
    LeituraXlsx &operator=(const LeituraXlsx &) = delete;

    // The custom properties as name and text, in their order.
    const std::vector<std::pair<QString, QString>> &propriedades() const { return m_propriedades; }

    // Every sheet's rows in the workbook's order, each sheet's first row (the
    // titles) left out. `linha` gets one row's cells by column: null where empty,
    // QString for text, double for numbers. Sheets are read as they expand, never
    // whole. Throws ArquivoIlegivel.
    using Linha = std::function<void(const std::vector<QVariant> &)>;
    void percorreLinhas(const Linha &linha);

private:
    QByteArray membro(const QString &nome);
    void percorreFolha(const QString &nome, const QStringList &compartilhadas, const Linha &linha);

    void *m_zip = nullptr;
    std::vector<std::pair<QString, QString>> m_propriedades;
};

// A cell as the writer put it there for a column of `tipo`: dates and times back
// from the spreadsheet's day count, the rest as read.
QVariant ValorCelula(const QVariant &celula, TipoColuna tipo);

} // namespace cli
