#pragma once
// Closes every modal window that opens while it lives (report windows, message
// boxes) and remembers their captions, so that a test never waits for a user.

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class FechaModais {
public:
    FechaModais()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            titulos << w->windowTitle();
            if (auto *dialogo = qobject_cast<QDialog *>(w))
                dialogo->done(QDialog::Rejected);
            else
                w->close();
        });
        m_timer.start();
    }

    QStringList titulos;

private:
    QTimer m_timer;
};
