#pragma once
// The one application-level error box, and the wrapper every event handler
// runs through. Qt does not let exceptions cross a slot, so each handler of
// our windows is written as
//
//     connect(botao, &QToolButton::clicked, this, [this] {
//         guarded(this, [&] { ... });
//     });
//
// An Abort shows nothing; any other error shows its message in the standard
// error box (error icon, OK) and the window stays usable.

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

class QWidget;

class ErrorBox {
public:
    // Shows a message in the box; parent may be null.
    using Presenter = std::function<void(QWidget *parent, const QString &message)>;

    static void show(QWidget *parent, const QString &message);

    // Shows the exception being handled (call it inside a catch block, or pass
    // one captured earlier). Abort shows nothing. Never throws.
    static void showException(QWidget *parent, std::exception_ptr error) noexcept;

    // The text an exception shows in the box ("" for Abort).
    static QString message(std::exception_ptr error);

    // Replaces the way the box is shown (tests record the messages instead of
    // blocking on a modal box). An empty presenter restores the standard box.
    // Returns the presenter that was in place.
    static Presenter setPresenter(Presenter presenter);
};

// Records the messages the box would show, for as long as it lives.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    ErrorBoxRecorder(const ErrorBoxRecorder &) = delete;
    ErrorBoxRecorder &operator=(const ErrorBoxRecorder &) = delete;

    QStringList messages() const;
    void clear();

private:
    ErrorBox::Presenter m_previous;
    std::shared_ptr<QStringList> m_messages;
};

// Runs a handler. Returns true when it ran to the end; false when it threw,
// after showing the error (or nothing, for Abort).
template <class F>
bool guarded(QWidget *parent, F &&handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (...) {
        ErrorBox::showException(parent, std::current_exception());
        return false;
    }
}
