#include "CarimboDaExecucao.h"

#include "data/Global_Library.h"
#include "data/RotinasBanco.h"
#include "reports/comum/ExecucaoRelatorio.h"

#include <QDateTime>

#include <stdexcept>

namespace carimbo {

QString ProgramaDoModulo()
{
    return QStringLiteral("relatorios_desossa " DESOSSA_VERSAO);
}

CarimboDaExecucao::CarimboDaExecucao(relatorios::ExecucaoRelatorio &execucao) : m_execucao(execucao)
{
    if (execucao.nome().isEmpty())
        return;
    engine::Report &definicao = execucao.definicao();
    if (!definicao.source)
        return;
    const data::Connection &conexao = ConexaoPrincipal();
    m_carimbo.relatorio = execucao.nome();
    m_carimbo.titulo = execucao.titulo();
    m_carimbo.programa = ProgramaDoModulo();
    m_carimbo.filtros = JuntaArgumentos(execucao.argumentos());
    m_carimbo.usuario = conexao.userName();
    m_carimbo.empresa = EmpresaAtual().toString();
    m_carimbo.banco = BancoDoCarimbo(conexao.database());
    m_carimbo.geradoEm = QDateTime::currentDateTime();

    m_pasta = std::make_unique<QTemporaryDir>();
    if (!m_pasta->isValid())
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta temporária do carimbo: %1")
                                     .arg(m_pasta->errorString())
                                     .toStdString());
    m_copia = std::make_unique<LinhasCompactadas>(m_pasta->filePath(QStringLiteral("linhas.tsv.z")));
    LinhasCompactadas *copia = m_copia.get();
    m_digesto = std::make_unique<FonteComDigesto>(*definicao.source, execucao.tabelas().front().colunas,
                                                  [copia](const QByteArray &linha) { copia->acrescenta(linha); });
    m_secao = execucao.secaoDoCarimbo();
    if (m_secao) {
        m_copiaSecao = std::make_unique<LinhasCompactadas>(m_pasta->filePath(QStringLiteral("entradas.tsv.z")));
        LinhasCompactadas *copiaSecao = m_copiaSecao.get();
        m_digesto->comSecao(*m_secao, [copiaSecao](const QByteArray &linha) { copiaSecao->acrescenta(linha); });
    }
    m_fonte = definicao.source;
    definicao.source = m_digesto.get();
    definicao.pdfMetadata = [this](const QByteArray &paginas) { return metadados(paginas); };
}

CarimboDaExecucao::~CarimboDaExecucao()
{
    if (!m_digesto)
        return;
    engine::Report &definicao = m_execucao.definicao();
    definicao.source = m_fonte;
    definicao.pdfMetadata = nullptr;
}

engine::DocumentMetadata CarimboDaExecucao::metadados(const QByteArray &paginas)
{
    // A file saved before the layout reached the end still records every row.
    Carimbo c = m_carimbo;
    c.linhasSha256 = QString::fromLatin1(m_digesto->conclui());
    c.linhas = m_digesto->linhas();
    c.paginasSha256 = QString::fromLatin1(paginas);
    m_copia->conclui();
    if (m_secao) {
        c.entradasSha256 = QString::fromLatin1(m_digesto->digestoSecao());
        c.entradas = m_digesto->linhasSecao();
        m_copiaSecao->conclui();
    }
    engine::DocumentMetadata m = c.metadados();
    m.attachments.push_back(AnexoLinhas(m_pasta->filePath(QStringLiteral("linhas.tsv.z"))));
    if (m_secao)
        m.attachments.push_back(AnexoEntradas(m_pasta->filePath(QStringLiteral("entradas.tsv.z"))));
    return m;
}

} // namespace carimbo
