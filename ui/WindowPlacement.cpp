/*
 * Centres a window over another one or on its screen, working on the frame so that title bar and
 * borders count.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

void centreWindow(QWidget *window, const QWidget *over)
{
    const bool overVisible = over && over != window && over->isVisible();
    QScreen *screen = overVisible ? over->screen() : window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(overVisible ? over->frameGeometry().center() : free.center());
    // Never over the screen's edge: the title bar stays reachable.
    frame.moveLeft(qMax(free.left(), qMin(frame.left(), free.right() - frame.width() + 1)));
    // qMax comes last, so a window taller than the free area keeps its top edge visible.
    frame.moveTop(qMax(free.top(), qMin(frame.top(), free.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}
