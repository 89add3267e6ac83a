#include "C_Print_Form7.h"

#include "Abort.h"
#include "ErrorBox.h"
#include "FreedMemory.h"
#include "Layout.h"
#include "ReportPrinting.h"
#include "U_Preview7.h"
#include "ui_C_Print_Form7.h"

#include <QScopeGuard>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

#include <QTimer>
#include <QToolButton>

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent)
    : TCF_Global_Form7(parent)
    , ui(std::make_unique<Ui::TCF_Print_Form7>())
{
    auto *commands = new QWidget(ToolBar1());
    ui->setupUi(commands);
    commands->move(0, 0);
    B_Visualiza = ui->B_Visualiza;
    B_Imprime = ui->B_Imprime;
    B_Sair = ui->B_Sair;

    for (QToolButton *button : {B_Visualiza, B_Imprime, B_Sair}) {
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        button->setPalette(palette);
    }

    setWindowTitle(QStringLiteral("Relatorio"));
    setClientSize(481, 199);

    EventoVisualizaFilho = [this](QObject *sender) { Relatorio(sender); };
    EventoImprimeFilho = [this](QObject *sender) { Relatorio(sender); };
    connect(B_Visualiza, &QToolButton::clicked, this, &TCF_Print_Form7::ExecutaVisualiza);
    connect(B_Imprime, &QToolButton::clicked, this, &TCF_Print_Form7::ExecutaImprime);
    connect(B_Sair, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_SairClick(); }); });
    BotaoClicado = false;
}

TCF_Print_Form7::~TCF_Print_Form7() = default;

void TCF_Print_Form7::showEvent(QShowEvent *event)
{
    TCF_Global_Form7::showEvent(event);
    guarded(this, [this] { FormShow(); });
}

void TCF_Print_Form7::Relatorio(QObject *) {}

void TCF_Print_Form7::B_SairClick() { close(); }

void TCF_Print_Form7::Preview(QObject *, engine::Report &report)
{
    // Gone when it closes, with its pages: the memory is given back at the
    // command's end, once the run's statements are closed too.
    TCF_Preview7 preview;
    preview.Execute(report);
}

void TCF_Print_Form7::Print(engine::Report &report)
{
    // A long report shows its progress, with Cancelar, after half a second.
    QProgressDialog progress(QStringLiteral("Gerando o relatório..."), QStringLiteral("Cancelar"), 0, 0, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.cancel(); // hidden until the half second has passed
    QElapsedTimer clock;
    clock.start();
    engine::LayoutOptions options;
    options.progress = [&](int pagesDone) {
        if (clock.elapsed() < 500)
            return true;
        if (!progress.isVisible()) {
            progress.reset();
            progress.show();
        }
        progress.setLabelText(QStringLiteral("Gerando página %1...").arg(pagesDone + 1));
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    engine::PageModel pages;
    try {
        pages = engine::layoutReport(report, options);
    } catch (const engine::LayoutCancelled &) {
        throw Abort();
    }
    progress.hide();
    printThroughDialog(pages, this, 0, report.pdfMetadata);
}

void TCF_Print_Form7::ExecutaVisualiza()
{
    guarded(this, [this] { execute(B_Visualiza, EventoVisualizaFilho); });
}

void TCF_Print_Form7::ExecutaImprime()
{
    guarded(this, [this] { execute(B_Imprime, EventoImprimeFilho); });
}

void TCF_Print_Form7::execute(QObject *sender, const std::function<void(QObject *)> &handler)
{
    takeFocus();
    // A click handled while a report is still being produced (a nested loop
    // of the preview or of the engine) is ignored.
    if (BotaoClicado)
        throw Abort();
    BotaoClicado = true;
    const auto reset = qScopeGuard([this] {
        BotaoClicado = false;
        // Again once the windows' deferred deletions have run.
        giveFreedMemoryBack();
        QTimer::singleShot(0, [] { giveFreedMemoryBack(); });
    });
    if (handler)
        handler(sender);
}
