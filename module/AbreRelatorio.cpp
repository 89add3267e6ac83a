#include "module/AbreRelatorio.h"

#include "data/RotinasBanco.h"
#include "ui/ErrorBox.h"

#include <QScopeGuard>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <stdexcept>

const QString kAvisoRelogio =
    QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

namespace {

AmbienteAbertura ambientePadrao()
{
    AmbienteAbertura a;
    a.relogioServidor = [] { return DataHoraServidor(); };
    a.relogioLocal = [] { return QDateTime::currentDateTime(); };
    a.aviso = [](QWidget *dona, const QString &texto) {
        QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Atenção"), texto, QMessageBox::Ok, dona);
        caixa.exec();
    };
    return a;
}

// Ends a local event loop when the watched window is hidden or closed.
class FimAoFechar : public QObject {
public:
    explicit FimAoFechar(QEventLoop &laco) : m_laco(laco) {}
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::Hide || evento->type() == QEvent::Close)
            m_laco.quit();
        return false;
    }

private:
    QEventLoop &m_laco;
};

void mostraModal(QWidget *janela)
{
    if (auto *dialogo = qobject_cast<QDialog *>(janela)) {
        dialogo->exec();
        return;
    }
    QPointer<QWidget> vigia(janela);
    QEventLoop laco;
    FimAoFechar filtro(laco);
    janela->installEventFilter(&filtro);
    QObject::connect(janela, &QObject::destroyed, &laco, &QEventLoop::quit);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    laco.exec();
    if (vigia)
        vigia->removeEventFilter(&filtro);
}

// A non-modal window returns to the host at once: an error while it shows (its
// show handler reads the database) goes back to the host as the failure, with no
// box left waiting and no window left behind.
void mostraNaoModal(QWidget *janela)
{
    QPointer<QWidget> vigia(janela);
    QStringList mensagens;
    try {
        ErrorBoxRecorder gravador;
        janela->show();
        mensagens = gravador.messages();
    } catch (...) {
        delete vigia.data();
        throw;
    }
    if (mensagens.isEmpty() && vigia)
        return;
    delete vigia.data();
    throw std::runtime_error(mensagens.isEmpty() ? std::string("A janela do relatório não pôde ser aberta.")
                                                 : mensagens.join(QLatin1Char('\n')).toStdString());
}

} // namespace

AmbienteAbertura &AmbienteAbreRelatorio()
{
    static AmbienteAbertura ambiente = ambientePadrao();
    return ambiente;
}

void RestauraAmbienteAbreRelatorio()
{
    AmbienteAbreRelatorio() = ambientePadrao();
}

bool RelogiosProximos(const QDateTime &servidor, const QDateTime &local)
{
    // 0.125 day in milliseconds; whole milliseconds keep "exactly 3 hours" exact.
    constexpr qint64 limite = 3LL * 60 * 60 * 1000;
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca <= limite && diferenca >= -limite;
}

void AbreRelatorio(QWidget *janela, bool modal)
{
    AmbienteAbertura &ambiente = AmbienteAbreRelatorio();
    const QDateTime servidor = ambiente.relogioServidor();
    const QDateTime local = ambiente.relogioLocal();

    if (!modal) {
        mostraNaoModal(janela);
        return;
    }

    // A modal window is freed however it ends.
    const auto libera = qScopeGuard([vigia = QPointer<QWidget>(janela)] { delete vigia.data(); });
    if (!RelogiosProximos(servidor, local))
        ambiente.aviso(janela->parentWidget(), kAvisoRelogio);
    else
        mostraModal(janela);
}
