// desossa_relatorio on the R13 and R20 fixtures: the arguments give the same filter value
// and the same pages as the window; every format read back with the report's
// rows and totals; bad arguments and failures with their exit status and
// message, and never a file touched.

#include "Carimbo.h"
#include "CenarioR13.h"
#include "DigestoLinhas.h"
#include "MemoryRowSource.h"
#include "CenarioR20.h"
#include "Layout.h"
#include "MemoryRowSource.h"
#include "NumEdit.h"
#include "PageModel.h"
#include "RelatorioR13.h"
#include "Relatorios.h"
#include "U_RMapeamentoDesossaV6.h"
#include "U_RMapeamentoDesossaV7.h"
#include "U_RRastreabilidadeSinteseDesossaV7.h"
#include "U_Preview7.h"
#include "Verificacao.h"
#include "data/RotinasBanco.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QToolButton>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using baser13::Banco;

namespace {

const QDateTime kImpressao(QDate(2026, 3, 11), QTime(7, 30));

QString dump(engine::Report &r)
{
    engine::LayoutOptions o;
    o.printDateTime = kImpressao;
    return engine::dumpPageModel(engine::layoutReport(r, o));
}

struct Resultado {
    int status = -1;
    QString erro;
};

// The program on a fixture's database.
template <class Cenario>
class ComPrograma : public Cenario {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        config = Cenario::banco->escreveConfiguracao(pasta.filePath("planta.ini"));
    }

    // The program as a user runs it: the password in the environment.
    Resultado roda(QStringList args, const QString &senha = Banco::senhaUsuario(),
                   const QList<std::pair<QString, QString>> &ambiente = {})
    {
        if (!args.contains("--config"))
            args << "--config" << config;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", senha);
        env.remove("DESOSSA_CONFIG");
        for (const auto &[nome, valor] : ambiente)
            env.insert(nome, valor);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }

    // verificar on `arquivo`: its status, and what it said on both outputs.
    std::pair<int, QString> verifica(const QString &arquivo)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", Banco::senhaUsuario());
        env.remove("DESOSSA_CONFIG");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), {"verificar", arquivo, "--config", config});
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    }

    QStringList arquivos() const
    {
        QStringList r = QDir(pasta.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        r.removeAll("planta.ini");
        return r;
    }

    QTemporaryDir pasta;
    QString config;
};

using RelatorioCli = ComPrograma<baser13::ComCenario>;
using RelatorioCliR20 = ComPrograma<cenarior20::ComCenarioR20>;

// The page model of `r` and its PDF text.
QString textoPdf(const QString &pdf)
{
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(texto.waitForFinished(30000));
    return QString::fromUtf8(texto.readAllStandardOutput());
}

// Every cell of the first sheet as [type, text], rows in order.
QJsonArray celulasXlsx(const QString &xlsx)
{
    QProcess leitor;
    leitor.start("/usr/bin/python3",
                 {"-c", "import json, sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                        "print(json.dumps([[(type(c.value).__name__, str(c.value)) for c in r] for r in ws.iter_rows()]))",
                  xlsx});
    EXPECT_TRUE(leitor.waitForFinished(60000));
    EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(leitor.readAllStandardOutput()).array();
}

// A copy of `pdf` as `copia` with one byte of the first page's content stream
// flipped (the first stream after "/Contents N 0 R" names it).
void MudaUmByteDaPagina(const QString &pdf, const QString &copia)
{
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray b = f.readAll();
    const QRegularExpressionMatch m = QRegularExpression("/Contents (\\d+) 0 R").match(QString::fromLatin1(b));
    ASSERT_TRUE(m.hasMatch());
    const qsizetype obj = b.indexOf("\n" + m.captured(1).toLatin1() + " 0 obj\n");
    const qsizetype dados = b.indexOf(">>\nstream\n", obj) + 10;
    b[dados + 20] = char(b[dados + 20] ^ 1);
    QFile g(copia);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(b);
}

// One case: the window's controls and the same filters as arguments.
struct Caso {
    const char *nome;
    r13::Versao versao;
    std::function<void(TCF_RMapeamentoDesossa &)> janela;
    QStringList args;
};

TEST_F(RelatorioCli, MesmosFiltrosPelaJanelaEPelosArgumentos)
{
    const Caso casos[] = {
        {"v7 padrao da linha 1", r13::Versao::V7, [](TCF_RMapeamentoDesossa &w) { w.cbFiltrarDataAbate->click(); },
         {"--abate", "todas"}},
        {"v7 todos os filtros", r13::Versao::V7,
         [](TCF_RMapeamentoDesossa &w) {
             w.cbFiltrarDataAbate->click();
             w.cbFiltrarDataDesossa->click();
             w.cxDateEditDataDesossaInicial->setDateTime(QDateTime(baser13::diaBase(), QTime(8, 5)));
             w.cxDateEditDataDesossaFinal->setDateTime(QDateTime(baser13::diaBase(), QTime(23, 59, 59)));
             w.edtOrdemProducao->setPlainText("1000\n2000");
             w.chkExibirCamara->setChecked(false);
             w.ckbExibePeso->setChecked(false);
             static_cast<TF_RMapeamentoDesossaV7 &>(w).setOrdenacao(1);
             w.edtObservacao->setPlainText("Conferido pelo controle de qualidade.");
         },
         {"--linha", "1", "--abate", "todas", "--desossa", "10/03/2026 08:05:10/03/2026", "--op", "1000,2000",
          "--sem-camara", "--sem-peso", "--ordem", "horario", "--observacao", "Conferido pelo controle de qualidade."}},
        {"v7 periodo de abate e familia", r13::Versao::V7,
         [](TCF_RMapeamentoDesossa &w) {
             w.cxDateEditDataAbate->setDate(QDate(2026, 3, 9));
             w.cxDateEditDataAbateFinal->setDate(QDate(2026, 3, 10));
             w.edtFamilia->setValue(101);
             w.edtFamiliaExit();
             w.cbCamarasSequestro->setChecked(false);
         },
         {"--abate", "09/03/2026:10/03/2026", "--familia", "101", "--sem-sequestro"}},
        {"v6 habilitacao sem legenda nem horario", r13::Versao::V6,
         [](TCF_RMapeamentoDesossa &w) {
             w.cbFiltrarDataAbate->click();
             w.DBLookupComboBoxLinha->setCurrentIndex(w.DBLookupComboBoxLinha->findData(6.0));
             w.edtHabilitacao->setValue(10);
             w.edtHabilitacaoExit();
             w.CkB_ExibirLegenda->setChecked(false);
             w.ckbExibeHorario->setChecked(false);
         },
         {"--linha", "6", "--abate", "todas", "--habilitacao", "10", "--sem-legenda", "--sem-horario"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TCF_RMapeamentoDesossa> janela;
        if (c.versao == r13::Versao::V7)
            janela = std::make_unique<TF_RMapeamentoDesossaV7>();
        else
            janela = std::make_unique<TF_RMapeamentoDesossaV6>();
        QString pelaJanela;
        janela->Visualiza = [&](engine::Report &r) { pelaJanela = dump(r); };
        janela->show();
        c.janela(*janela);
        r13::FiltrosR13 daJanela = janela->Filtros();
        janela->ExecutaVisualiza();
        ASSERT_FALSE(pelaJanela.isEmpty());

        const cli::TipoRelatorio *tipo = cli::TipoRelatorioPorNome(c.versao == r13::Versao::V7 ? "r13v7" : "r13v6");
        ASSERT_TRUE(tipo);
        const cli::Argumentos args = cli::Argumentos::le(c.args, tipo->opcoes);
        r13::FiltrosR13 dosArgumentos = cli::FiltrosR13DosArgumentos(c.versao, args, cli::PresetsR13DoBanco());
        cli::DescricoesR13(dosArgumentos);
        // The deboning preset is "now": bound but ignored while its filter is off.
        if (!daJanela.filtraDataDesossa) {
            daJanela.desossaInicial = daJanela.desossaFinal = QDateTime();
            dosArgumentos.desossaInicial = dosArgumentos.desossaFinal = QDateTime();
        }
        EXPECT_TRUE(daJanela == dosArgumentos);
        EXPECT_EQ(daJanela.descricaoFamilia, dosArgumentos.descricaoFamilia);
        EXPECT_EQ(daJanela.ordensProducao, dosArgumentos.ordensProducao);

        std::unique_ptr<relatorios::ExecucaoRelatorio> execucao = tipo->Prepara(args);
        EXPECT_EQ(dump(execucao->definicao()), pelaJanela);
        EXPECT_TRUE(execucao->tabelas().front().linhas->fetch(0));
    }
}

// The rows of line 1 with the slaughter filter off: six quarters, 410.75 kg.
TEST_F(RelatorioCli, CadaFormatoLidoDeVolta)
{
    const QStringList filtros = {"r13v7", "--linha", "1", "--abate", "todas"};

    const QString pdf = pasta.filePath("R13.pdf");
    Resultado r = roda(filtros + QStringList{"--saida", pdf});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains("r13v7: 6 linhas, 1 páginas -> " + pdf)) << r.erro.toStdString();
    QProcess texto;
    texto.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString paginas = QString::fromUtf8(texto.readAllStandardOutput());
    EXPECT_TRUE(paginas.contains("Mapeamento de Quartos Desossados"));
    EXPECT_TRUE(paginas.contains("410,750")) << paginas.toStdString();
    EXPECT_EQ(paginas.count("Total OP"), 1);
    for (const char *peso : {"50,500", "60,250", "70,000", "80,000"})
        EXPECT_TRUE(paginas.contains(peso)) << peso;

    const QString csv = pasta.filePath("R13.csv");
    r = roda(filtros + QStringList{"--saida", csv});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList linhas = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 7);
    const QStringList titulos = linhas.takeFirst().split(';');
    EXPECT_EQ(titulos.first(), "Data");
    const int colPeso = titulos.indexOf("Peso (kg)"), colSeq = titulos.indexOf("Seq."), colHora = titulos.indexOf("Horário da Desossa");
    ASSERT_GE(colPeso, 0);
    double total = 0;
    QStringList horarios;
    for (const QString &l : linhas) {
        const QStringList campos = l.split(';');
        ASSERT_EQ(campos.size(), titulos.size()) << l.toStdString();
        EXPECT_EQ(campos[0], "10/03/2026");
        total += QString(campos[colPeso]).replace(',', '.').toDouble();
        horarios << campos[colHora];
        EXPECT_FALSE(campos[colPeso].contains('.'));
    }
    EXPECT_NEAR(total, 410.75, 1e-9);
    EXPECT_TRUE(horarios.contains("10/03/2026 08:10:00"));
    EXPECT_GE(colSeq, 0);

    const QString xlsx = pasta.filePath("R13.xlsx");
    r = roda(filtros + QStringList{"--saida", xlsx});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    QProcess leitor;
    leitor.start("/usr/bin/python3",
                 {"-c", "import json, sys, openpyxl\n"
                        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                        "rows = [[(type(c.value).__name__, str(c.value)) for c in r] for r in ws.iter_rows()]\n"
                        "w = [ws.column_dimensions[c.column_letter].width for c in ws[1]]\n"
                        "print(json.dumps({'rows': rows, 'widths': w, 'freeze': ws.freeze_panes}))",
                  xlsx});
    ASSERT_TRUE(leitor.waitForFinished(60000));
    ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    const QJsonObject planilha = QJsonDocument::fromJson(leitor.readAllStandardOutput()).object();
    const QJsonArray celulas = planilha["rows"].toArray();
    ASSERT_EQ(celulas.size(), 7);
    const QJsonArray cabecalho = celulas[0].toArray();
    int xPeso = -1, xData = -1, xOp = -1;
    for (int i = 0; i < cabecalho.size(); ++i) {
        const QString t = cabecalho[i].toArray()[1].toString();
        EXPECT_EQ(t, titulos[i]); // the same columns as the CSV
        if (t == "Peso (kg)")
            xPeso = i;
        if (t == "Data")
            xData = i;
        if (t == "OP")
            xOp = i;
    }
    total = 0;
    for (int i = 1; i < celulas.size(); ++i) {
        const QJsonArray linha = celulas[i].toArray();
        // A number, never text (a whole weight reads back as an int).
        EXPECT_TRUE(QStringList({"float", "int"}).contains(linha[xPeso].toArray()[0].toString()));
        EXPECT_EQ(linha[xData].toArray()[0].toString(), "datetime");
        EXPECT_EQ(linha[xData].toArray()[1].toString(), "2026-03-10 00:00:00");
        EXPECT_EQ(linha[xOp].toArray()[0].toString(), "int");
        total += linha[xPeso].toArray()[1].toString().toDouble();
    }
    EXPECT_NEAR(total, 410.75, 1e-9);
    EXPECT_EQ(planilha["freeze"].toString(), "A2");
    // Widths fit the widest text: the OP description is the widest column.
    const QJsonArray larguras = planilha["widths"].toArray();
    EXPECT_GT(larguras[titulos.indexOf("Descrição OP")].toDouble(), larguras[xOp].toDouble());

    const QString png = pasta.filePath("R13.png");
    r = roda(filtros + QStringList{"--saida", png});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    QImage pagina(pasta.filePath("R13-1.png"));
    EXPECT_FALSE(pagina.isNull());
    EXPECT_GT(pagina.height(), pagina.width()); // A4 portrait
    EXPECT_FALSE(QFile::exists(pasta.filePath("R13-2.png")));
    EXPECT_FALSE(QFile::exists(png));
}

TEST_F(RelatorioCli, SemLinhasAindaDaUmArquivoValido)
{
    for (const char *ext : {"pdf", "csv", "xlsx"}) {
        SCOPED_TRACE(ext);
        const QString saida = pasta.filePath(QStringLiteral("vazio.%1").arg(ext));
        const Resultado r = roda({"r13v6", "--linha", "1", "--abate", "01/01/2020", "--saida", saida});
        EXPECT_EQ(r.status, 0) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains("nenhuma linha")) << r.erro.toStdString();
        EXPECT_TRUE(QFile::exists(saida));
    }
    QProcess info;
    info.start("pdfinfo", {pasta.filePath("vazio.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_EQ(info.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
    QFile csv(pasta.filePath("vazio.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count("\r\n"), 1); // the header only
}

TEST_F(RelatorioCli, ArgumentosInvalidosEFalhasNaoDeixamArquivo)
{
    const QString saida = pasta.filePath("R13.pdf");
    const struct {
        QStringList args;
        int status;
        const char *mensagem;
    } casos[] = {
        {{"r99", "--saida", saida}, 2, "relatório desconhecido 'r99'"},
        {{"r13v7", "--abate", "32/01/2026", "--saida", saida}, 2, "--abate: data inválida '32/01/2026'"},
        {{"r13v7", "--abate", "02/03/2026:01/03/2026", "--saida", saida}, 2, "--abate: o fim do período (01/03/2026) é anterior ao início (02/03/2026)"},
        {{"r13v7", "--desossa", "10/03/2026 18:00:10/03/2026 06:00", "--saida", saida}, 2, "--desossa: o fim do período"},
        {{"r13v7", "--op", "5001,abc", "--saida", saida}, 2, "--op: 'abc' não é um número de ordem de produção"},
        {{"r13v7", "--op", "-5001", "--saida", saida}, 2, "--op: '-5001' não é um número de ordem de produção"},
        {{"r13v7", "--linha", "999999999", "--saida", saida}, 2, "--linha: linha de produção 999999999 não encontrada"},
        {{"r13v7", "--linha", "1"}, 2, "--saida: informe o arquivo"},
        {{"r13v7", "--saida", pasta.filePath("R13.txt")}, 2, "--saida: extensão de"},
        {{"r13v7", "--linha", "1", "--xyz", "--saida", saida}, 2, "--xyz: opção desconhecida"},
        {{"r13v6", "--ordem", "horario", "--saida", saida}, 2, "--ordem: opção desconhecida"},
        {{"r13v7", "--familia", "999", "--saida", saida}, 2, "--familia: Família de Rendimento não encontrada no Sistema!"},
        {{"r13v7", "--linha", "99", "--saida", saida}, 2, "--linha: linha de produção 99 não encontrada"},
        {{"r13v7", "--saida", "/proc/R13.pdf"}, 1, "--saida: não é possível gravar na pasta '/proc'"},
        {{"r13v7", "--saida", pasta.filePath("nao/existe/R13.pdf")}, 1, "--saida: a pasta"},
        {{"r13v7", "--config", pasta.filePath("nenhum.ini"), "--saida", saida}, 2, "--config: arquivo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Resultado r = roda(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.erro.startsWith("desossa_relatorio: ")) << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_EQ(arquivos(), QStringList());
    }
    // A wrong password: the database's message, status 1.
    const Resultado r = roda({"r13v7", "--saida", saida}, "errada");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains("erro do banco de dados")) << r.erro.toStdString();
    EXPECT_EQ(arquivos(), QStringList());
}

TEST_F(RelatorioCli, ArquivoExistenteSobreviveAFalhaESoMudaNoSucesso)
{
    const QString saida = pasta.filePath("R13.xlsx");
    QFile anterior(saida);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("versao anterior");
    anterior.close();
    auto conteudo = [&] {
        QFile f(saida);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    EXPECT_EQ(roda({"r13v7", "--abate", "32/01/2026", "--saida", saida}).status, 2);
    EXPECT_EQ(roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", saida}, "errada").status, 1);
    EXPECT_EQ(conteudo(), "versao anterior");
    EXPECT_EQ(arquivos(), QStringList({"R13.xlsx"}));

    EXPECT_EQ(roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", saida}).status, 0);
    EXPECT_TRUE(conteudo().startsWith("PK")); // a zip, the spreadsheet
    EXPECT_EQ(arquivos(), QStringList({"R13.xlsx"}));
}

// A destination that names a FIFO or a device (directly or through a link) is not
// replaced by a file: the run is refused and the node stays what it was.
TEST_F(RelatorioCli, DestinoQueNaoEArquivoComumERecusado)
{
    const struct {
        const char *nome;
        std::function<bool(const QString &)> cria;
    } casos[] = {
        {"fifo.pdf", [](const QString &c) { return mkfifo(QFile::encodeName(c).constData(), 0600) == 0; }},
        {"nulldev.csv", [](const QString &c) { return QFile::link("/dev/null", c); }},
        {"nulldev.png", [](const QString &c) { return QFile::link("/dev/null", c); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString saida = pasta.filePath(c.nome);
        ASSERT_TRUE(c.cria(saida));
        struct stat antes {};
        ASSERT_EQ(stat(QFile::encodeName(saida).constData(), &antes), 0);
        const Resultado r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", saida});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.erro.contains("não é um arquivo comum")) << r.erro.toStdString();
        struct stat depois {};
        ASSERT_EQ(stat(QFile::encodeName(saida).constData(), &depois), 0);
        EXPECT_EQ(depois.st_mode, antes.st_mode);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        QStringList outros = arquivos();
        outros.removeAll(c.nome);
        EXPECT_EQ(outros, QStringList()) << "nothing written beside it";
        QFile::remove(saida);
    }
}

// The configuration's company must be a number; an empty password variable does not
// hide the file's password.
TEST_F(RelatorioCli, EmpresaDaConfiguracaoESenhaVazia)
{
    QFile original(config);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(original.readAll());
    original.close();
    auto variante = [&](const QString &nome, const QString &conteudo) {
        const QString arquivo = pasta.filePath(nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo.toUtf8());
        return arquivo;
    };
    const QString saida = pasta.filePath("R13.csv");
    const QString letras = variante("letras.ini", QString(texto).replace("empresa_padrao=1", "empresa_padrao=abc"));
    Resultado r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--config", letras, "--saida", saida});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.erro.contains("empresa_padrao")) << r.erro.toStdString();
    EXPECT_FALSE(QFile::exists(saida));

    const QString comSenha = variante("com_senha.ini", QString(texto).replace(
        "[conexao]\n", "[conexao]\nsenha=" + Banco::senhaUsuario() + "\n"));
    r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--config", comSenha, "--saida", saida}, QString());
    EXPECT_EQ(r.status, 0) << r.erro.toStdString();
    EXPECT_TRUE(QFile::exists(saida));
}

// A name as long as the file system allows is the user's to choose; a CSV's
// stamp goes beside it as NAME.carimbo, so its name leaves room for that.
TEST_F(RelatorioCli, NomeDeArquivoNoLimite)
{
    const struct {
        const char *ext;
        int tamanho; // of the name given, extension included
        int tamanhoMaior; // of the longest name written
    } casos[] = {
        {".pdf", 254, 254},
        {".png", 252, 254}, // NAME-1.png
        {".csv", 247, 255}, // NAME.csv.carimbo
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ext);
        const QString nome = QString(c.tamanho - 4, QLatin1Char('r')) + c.ext;
        const Resultado r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", pasta.filePath(nome)});
        EXPECT_EQ(r.status, 0) << r.erro.toStdString();
        int maior = 0;
        for (const QString &escrito : arquivos()) {
            maior = std::max(maior, int(escrito.size()));
            QFile::remove(pasta.filePath(escrito));
        }
        EXPECT_EQ(maior, c.tamanhoMaior);
    }
    const QString longoDemais = pasta.filePath(QString(250, QLatin1Char('r')) + ".csv");
    const Resultado r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", longoDemais});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.erro.contains(".carimbo")) << r.erro.toStdString();
    EXPECT_EQ(arquivos(), QStringList());
}

// The program never opens a window: whatever platform the session names, it writes.
TEST_F(RelatorioCli, PlataformaHerdadaNaoImpedeARodada)
{
    const QList<QList<std::pair<QString, QString>>> ambientes = {
        {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wl-dead"}},
        {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":197"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":197"}},
    };
    for (const auto &ambiente : ambientes) {
        SCOPED_TRACE(ambiente.first().second.toStdString());
        const QString saida = pasta.filePath("R13.pdf");
        const Resultado r = roda({"r13v7", "--linha", "1", "--abate", "todas", "--saida", saida},
                                 Banco::senhaUsuario(), ambiente);
        EXPECT_EQ(r.status, 0) << r.erro.toStdString();
        EXPECT_TRUE(QFile::exists(saida));
        QFile::remove(saida);
    }
}

// A rerun to PNG with fewer pages than the run before it: the older run's
// pages of the same name go, anything else in the folder stays; a failed run
// removes nothing.
TEST_F(RelatorioCli, PngDeNovoComMenosPaginasRemoveAsAntigas)
{
    const QStringList antigas = {"R13-1.png", "R13-2.png", "R13-3.png", "R13-6.png", "R13-12.png"};
    const QStringList alheias = {"R13-0.png", "R13-02.png", "R13-2.png.bak", "R13-x.png", "R13-+3.png",
                                 "R13 -2.png", "Outro-2.png", "R13-2.pdf", "R13-5.PNG", "r13-5.png"};
    for (const QString &nome : antigas + alheias) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("geração anterior");
    }
    ASSERT_TRUE(QDir(pasta.path()).mkdir("R13-4.png")); // a folder is no page of ours
    const QString png = pasta.filePath("R13.png");
    const QStringList filtros = {"r13v7", "--linha", "1", "--abate", "todas", "--saida", png};

    EXPECT_EQ(roda(filtros, "errada").status, 1);
    QStringList esperado = antigas + alheias + QStringList{"R13-4.png"};
    esperado.sort();
    QStringList agora = arquivos();
    agora.sort();
    EXPECT_EQ(agora, esperado);

    const Resultado r = roda(filtros);
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains("removidas 4 páginas de uma geração anterior (R13-2.png ... R13-12.png)"))
        << r.erro.toStdString();
    esperado = alheias + QStringList{"R13-1.png", "R13-4.png"};
    esperado.sort();
    agora = arquivos();
    agora.sort();
    EXPECT_EQ(agora, esperado);
    EXPECT_FALSE(QImage(pasta.filePath("R13-1.png")).isNull()); // this run's page
}

TEST_F(RelatorioCli, AjudaListaCadaOpcaoComExemplo)
{
    QProcess p;
    p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), {"--ajuda"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(p.readAllStandardOutput());
    for (const cli::TipoRelatorio &t : cli::TiposRelatorio()) {
        EXPECT_TRUE(ajuda.contains(t.nome + ": " + t.titulo));
        for (const cli::Opcao &o : t.opcoes)
            EXPECT_TRUE(ajuda.contains("exemplo: " + o.exemplo)) << o.nome.toStdString();
    }
}

// GNU's spellings are the same requests, wherever they stand; nothing connects.
TEST_F(RelatorioCli, AjudaEVersaoPorQualquerGrafia)
{
    const struct {
        QStringList args;
        QString inicio;
    } casos[] = {
        {{"--help"}, "desossa_relatorio: gera"},
        {{"-h"}, "desossa_relatorio: gera"},
        {{"r13v7", "--linha", "2", "--help"}, "desossa_relatorio: gera"},
        {{"--versao"}, "desossa_relatorio " DESOSSA_VERSAO "\n"},
        {{"--version"}, "desossa_relatorio " DESOSSA_VERSAO "\n"},
    };
    for (const auto &c : casos) {
        QProcess p;
        p.start(QStringLiteral(DESOSSA_RELATORIO_EXE), c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith(c.inicio)) << c.args.join(' ').toStdString();
        EXPECT_EQ(p.readAllStandardError(), QByteArray()) << c.args.join(' ').toStdString();
    }
}

// The canonical form the README documents, recomputed here by hand: the digest
// follows every value, and the order the rows are printed in.
TEST(DigestoLinhas, FormaCanonicaDocumentada)
{
    const std::vector<cli::ColunaTabela> colunas = {
        {"Data", "DATA_ENTRADA", cli::TipoColuna::Data},
        {"OP", "OP", cli::TipoColuna::Inteiro},
        {"Peso", "PESO", cli::TipoColuna::Peso},
        {"Horário", "DATA_MOVIMENTO", cli::TipoColuna::DataHora},
        {"Conforme Para", "STATUS", cli::TipoColuna::Texto},
    };
    using Linha = std::vector<QVariant>;
    const Linha a = {QDate(2026, 3, 10), 5001.0, 50.5, QDateTime(QDate(2026, 3, 10), QTime(8, 10)), "UE\tCHN"};
    const Linha b = {QDate(2026, 3, 10), 5002.0, 60.25, QVariant(), "a\\b\nc"};
    auto digesto = [&](const std::vector<Linha> &linhas) {
        engine::MemoryRowSource fonte({"DATA_ENTRADA", "OP", "PESO", "DATA_MOVIMENTO", "STATUS"});
        for (const Linha &l : linhas)
            fonte.addRow(l);
        cli::FonteComDigesto d(fonte, colunas);
        // The layout may come back to a row; each counts once.
        d.fetch(0);
        d.fetch(0);
        return d.conclui();
    };
    const QByteArray esperado = QCryptographicHash::hash("DATA_ENTRADA\tOP\tPESO\tDATA_MOVIMENTO\tSTATUS\n"
                                                         "2026-03-10\t5001\t50.500\t2026-03-10T08:10:00\tUE\\tCHN\n"
                                                         "2026-03-10\t5002\t60.250\t\ta\\\\b\\nc\n",
                                                         QCryptographicHash::Sha256)
                                    .toHex();
    Linha pesoMudado = b;
    pesoMudado[2] = 60.251;
    const struct {
        const char *caso;
        std::vector<Linha> linhas;
        bool igual;
    } casos[] = {
        {"as mesmas linhas", {a, b}, true},
        {"um peso mudado", {a, pesoMudado}, false},
        {"a ordem trocada", {b, a}, false},
        {"uma linha a menos", {a}, false},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(digesto(c.linhas) == esperado, c.igual) << c.caso;
        EXPECT_EQ(digesto(c.linhas), digesto(c.linhas)) << c.caso;
    }
}

TEST(DigestoLinhas, DiferencasNomeiamAsLinhas)
{
    const QList<QByteArray> arquivo = {"1", "2", "3", "4", "5"};
    const struct {
        const char *caso;
        QList<QByteArray> banco;
        QStringList esperado;
    } casos[] = {
        {"iguais", arquivo, {}},
        {"uma alterada", {"1", "2", "x", "4", "5"}, {"linha 3 alterada:\n  no arquivo: 3\n  no banco:   x"}},
        {"uma acrescentada", {"1", "2", "n", "3", "4", "5"}, {"linha 3 acrescentada: n"}},
        {"uma removida", {"1", "3", "4", "5"}, {"linha 2 removida: 2"}},
        {"o fim removido", {"1", "2", "3"}, {"linha 4 removida: 4", "linha 5 removida: 5"}},
    };
    for (const auto &c : casos) {
        int total = -1;
        EXPECT_EQ(cli::Diferencas(arquivo, c.banco, 10, &total), c.esperado) << c.caso;
        EXPECT_EQ(total, c.esperado.size()) << c.caso;
    }
}

// Every format carries the same stamp, readable by the usual tools.
TEST_F(RelatorioCli, CarimboEmCadaFormato)
{
    const QStringList filtros = {"r13v7", "--linha", "1", "--abate", "todas"};
    for (const char *nome : {"R13.pdf", "R13.xlsx", "R13.png"})
        ASSERT_EQ(roda(filtros + QStringList{"--saida", pasta.filePath(nome)}).status, 0) << nome;
    ASSERT_EQ(roda(filtros + QStringList{"--saida", pasta.filePath("R13.csv"), "--carimbo"}).status, 0);

    QProcess meta;
    meta.start("pdfinfo", {"-meta", pasta.filePath("R13.pdf")});
    ASSERT_TRUE(meta.waitForFinished(30000));
    const QString xmp = QString::fromUtf8(meta.readAllStandardOutput());
    const QRegularExpressionMatch digestoPdf = QRegularExpression("<carimbo:linhas_sha256>([0-9a-f]{64})<").match(xmp);
    ASSERT_TRUE(digestoPdf.hasMatch()) << xmp.toStdString();
    const QString digesto = digestoPdf.captured(1);
    for (const char *campo : {"<carimbo:relatorio>r13v7<", "<carimbo:linhas>6<", "<carimbo:usuario>", "<carimbo:banco>",
                              "<carimbo:filtros>--linha 1 --familia 0 --habilitacao 0 --abate todas --ordem sequencia<",
                              "<carimbo:paginas_sha256>"})
        EXPECT_TRUE(xmp.contains(campo)) << campo;
    EXPECT_FALSE(xmp.contains(Banco::senhaUsuario()));

    QProcess planilha;
    planilha.start("/usr/bin/python3",
                   {"-c", "import sys, zipfile, openpyxl, xml.etree.ElementTree as et\n"
                          "openpyxl.load_workbook(sys.argv[1])\n"
                          "ns = {'p': 'http://schemas.openxmlformats.org/officeDocument/2006/custom-properties'}\n"
                          "raiz = et.fromstring(zipfile.ZipFile(sys.argv[1]).read('docProps/custom.xml'))\n"
                          "for p in raiz.findall('p:property', ns): print(p.get('name') + '=' + p[0].text)\n",
                    pasta.filePath("R13.xlsx")});
    ASSERT_TRUE(planilha.waitForFinished(60000));
    const QString propriedades = QString::fromUtf8(planilha.readAllStandardOutput());
    EXPECT_TRUE(propriedades.contains("relatorio=r13v7\n")) << planilha.readAllStandardError().toStdString();
    EXPECT_TRUE(propriedades.contains("linhas_sha256=" + digesto + "\n")) << propriedades.toStdString();

    QImageReader png(pasta.filePath("R13-1.png"));
    EXPECT_EQ(png.text("linhas_sha256"), digesto);

    QFile csv(pasta.filePath("R13.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readLine().startsWith("\xEF\xBB\xBF# carimbo: relatorio=r13v7; "));
    QFile lado(pasta.filePath("R13.csv.carimbo"));
    ASSERT_TRUE(lado.open(QIODevice::ReadOnly));
    const std::optional<cli::Carimbo> c = cli::Carimbo::doTexto(lado.readAll());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->linhasSha256, digesto);
    EXPECT_EQ(c->linhas, 6);
}

TEST_F(RelatorioCli, VerificarDizMesmasLinhasOuQuaisMudaram)
{
    const QStringList filtros = {"r13v7", "--linha", "1", "--abate", "todas"};
    const QString pdf = pasta.filePath("R13.pdf"), csv = pasta.filePath("R13.csv"), xlsx = pasta.filePath("R13.xlsx"),
                  png = pasta.filePath("R13-1.png");
    for (const QString &saida : {pdf, csv, xlsx, pasta.filePath("R13.png")})
        ASSERT_EQ(roda(filtros + QStringList{"--saida", saida}).status, 0) << saida.toStdString();
    auto copia = [&](const QString &nome, const std::function<void(QByteArray &)> &muda) {
        QFile f(pdf);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        muda(bytes);
        QFile g(pasta.filePath(nome));
        EXPECT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(bytes);
        return g.fileName();
    };
    const QString paginaMudada = pasta.filePath("pagina.pdf");
    MudaUmByteDaPagina(pdf, paginaMudada);
    // A weight edited in the sheet (50.5 is stored as it prints).
    const QString celulaMudada = pasta.filePath("celula.xlsx");
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import sys, zipfile\n"
                                            "a = zipfile.ZipFile(sys.argv[1]); b = zipfile.ZipFile(sys.argv[2], 'w')\n"
                                            "for i in a.infolist():\n"
                                            "    d = a.read(i)\n"
                                            "    if i.filename == 'xl/worksheets/sheet1.xml':\n"
                                            "        assert b'<v>50.5</v>' in d\n"
                                            "        d = d.replace(b'<v>50.5</v>', b'<v>50.4</v>', 1)\n"
                                            "    b.writestr(i, d)\n"
                                            "b.close()\n",
                                      xlsx, celulaMudada});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QString outro = pasta.filePath("outro.pdf");
    {
        QPdfWriter escritor(outro);
        QPainter pintor(&escritor);
        pintor.drawText(100, 100, "Mapeamento de Quartos Desossados");
    }

    const struct {
        const char *caso;
        QString arquivo;
        int status;
        QString diz;
    } antes[] = {
        {"PDF recém-gerado", pdf, 0, "mesmas linhas (6)"},
        {"CSV recém-gerado", csv, 0, "mesmas linhas (6)"},
        {"planilha recém-gerada", xlsx, 0, "mesmas linhas (6)"},
        {"PNG recém-gerado", png, 0, "mesmas linhas (6)"},
        {"um peso mudado na planilha", celulaMudada, 2, "arquivo alterado: as células"},
        {"PDF com extensão de planilha", copia("pdf.xlsx", [](QByteArray &) {}), 2, "não tem carimbo"},
        {"um byte de uma página mudado", paginaMudada, 2, "arquivo alterado: as páginas"},
        {"PDF de outro programa", outro, 2, "não tem carimbo"},
    };
    for (const auto &c : antes) {
        const auto [status, texto] = verifica(c.arquivo);
        EXPECT_EQ(status, c.status) << c.caso << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.diz)) << c.caso << texto.toStdString();
    }

    banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = 51.5 WHERE PESO = 50.5");
    const auto [statusPdf, textoPdf] = verifica(pdf);
    const auto [statusCsv, textoCsv] = verifica(csv);
    const auto [statusXlsx, textoXlsx] = verifica(xlsx);
    const auto [statusPng, textoPng] = verifica(png);
    banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = 50.5 WHERE PESO = 51.5");
    for (const QString &texto : {textoPdf, textoXlsx, textoPng}) {
        EXPECT_TRUE(QRegularExpression("linha \\d alterada:\n  no arquivo: .*\\| 50\\.500 \\|.*\n  no banco:   .*\\| 51\\.500 \\|")
                        .match(texto).hasMatch()) << texto.toStdString();
    }
    EXPECT_EQ(statusPdf, 1);
    EXPECT_EQ(statusXlsx, 1);
    EXPECT_EQ(statusPng, 1);
    EXPECT_EQ(statusCsv, 1) << textoCsv.toStdString();
    EXPECT_TRUE(textoCsv.contains(";51,500;")) << textoCsv.toStdString();

    QFile::remove(csv + ".carimbo");
    EXPECT_EQ(verifica(csv).first, 2);
}

// Runs `visualiza` (a filter window's Visualizar, whose preview opens modal)
// and prints the preview's pages to the PDF file `pdf` through its print dialog.
void ImprimeEmArquivoPelaVisualizacao(const std::function<void()> &visualiza, const QString &pdf)
{
    // The preview opens modal, then its print dialog: each step waits for the
    // window before it and is posted, so that no step runs inside another's loop.
    // The timers go with `contexto`, none left for a later test.
    QObject contexto;
    bool impresso = false;
    std::function<void()> passo = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialogo = qobject_cast<QPrintDialog *>(modal)) {
            auto *impressoras = dialogo->findChild<QComboBox *>("printers");
            auto *nome = dialogo->findChild<QLineEdit *>("filename");
            if (!impressoras || !nome) {
                ADD_FAILURE() << "diálogo de impressão sem a impressão em arquivo";
                dialogo->reject();
                return;
            }
            impressoras->setCurrentIndex(impressoras->count() - 1); // printing to a file
            nome->setText(pdf);
            impresso = true;
            QMetaObject::invokeMethod(dialogo, "accept", Qt::QueuedConnection);
        } else if (auto *previa = qobject_cast<TCF_Preview7 *>(modal); previa && previa->Executed) {
            if (impresso) {
                QMetaObject::invokeMethod(previa, "close", Qt::QueuedConnection);
                return;
            }
            QMetaObject::invokeMethod(previa->B_Imprime, "click", Qt::QueuedConnection);
        }
        QTimer::singleShot(50, &contexto, passo);
    };
    QTimer::singleShot(50, &contexto, passo);
    QTimer::singleShot(60000, &contexto, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    visualiza();
}

// Prints the window's report to a PDF file through its preview, then by Imprime
// straight from the window: both files carry the same stamp, which `verifica`
// takes as fresh. Gives the preview's file.
QString ImprimeEmArquivoDosDoisModos(TCF_Print_Form7 &janela, const QTemporaryDir &pasta,
                                     const std::function<std::pair<int, QString>(const QString &)> &verifica)
{
    const QString pdf = pasta.filePath("previa.pdf");
    ImprimeEmArquivoPelaVisualizacao([&] { janela.ExecutaVisualiza(); }, pdf);
    const QString direto = pasta.filePath("direto.pdf");
    ImprimeEmArquivoPelaVisualizacao([&] { janela.ExecutaImprime(); }, direto);
    const auto [status, texto] = verifica(direto);
    EXPECT_EQ(status, 0) << texto.toStdString();
    EXPECT_EQ(texto, verifica(pdf).second);
    return pdf;
}

// A PDF printed to a file from the window's preview carries the run's stamp:
// verificar takes it as it takes the command line's.
TEST_F(RelatorioCli, PdfGravadoPelaVisualizacaoTemCarimbo)
{
    TF_RMapeamentoDesossaV7 janela; // its own Visualiza: the preview window
    janela.show();
    janela.cbFiltrarDataAbate->click();
    const QString pdf = ImprimeEmArquivoDosDoisModos(janela, pasta, [this](const QString &f) { return verifica(f); });
    ASSERT_TRUE(QFileInfo::exists(pdf));

    QProcess info;
    info.start("pdfinfo", {"-meta", pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(meta.contains("<carimbo:relatorio>r13v7</carimbo:relatorio>")) << meta.toStdString();
    EXPECT_TRUE(meta.contains("relatorios_desossa")) << meta.toStdString();
    EXPECT_FALSE(meta.contains(Banco::senhaUsuario())) << meta.toStdString();

    const QString paginaMudada = pasta.filePath("pagina.pdf");
    MudaUmByteDaPagina(pdf, paginaMudada);
    const auto [status, texto] = verifica(pdf);
    EXPECT_EQ(status, 0) << texto.toStdString();
    EXPECT_TRUE(texto.contains("mesmas linhas (6)")) << texto.toStdString();
    EXPECT_EQ(verifica(paginaMudada).first, 2);
    banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = 51.5 WHERE PESO = 50.5");
    const auto [statusMudado, textoMudado] = verifica(pdf);
    banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = 50.5 WHERE PESO = 51.5");
    EXPECT_EQ(statusMudado, 1) << textoMudado.toStdString();
    EXPECT_TRUE(textoMudado.contains("alterada")) << textoMudado.toStdString();
}

// On a full disk the program says so in its own words, and nothing else: the
// libraries' own English lines stay off standard error. The disk is a small
// file system filled up, mounted in a namespace of the test's own.
TEST_F(RelatorioCli, DiscoCheioDizSoAMensagemDoPrograma)
{
    QProcess prova;
    prova.start("unshare", {"-rm", "sh", "-c", "mount -t tmpfs -o size=64k tmpfs \"$1\"", "sh", pasta.path()});
    if (!prova.waitForFinished(30000) || prova.exitStatus() != QProcess::NormalExit || prova.exitCode() != 0)
        GTEST_SKIP() << "sem namespaces de montagem aqui: " << prova.readAllStandardError().toStdString();

    QDir(pasta.path()).mkdir("cheio");
    const QString cheio = pasta.filePath("cheio");
    // Full from the start, and with one block left, so that the small work
    // files fit and the writers themselves meet the full disk.
    for (const auto &[nome, blocos] : {std::pair("R13.xlsx", 64), std::pair("R13.xlsx", 63), std::pair("R13.png", 64),
                                       std::pair("R13.png", 63), std::pair("R13.pdf", 64), std::pair("R13.pdf", 63),
                                       std::pair("R13.csv", 64), std::pair("R13.csv", 63)}) {
        SCOPED_TRACE(QStringLiteral("%1, %2 blocos de 4k ocupados").arg(nome).arg(blocos).toStdString());
        const QString destino = QDir(cheio).filePath(nome);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DESOSSA_PASSWORD", Banco::senhaUsuario());
        env.remove("DESOSSA_CONFIG");
        p.setProcessEnvironment(env);
        p.start("unshare", {"-rm", "sh", "-c",
                            "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 99\n"
                            "dd if=/dev/zero of=\"$1/enche\" bs=4k count=\"$2\" >/dev/null 2>&1\n"
                            "shift 2; exec \"$@\"",
                            "sh", cheio, QString::number(blocos), QStringLiteral(DESOSSA_RELATORIO_EXE), "r13v7", "--linha", "1", "--abate",
                            "todas", "--config", config, "--saida", destino});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << erro.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^desossa_relatorio: [^\n]*'%1[^']*': o disco está cheio\n$")
                                           .arg(QRegularExpression::escape(QDir(cheio).filePath("R13"))))
                        .match(erro)
                        .hasMatch())
            << erro.toStdString();
    }
}

// R20: one case for each way the window's controls and the arguments meet.
struct CasoR20 {
    const char *nome;
    std::function<void(TF_RRastreabilidadeSinteseDesossaV7 &)> janela;
    QStringList args;
};

QStringList campos(const r20::FiltrosR20 &f)
{
    auto data = [](const QDate &d) { return d.toString(Qt::ISODate); };
    return {QString::number(f.linha), f.textoLinha, QString::number(f.filtrarDataProducao), data(f.dataInicio),
            data(f.dataFim), QString::number(f.filtrarDataAbate), data(f.dataAbateInicio), data(f.dataAbateFim),
            QString::number(f.traseiro), QString::number(f.pontaAgulha), QString::number(f.dianteiro),
            f.ordensProducao.join('|'), f.destinos.join('|'), QString::number(f.produto), f.textoProduto,
            f.descricaoProduto, QString::number(f.agruparPorHabilitacao), QString::number(f.assinaturas),
            QString::number(f.opsSemSaida), f.observacao};
}

TEST_F(RelatorioCliR20, MesmosFiltrosPelaJanelaEPelosArgumentos)
{
    const QDate d = cenarior20::diaR20();
    auto producaoNoDia = [d](TF_RRastreabilidadeSinteseDesossaV7 &w) {
        w.dtDataInicio->setDate(d);
        w.dtDataFim->setDate(d);
    };
    const CasoR20 casos[] = {
        {"dia de producao, todas as linhas", producaoNoDia, {"--producao", "10/03/2026"}},
        {"linha, tipos de peca, ops, destinos e opcoes",
         [&](TF_RRastreabilidadeSinteseDesossaV7 &w) {
             producaoNoDia(w);
             w.dblLinhaProducao->setCurrentIndex(w.dblLinhaProducao->findData(1.0));
             w.cbPontaAgulha->setChecked(false);
             w.cbDianteiro->setChecked(false);
             w.edtOrdemProducao->setPlainText("100\n200");
             w.edtDestinos->setPlainText("UE\nMI");
             w.chkTotalizarPorHabilitacao->setChecked(true);
             w.chkAssinaturas->setChecked(false);
             w.edtObservacao->setPlainText("Conferido pelo controle de qualidade.");
         },
         {"--linha", "1", "--producao", "10/03/2026", "--tipo-peca", "traseiro", "--op", "100,200", "--destino",
          "UE,MI", "--agrupar-habilitacao", "--sem-assinaturas", "--observacao", "Conferido pelo controle de qualidade."}},
        {"abate em vez da producao, produto",
         [&](TF_RRastreabilidadeSinteseDesossaV7 &w) {
             w.cbFiltrarDataProducao->click();
             w.cbFiltrarDataAbate->click();
             w.dtDataAbateInicio->setDate(d.addDays(-3));
             w.dtDataAbateFim->setDate(d);
             w.edtProduto->setValue(2001);
             w.edtProdutoExit();
         },
         {"--producao", "todas", "--abate", "07/03/2026:10/03/2026", "--produto", "2001"}},
    };
    for (const CasoR20 &c : casos) {
        SCOPED_TRACE(c.nome);
        TF_RRastreabilidadeSinteseDesossaV7 janela;
        QString pelaJanela;
        janela.Visualiza = [&](engine::Report &r) { pelaJanela = dump(r); };
        janela.show();
        c.janela(janela);
        const r20::FiltrosR20 daJanela = janela.Filtros();
        janela.ExecutaVisualiza();
        ASSERT_FALSE(pelaJanela.isEmpty());

        const cli::TipoRelatorio *tipo = cli::TipoRelatorioPorNome("r20");
        ASSERT_TRUE(tipo);
        const cli::Argumentos args = cli::Argumentos::le(c.args, tipo->opcoes);
        r20::FiltrosR20 dosArgumentos = cli::FiltrosR20DosArgumentos(args, DataHoraServidor().date());
        cli::DescricoesR20(dosArgumentos);
        EXPECT_EQ(campos(dosArgumentos), campos(daJanela));

        std::unique_ptr<relatorios::ExecucaoRelatorio> execucao = tipo->Prepara(args);
        EXPECT_EQ(dump(execucao->definicao()), pelaJanela);
    }
}

// R20 printed to a file from its window's preview: the stamp covers the entries too.
TEST_F(RelatorioCliR20, PdfGravadoPelaVisualizacaoCobreAsEntradas)
{
    const QString pdf = pasta.filePath("previa.pdf");
    TF_RRastreabilidadeSinteseDesossaV7 janela;
    janela.show();
    janela.dtDataInicio->setDate(QDate(2026, 3, 10));
    janela.dtDataFim->setDate(QDate(2026, 3, 10));
    janela.dblLinhaProducao->setCurrentIndex(janela.dblLinhaProducao->findData(1.0));
    ASSERT_EQ(ImprimeEmArquivoDosDoisModos(janela, pasta, [this](const QString &f) { return verifica(f); }), pdf);
    ASSERT_TRUE(QFileInfo::exists(pdf));

    const QString cli = pasta.filePath("R20.pdf");
    ASSERT_EQ(roda({"r20", "--linha", "1", "--producao", "10/03/2026", "--saida", cli}).status, 0);
    const auto [status, diz] = verifica(pdf);
    EXPECT_EQ(status, 0) << diz.toStdString();
    EXPECT_TRUE(diz.contains("e mesmas entradas")) << diz.toStdString();
    EXPECT_EQ(diz, verifica(cli).second);

    banco->executa("UPDATE VELTO_PCP__ORDEM_PRODUCAO SET NUMERO_CERTIFICADO = 'CSN 9' WHERE NUMERO_CERTIFICADO = 'CSN 1'");
    const auto [statusMudado, dizMudado] = verifica(pdf);
    banco->executa("UPDATE VELTO_PCP__ORDEM_PRODUCAO SET NUMERO_CERTIFICADO = 'CSN 1' WHERE NUMERO_CERTIFICADO = 'CSN 9'");
    EXPECT_EQ(statusMudado, 1);
    EXPECT_TRUE(dizMudado.contains("entradas diferentes")) << dizMudado.toStdString();
}

// A day of production: pages, spreadsheet and CSV with the rows and the weight the run has.
// R20's stamp covers the raw-material entries each OP section prints, in both
// sub-reports: a change that only they show is found, and named where the file
// carries them.
TEST_F(RelatorioCliR20, CarimboCobreAsEntradas)
{
    for (const bool agrupar : {false, true}) {
        SCOPED_TRACE(agrupar ? "agrupadas por habilitação" : "entradas");
        QStringList filtros = {"r20", "--linha", "1", "--producao", "10/03/2026"};
        if (agrupar)
            filtros << "--agrupar-habilitacao";
        const QString pdf = pasta.filePath("R20.pdf"), xlsx = pasta.filePath("R20.xlsx"),
                      png = pasta.filePath("R20-1.png");
        for (const QString &saida : {pdf, xlsx, pasta.filePath("R20.png")})
            ASSERT_EQ(roda(filtros + QStringList{"--saida", saida}).status, 0) << saida.toStdString();

        QProcess anexo;
        QDir(pasta.path()).mkdir("anexos");
        anexo.start("pdfdetach", {"-saveall", "-o", pasta.filePath("anexos"), pdf});
        ASSERT_TRUE(anexo.waitForFinished(30000));
        QFile f(pasta.filePath("anexos/entradas.tsv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << anexo.readAllStandardError().toStdString();
        const QByteArray entradas = f.readAll();
        const QList<QByteArray> linhas = entradas.split('\n');
        ASSERT_GT(linhas.size(), 3);
        EXPECT_TRUE(linhas[0].startsWith("SECAO_OP\tSECAO_DATA_PRODUCAO\tDESCRICAO\t")) << linhas[0].toStdString();
        // every entry is one the pages print
        const QString texto = textoPdf(pdf);
        for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
            const QByteArray rastreabilidade = linhas[i].split('\t')[agrupar ? 3 : 4];
            EXPECT_TRUE(texto.contains(QString::fromUtf8(rastreabilidade))) << linhas[i].toStdString();
        }
        QProcess meta;
        meta.start("pdfinfo", {"-meta", pdf});
        ASSERT_TRUE(meta.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(meta.readAllStandardOutput())
                        .contains("<carimbo:entradas_sha256>"
                                  + QCryptographicHash::hash(entradas, QCryptographicHash::Sha256).toHex() + "<"));

        const QString mesmas = QStringLiteral("e mesmas entradas (%1)").arg(linhas.size() - 2);
        for (const QString &arquivo : {pdf, xlsx, png}) {
            const auto [status, diz] = verifica(arquivo);
            EXPECT_EQ(status, 0) << diz.toStdString();
            EXPECT_TRUE(diz.contains(mesmas)) << diz.toStdString();
        }
        // The certificate only the ungrouped entries print.
        banco->executa("UPDATE VELTO_PCP__ORDEM_PRODUCAO SET NUMERO_CERTIFICADO = 'CSN 9' WHERE NUMERO_CERTIFICADO = 'CSN 1'");
        const auto [statusPdf, dizPdf] = verifica(pdf);
        const auto [statusXlsx, dizXlsx] = verifica(xlsx);
        banco->executa("UPDATE VELTO_PCP__ORDEM_PRODUCAO SET NUMERO_CERTIFICADO = 'CSN 1' WHERE NUMERO_CERTIFICADO = 'CSN 9'");
        if (agrupar) {
            EXPECT_EQ(statusPdf, 0) << dizPdf.toStdString();
            EXPECT_EQ(statusXlsx, 0) << dizXlsx.toStdString();
        } else {
            EXPECT_EQ(statusPdf, 1);
            EXPECT_EQ(statusXlsx, 1);
            EXPECT_FALSE(dizPdf.contains("linhas diferentes")) << dizPdf.toStdString();
            EXPECT_TRUE(QRegularExpression("entradas diferentes: o arquivo tem \\d+, o banco dá agora \\d+\n"
                                           "linha \\d+ alterada:\n  no arquivo: .*\\| CSN 1 \\|.*\n  no banco:   .*\\| CSN 9 \\|")
                            .match(dizPdf)
                            .hasMatch())
                << dizPdf.toStdString();
            EXPECT_TRUE(dizXlsx.contains("entradas diferentes")) << dizXlsx.toStdString();
        }
        // Every weighed entry a kilo heavier: both sub-reports print the weights.
        banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = PESO + 1");
        const auto [statusPeso, dizPeso] = verifica(png);
        banco->executa("UPDATE VELTO_PEC__PESAGEM_DESOSSA SET PESO = PESO - 1");
        EXPECT_EQ(statusPeso, 1);
        EXPECT_TRUE(QRegularExpression("entradas diferentes: .*\nlinha \\d+ alterada:").match(dizPeso).hasMatch())
            << dizPeso.toStdString();
    }
}

TEST_F(RelatorioCliR20, CadaFormatoLidoDeVolta)
{
    const QStringList filtros = {"r20", "--linha", "1", "--producao", "10/03/2026"};
    const cli::TipoRelatorio *tipo = cli::TipoRelatorioPorNome("r20");
    std::unique_ptr<relatorios::ExecucaoRelatorio> run = tipo->Prepara(cli::Argumentos::le(filtros.mid(1), tipo->opcoes));
    engine::RowSource &linhas = *run->tabelas().front().linhas;
    int n = 0;
    double peso = 0;
    for (; linhas.fetch(n); ++n)
        peso += linhas.value(n, linhas.fieldIndex("PESO")).toDouble();
    ASSERT_GT(n, 1);

    const QString pdf = pasta.filePath("R20.pdf");
    Resultado r = roda(filtros + QStringList{"--saida", pdf});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("r20: %1 linhas").arg(n))) << r.erro.toStdString();
    const QString paginas = textoPdf(pdf);
    EXPECT_TRUE(paginas.contains("TOTAL DO DESTINO:")) << paginas.toStdString();
    EXPECT_TRUE(paginas.contains("DESOSSA A")) << paginas.toStdString();

    const QString csv = pasta.filePath("R20.csv");
    r = roda(filtros + QStringList{"--saida", csv});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhasCsv = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linhasCsv.size(), n + 1);
    const QStringList titulos = linhasCsv.takeFirst().split(';');
    EXPECT_EQ(titulos.first(), "O.P.");
    const int colPeso = titulos.indexOf("Peso (kg)");
    ASSERT_GE(colPeso, 0);
    double total = 0;
    for (const QString &l : linhasCsv)
        total += QString(l.split(';').value(colPeso)).replace(',', '.').toDouble();
    EXPECT_NEAR(total, peso, 1e-6);

    const QString xlsx = pasta.filePath("R20.xlsx");
    r = roda(filtros + QStringList{"--saida", xlsx});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    const QJsonArray celulas = celulasXlsx(xlsx);
    ASSERT_EQ(celulas.size(), n + 1);
    total = 0;
    for (int i = 1; i < celulas.size(); ++i) {
        const QJsonArray linha = celulas[i].toArray();
        EXPECT_EQ(linha[0].toArray()[0].toString(), "int"); // the OP
        EXPECT_EQ(linha[1].toArray()[0].toString(), "datetime");
        EXPECT_TRUE(QStringList({"float", "int"}).contains(linha[colPeso].toArray()[0].toString()));
        total += linha[colPeso].toArray()[1].toString().toDouble();
    }
    EXPECT_NEAR(total, peso, 1e-6);
}

TEST_F(RelatorioCliR20, ArgumentosInvalidosNaoDeixamArquivo)
{
    const QString saida = pasta.filePath("R20.pdf");
    const struct {
        QStringList args;
        const char *mensagem;
    } casos[] = {
        {{"r20", "--tipo-peca", "traseiro,xyz", "--saida", saida}, "--tipo-peca: valor inválido 'xyz'"},
        {{"r20", "--producao", "10/03/2026:09/03/2026", "--saida", saida}, "--producao: o fim do período"},
        {{"r20", "--produto", "9999", "--saida", saida}, "--produto: Produto 9999 não localizado."},
        {{"r20", "--linha", "4", "--saida", saida}, "--linha: linha de produção 4 não encontrada"},
        {{"r20", "--destino", "UE,,MI", "--saida", saida}, "--destino: destino vazio"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Resultado r = roda(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << r.erro.toStdString();
        EXPECT_EQ(arquivos(), QStringList());
    }
}

} // namespace

// Rows beyond a sheet's capacity go on in further sheets under the same title,
// none lost or repeated; a second table follows in sheets of its own name; the
// count returned is every row of the first table.
TEST(GravaXlsx, LinhasAlemDaFolhaSeguemEmOutraFolha)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const std::vector<cli::ColunaTabela> colunas = {{"OP", "OP", cli::TipoColuna::Inteiro},
                                                    {"Banda", "BANDA", cli::TipoColuna::Texto}};
    const struct {
        int linhas, porFolha;
        QStringList folhas;
    } casos[] = {
        {4, 2, {"Relatorio", "Relatorio (2)", "Detalhe"}},
        {5, 2, {"Relatorio", "Relatorio (2)", "Relatorio (3)", "Detalhe"}},
        {0, 2, {"Relatorio", "Detalhe"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas);
        engine::MemoryRowSource fonte({"OP", "BANDA"});
        for (int i = 0; i < c.linhas; ++i)
            fonte.addRow({1000 + i, i % 2 ? "B" : "A"});
        const QString destino = pasta.filePath(QStringLiteral("R%1.xlsx").arg(c.linhas));
        cli::ArquivoSaida saida(destino);
        engine::MemoryRowSource detalhe({"OP", "BANDA"});
        detalhe.addRow({9000, "A"});
        EXPECT_EQ(cli::GravaXlsx({{"Relatorio", &fonte, colunas}, {"Detalhe", &detalhe, colunas}}, saida, [] {}, {},
                                 c.porFolha),
                  c.linhas);
        saida.commit();

        QProcess leitor;
        leitor.start("/usr/bin/python3",
                     {"-c", "import json, sys, openpyxl\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "print(json.dumps([[ws.title, [[str(c.value) for c in r] for r in ws.iter_rows()]]"
                            " for ws in wb.worksheets]))",
                      destino});
        ASSERT_TRUE(leitor.waitForFinished(60000));
        ASSERT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
        const QJsonArray folhas = QJsonDocument::fromJson(leitor.readAllStandardOutput()).array();
        QStringList nomes, ops;
        for (const QJsonValue &f : folhas) {
            nomes << f[0].toString();
            const QJsonArray linhas = f[1].toArray();
            ASSERT_FALSE(linhas.isEmpty());
            EXPECT_EQ(linhas[0].toArray(), QJsonArray({"OP", "Banda"}));
            EXPECT_LE(linhas.size() - 1, c.porFolha);
            for (int i = 1; i < linhas.size(); ++i)
                ops << linhas[i].toArray()[0].toString();
        }
        EXPECT_EQ(nomes, c.folhas);
        QStringList esperadas;
        for (int i = 0; i < c.linhas; ++i)
            esperadas << QString::number(1000 + i);
        esperadas << "9000";
        EXPECT_EQ(ops, esperadas);
    }
}
