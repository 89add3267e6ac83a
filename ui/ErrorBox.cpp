#include "ErrorBox.h"

#include "Abort.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <memory>

namespace {

ErrorBox::Presenter &presenter()
{
    static ErrorBox::Presenter current;
    return current;
}

void standardBox(QWidget *parent, const QString &message)
{
    QString title = QApplication::applicationDisplayName();
    if (title.isEmpty())
        title = QStringLiteral("Erro");
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void ErrorBox::show(QWidget *parent, const QString &message)
{
    if (presenter())
        presenter()(parent, message);
    else
        standardBox(parent, message);
}

QString ErrorBox::message(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Abort &) {
        return {};
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? QStringLiteral("Erro inesperado.") : text;
    } catch (...) {
        return QStringLiteral("Erro inesperado.");
    }
}

void ErrorBox::showException(QWidget *parent, std::exception_ptr error) noexcept
{
    try {
        const QString text = message(error);
        if (!text.isEmpty())
            show(parent, text);
    } catch (...) {
        // A failing box must not take the window down with it.
    }
}

ErrorBox::Presenter ErrorBox::setPresenter(Presenter replacement)
{
    return std::exchange(presenter(), std::move(replacement));
}

ErrorBoxRecorder::ErrorBoxRecorder()
    : m_messages(std::make_shared<QStringList>())
{
    auto messages = m_messages;
    m_previous = ErrorBox::setPresenter([messages](QWidget *, const QString &text) {
        messages->append(text);
    });
}

ErrorBoxRecorder::~ErrorBoxRecorder()
{
    ErrorBox::setPresenter(std::move(m_previous));
}

QStringList ErrorBoxRecorder::messages() const { return *m_messages; }

void ErrorBoxRecorder::clear() { m_messages->clear(); }
