#pragma once
// The files desossa_relatorio writes: the pages as PDF or PNG, the rows as a
// spreadsheet (XLSX) or as CSV. Every file is written into a temporary folder
// beside its destination and renamed over it only when complete, so a failed or
// interrupted run leaves the previous file as it was.

#include "Layout.h"
#include "PageModel.h"
#include "ReportDefinition.h"
#include "RowSource.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace cli {

// An output failure (exit status 1).
class ErroSaida : public std::runtime_error {
public:
    explicit ErroSaida(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

enum class Formato { Pdf, Png, Xlsx, Csv };

// By the file's extension, without regard to case; nothing for any other.
std::optional<Formato> FormatoDoArquivo(const QString &caminho);
// Whether the format takes the laid-out pages (PDF, PNG) or only the rows.
bool FormatoDePaginas(Formato formato);

// One column of the rows' table: its title, the data set's field and how its
// values are written.
enum class TipoColuna {
    Texto,
    Inteiro,
    Peso,    // three decimals
    Data,    // dd/mm/aaaa
    DataHora // dd/mm/aaaa hh:mm:ss
};
struct ColunaTabela {
    QString titulo;
    QString campo;
    TipoColuna tipo;
};

// The destination of one run. Created before any work, so that an unwritable
// folder is found at once; commit() renames the finished files over their
// destinations; without it the temporary folder goes with everything in it.
class ArquivoSaida {
public:
    explicit ArquivoSaida(const QString &destino); // throws ErroSaida
    ~ArquivoSaida();

    const QString &destino() const { return m_destino; }
    // A path in the temporary folder for the file that becomes `final`.
    QString temporario(const QString &final);
    // Renames every temporary file over its destination; the destinations.
    QStringList commit();

private:
    QString m_destino;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::vector<std::pair<QString, QString>> m_arquivos; // temporary, final
};

// Called between rows or pages; throws to stop the writing.
using Continua = std::function<void()>;

// Lays the report out straight into the PDF, page by page, so a month of pages
// is never held at once; the number of pages in `paginas`.
void GravaPdf(engine::Report &relatorio, const engine::LayoutOptions &opcoes, ArquivoSaida &saida, int *paginas);
// One PNG per page: <nome>-1.png, <nome>-2.png, ... beside the destination.
void GravaPng(const engine::PageModel &paginas, ArquivoSaida &saida, double dpi, const Continua &continua);
// The writers read the rows forward, once, and return how many they wrote.
// A sheet holds the title and 1,048,575 rows; the rows beyond go on in further
// sheets ("Relatorio (2)", ...) under the same title.
constexpr int kLinhasPorFolha = 1048575;
int GravaXlsx(engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas, ArquivoSaida &saida,
              const Continua &continua, int linhasPorFolha = kLinhasPorFolha);
// ";" between fields, decimal comma, UTF-8 with its byte-order mark, CR LF.
int GravaCsv(engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas, ArquivoSaida &saida,
             const Continua &continua);

// A cell as the CSV and the column widths show it.
QString TextoCelula(const QVariant &valor, TipoColuna tipo);

} // namespace cli
