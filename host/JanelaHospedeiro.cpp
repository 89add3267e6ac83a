#include "host/JanelaHospedeiro.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

JanelaHospedeiro::JanelaHospedeiro(const QString &biblioteca, const QString &arquivoConfig, QWidget *parent)
    : QMainWindow(parent), m_biblioteca(biblioteca), m_arquivoConfig(arquivoConfig)
{
    setWindowTitle(QStringLiteral("Sistema da Planta - Desossa (demonstração)"));
    resize(640, 360);
    m_situacao = new QLabel(QStringLiteral("Módulo de relatórios não carregado."), this);
    m_situacao->setAlignment(Qt::AlignCenter);
    m_situacao->setWordWrap(true);
    setCentralWidget(m_situacao);

    QMenu *relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    struct Item {
        QString titulo;
        QString codigo;
    };
    const Item itens[] = {
        {QStringLiteral("R13 - Mapeamento de Quartos Desossados (versão 7)"), QStringLiteral("r13v7")},
        {QStringLiteral("R13 - Mapeamento de Quartos Desossados (versão 6)"), QStringLiteral("r13v6")},
        {QStringLiteral("R20 - Rastreabilidade - Sintese de Produção (Desossa)"), QStringLiteral("r20")},
        {QStringLiteral("Rastreio - do animal às caixas, da caixa aos animais"), QStringLiteral("rastreio")},
    };
    for (const Item &item : itens) {
        relatorios->addAction(item.titulo, this, [this, c = item.codigo] { abreRelatorio(c, true); });
        relatorios->addAction(item.titulo + QStringLiteral(" - não modal"), this,
                              [this, c = item.codigo] { abreRelatorio(c, false); });
        relatorios->addSeparator();
    }
    relatorios->addAction(QStringLiteral("Sai&r"), this, &QWidget::close);
    QMenu *empresa = menuBar()->addMenu(QStringLiteral("&Empresa"));
    empresa->addAction(QStringLiteral("&Trocar empresa atual..."), this, &JanelaHospedeiro::trocaEmpresa);
}

JanelaHospedeiro::~JanelaHospedeiro()
{
    finaliza();
}

QString JanelaHospedeiro::textoDeConexao() const
{
    QSettings ini(m_arquivoConfig, QSettings::IniFormat);
    return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4\r\n")
        .arg(servidor(), ini.value(QStringLiteral("conexao/usuario")).toString(),
             ini.value(QStringLiteral("conexao/senha")).toString(),
             ini.value(QStringLiteral("conexao/empresa_padrao")).toString());
}

QString JanelaHospedeiro::servidor() const
{
    // A relative database path is taken from the folder above config/ (the
    // repository root), else from the configuration file's own folder.
    QSettings ini(m_arquivoConfig, QSettings::IniFormat);
    const QString banco = ini.value(QStringLiteral("conexao/banco")).toString();
    if (banco.isEmpty() || !QFileInfo(banco).isRelative())
        return banco;
    const QDir pastaConfig = QFileInfo(m_arquivoConfig).absoluteDir();
    for (const QString &candidato : {pastaConfig.filePath(QStringLiteral("../") + banco), pastaConfig.filePath(banco)}) {
        if (QFileInfo::exists(candidato))
            return QFileInfo(candidato).canonicalFilePath();
    }
    return QDir::cleanPath(pastaConfig.filePath(QStringLiteral("../") + banco));
}

bool JanelaHospedeiro::inicia()
{
    if (!QFileInfo::exists(m_arquivoConfig)) {
        falha(QStringLiteral("Arquivo de configuração não encontrado:\n%1").arg(m_arquivoConfig));
        return false;
    }
    // The module reads its own settings (driver, role password) from the same file
    // unless the environment says otherwise.
    if (qEnvironmentVariableIsEmpty("DESOSSA_CONFIG"))
        qputenv("DESOSSA_CONFIG", QFileInfo(m_arquivoConfig).absoluteFilePath().toLocal8Bit());

    if (!m_biblioteca.load()) {
        falha(QStringLiteral("Não foi possível carregar o módulo de relatórios:\n%1").arg(m_biblioteca.errorString()));
        return false;
    }
    m_dbSync = reinterpret_cast<DBSyncXE_t>(m_biblioteca.resolve("DBSyncXE"));
    m_setEmpresa = reinterpret_cast<SetEmpresa_t>(m_biblioteca.resolve("SetEmpresa"));
    m_r13v6 = reinterpret_cast<Ex_F_Relatorio_t>(m_biblioteca.resolve("Ex_F_RMapeamentoDesossaV6"));
    m_r13v7 = reinterpret_cast<Ex_F_Relatorio_t>(m_biblioteca.resolve("Ex_F_RMapeamentoDesossaV7"));
    m_r20 = reinterpret_cast<Ex_F_Relatorio_t>(m_biblioteca.resolve("Ex_F_RRastreabilidadeSinteseDesossaV7"));
    // Optional: a module built before the recall trace still offers the other reports.
    m_rastreio = reinterpret_cast<Ex_F_Relatorio_t>(m_biblioteca.resolve("Ex_F_RRastreio"));
    m_libExit = reinterpret_cast<LibExit_t>(m_biblioteca.resolve("LibExit"));
    m_ultimoErro = reinterpret_cast<UltimoErro_t>(m_biblioteca.resolve("UltimoErro"));
    if (!m_dbSync || !m_setEmpresa || !m_r13v6 || !m_r13v7 || !m_r20 || !m_libExit || !m_ultimoErro) {
        falha(QStringLiteral("A biblioteca %1 não é o módulo de relatórios esperado.").arg(m_biblioteca.fileName()));
        m_biblioteca.unload();
        return false;
    }

    const QByteArray texto = textoDeConexao().toLatin1();
    if (!confere(m_dbSync(0, 0, texto.constData()), QStringLiteral("conectar ao banco de dados")))
        return false;
    QSettings ini(m_arquivoConfig, QSettings::IniFormat);
    m_empresaAtual = ini.value(QStringLiteral("conexao/empresa_padrao")).toInt();
    // The plant system offers only the companies the user may use.
    try {
        // The role password as the module reads it: the environment first, then the file.
        const QString senhaPapel = qEnvironmentVariableIsSet("DESOSSA_ROLE_PASSWORD")
                                       ? qEnvironmentVariable("DESOSSA_ROLE_PASSWORD")
                                       : ini.value(QStringLiteral("papel/senha")).toString();
        m_empresas = LeEmpresasPermitidas(servidor(), ini.value(QStringLiteral("conexao/usuario")).toString(),
                                          ini.value(QStringLiteral("conexao/senha")).toString(), senhaPapel);
    } catch (const std::exception &erro) {
        m_empresas.clear();
        falha(QStringLiteral("Não foi possível ler as empresas permitidas:\n%1").arg(QString::fromUtf8(erro.what())));
    }
    mostraSituacao();
    statusBar()->showMessage(QStringLiteral("Módulo: %1").arg(m_biblioteca.fileName()));
    return true;
}

bool JanelaHospedeiro::confere(int status, const QString &acao)
{
    if (status == 0)
        return true;
    const QString mensagem = m_ultimoErro ? QString::fromUtf8(m_ultimoErro()) : QString();
    falha(QStringLiteral("Falha ao %1:\n%2").arg(acao, mensagem));
    return false;
}

void JanelaHospedeiro::falha(const QString &mensagem)
{
    std::fprintf(stderr, "%s\n", qPrintable(QString(mensagem).replace(QStringLiteral(":\n"), QStringLiteral(": "))));
    if (!m_semCaixas)
        QMessageBox::critical(this, windowTitle(), mensagem);
}

void JanelaHospedeiro::abreRelatorio(const QString &relatorio, bool modal)
{
    Ex_F_Relatorio_t entrada = relatorio == QLatin1String("r13v6") ? m_r13v6
                               : relatorio == QLatin1String("r20") ? m_r20
                               : relatorio == QLatin1String("r13v7") ? m_r13v7
                               : relatorio == QLatin1String("rastreio") ? m_rastreio
                                                                     : nullptr;
    if (!entrada) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Relatório desconhecido ou módulo não carregado: %1").arg(relatorio));
        return;
    }
    confere(entrada(0, modal ? 1 : 0), QStringLiteral("abrir o relatório"));
}

QString JanelaHospedeiro::situacao() const
{
    QSettings ini(m_arquivoConfig, QSettings::IniFormat);
    QString empresa = QString::number(m_empresaAtual);
    for (const EmpresaPermitida &e : m_empresas)
        if (e.codigo == m_empresaAtual)
            empresa = DescricaoEmpresa(e);
    return QStringLiteral("Conectado a %1 como %2, empresa %3.\nUse o menu Relatórios.")
        .arg(servidor(), ini.value(QStringLiteral("conexao/usuario")).toString(), empresa);
}

void JanelaHospedeiro::mostraSituacao()
{
    m_situacao->setText(situacao());
}

void JanelaHospedeiro::trocaEmpresa()
{
    if (!m_setEmpresa)
        return;
    if (m_empresas.isEmpty()) {
        falha(QStringLiteral("Nenhuma empresa permitida ao usuário."));
        return;
    }
    QStringList itens;
    int atual = 0;
    for (const EmpresaPermitida &e : m_empresas) {
        if (e.codigo == m_empresaAtual)
            atual = int(itens.size());
        itens << DescricaoEmpresa(e);
    }
    bool ok = false;
    const QString escolhida = QInputDialog::getItem(this, QStringLiteral("Empresa"), QStringLiteral("Empresa atual:"),
                                                    itens, atual, false, &ok);
    if (ok)
        defineEmpresa(m_empresas.at(itens.indexOf(escolhida)).codigo);
}

bool JanelaHospedeiro::defineEmpresa(int codigo)
{
    if (!m_setEmpresa)
        return false;
    const bool permitida = std::any_of(m_empresas.cbegin(), m_empresas.cend(),
                                       [codigo](const EmpresaPermitida &e) { return e.codigo == codigo; });
    if (!permitida) {
        falha(QStringLiteral("A empresa %1 não está entre as empresas permitidas ao usuário.").arg(codigo));
        return false;
    }
    if (!confere(m_setEmpresa(codigo), QStringLiteral("trocar a empresa")))
        return false;
    m_empresaAtual = codigo;
    mostraSituacao();
    statusBar()->showMessage(QStringLiteral("Empresa atual: %1").arg(codigo));
    return true;
}

void JanelaHospedeiro::finaliza()
{
    if (!m_biblioteca.isLoaded())
        return;
    if (m_libExit)
        m_libExit();
    m_libExit = nullptr;
    m_dbSync = nullptr;
    m_setEmpresa = nullptr;
    m_r13v6 = m_r13v7 = m_r20 = m_rastreio = nullptr;
    m_ultimoErro = nullptr;
    m_biblioteca.unload();
}
