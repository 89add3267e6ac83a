#pragma once
// The files desossa_relatorio writes: the pages as PDF or PNG, the rows as a
// spreadsheet (XLSX) or as CSV. Every file is written into a temporary folder
// beside its destination and renamed over it only when complete, so a failed or
// interrupted run leaves the previous file as it was.

#include "Carimbo.h"
#include "DigestoLinhas.h"
#include "DocumentMetadata.h"
#include "LinhasCompactadas.h"
#include "Layout.h"
#include "PageModel.h"
#include "ReportDefinition.h"
#include "RowSource.h"
#include "reports/comum/TabelaRelatorio.h"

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

// The rows' tables and their columns are the reports' own (TabelaRelatorio.h).
using relatorios::ColunaTabela;
using relatorios::TabelaRelatorio;
using relatorios::TipoColuna;

// The stamp is shared with the module's windows.
using carimbo::AcrescentaCanonico;
using carimbo::CabecalhoCanonico;
using carimbo::Carimbo;
using carimbo::FonteComDigesto;
using carimbo::JuntaArgumentos;
using carimbo::kAnexoEntradas;
using carimbo::kAnexoLinhas;
using carimbo::LinhasCompactadas;
using carimbo::SecaoSecundaria;
using carimbo::SeparaArgumentos;
using carimbo::TextoCanonico;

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
    // A path in the temporary folder for a work file that goes with the folder.
    QString rascunho(const QString &nome) const { return m_pasta->filePath(nome); }
    // Renames every temporary file over its destination; the destinations.
    QStringList commit();

private:
    QString m_destino;
    std::unique_ptr<QTemporaryDir> m_pasta;
    int m_trava = -1; // the folder, locked while this run lives
    std::vector<std::pair<QString, QString>> m_arquivos; // temporary, final
};

// A writer's failure to write `arquivo`: "o disco está cheio" when the file
// system says so (the libraries give no common word for it), else `detalhe`.
ErroSaida FalhaDeGravacao(const QString &arquivo, const QString &detalhe);

// Removes the temporary folders that runs ended without cleaning up (SIGKILL, a
// crash) left in `pasta`: only this program's, of this user, untouched for
// `idade` seconds and not locked (a run in progress holds its own). Quietly
// leaves what it cannot remove; the folders removed.
constexpr qint64 kIdadeTemporarioAbandonado = 15 * 60;
QStringList LimpaTemporariosAntigos(const QString &pasta, qint64 idade = kIdadeTemporarioAbandonado);

// Called between rows or pages; throws to stop the writing.
using Continua = std::function<void()>;

// Lays the report out straight into the PDF, page by page, so a month of pages
// is never held at once; the number of pages in `paginas`.
// `metadados` is asked for once every page is written.
void GravaPdf(engine::Report &relatorio, const engine::LayoutOptions &opcoes, ArquivoSaida &saida, int *paginas,
              const engine::PdfMetadataProvider &metadados);
// One PNG per page: <nome>-1.png, <nome>-2.png, ... beside the destination, each
// with `metadados` in text chunks; the first page also carries the metadata's
// attachments (TextoPng.h).
void GravaPng(const engine::PageModel &paginas, ArquivoSaida &saida, double dpi, const Continua &continua,
              const engine::DocumentMetadata &metadados);
// After the pages of `destino` are in place: removes the pages of the same name
// beyond `paginas` that an earlier, longer run left, so that the folder holds
// one run; the files removed. Throws ErroSaida when one cannot be removed.
QStringList RemovePaginasAntigas(const QString &destino, int paginas);
// The writers read the rows forward, once, and return how many they wrote.
// The spreadsheet has a sheet per table, named after it, in order; it returns
// the rows of the first. A sheet holds the title and 1,048,575 rows; the rows
// beyond go on in further sheets ("Relatorio (2)", ...) under the same title.
// `metadados`, asked for after the rows, become the workbook's custom properties.
constexpr int kLinhasPorFolha = 1048575;
int GravaXlsx(const std::vector<TabelaRelatorio> &tabelas, ArquivoSaida &saida, const Continua &continua,
              const std::function<engine::DocumentMetadata()> &metadados = {}, int linhasPorFolha = kLinhasPorFolha);
// ";" between fields, decimal comma, UTF-8 with its byte-order mark, CR LF;
// `primeiraLinha`, when given, asked for after the rows and written before the titles.
int GravaCsv(engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas, ArquivoSaida &saida,
             const Continua &continua, const std::function<QString()> &primeiraLinha = {});

// ARQUIVO.carimbo beside the destination, renamed with it.
void GravaCarimbo(const Carimbo &carimbo, ArquivoSaida &saida);

// The rows kept for the stamp in the temporary folder, as `nome`; failures are
// the output's (ErroSaida naming the destination).
std::unique_ptr<LinhasCompactadas> CopiaDasLinhas(ArquivoSaida &saida, const QString &nome);

// One CSV line without its end: cells quoted where they hold ";", quotes or line breaks.
QByteArray LinhaCsv(const QStringList &celulas);
// The source's fields of the columns (-1 where missing), and row `linha` as a CSV line.
std::vector<int> CamposCsv(const engine::RowSource &linhas, const std::vector<ColunaTabela> &colunas);
QByteArray LinhaCsv(const engine::RowSource &linhas, int linha, const std::vector<ColunaTabela> &colunas,
                    const std::vector<int> &campos);

// A cell as the CSV and the column widths show it.
QString TextoCelula(const QVariant &valor, TipoColuna tipo);

} // namespace cli
