#pragma once
// The report's rows in canonical form (DigestoLinhas.h), compressed to a file as
// they pass, so that a PDF can carry them (verificar names the rows that
// changed) without the rows of a month being held in memory.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zlib.h>

namespace cli {

class LinhasCompactadas {
public:
    // Failures name `destino`, the output the rows go with (the file itself when empty).
    explicit LinhasCompactadas(const QString &arquivo, const QString &destino = {}); // throws ErroSaida
    ~LinhasCompactadas();
    LinhasCompactadas(const LinhasCompactadas &) = delete;
    LinhasCompactadas &operator=(const LinhasCompactadas &) = delete;

    void acrescenta(const QByteArray &linha);
    // Ends the stream; the file holds zlib data.
    void conclui();

private:
    void escreve(int modo);

    QFile m_arquivo;
    QString m_destino;
    z_stream m_z{};
    bool m_aberto = false;
};

} // namespace cli
