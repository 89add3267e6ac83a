#include "EditingRules.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace editing {

namespace {

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers heldModifiers(const QKeyEvent *event)
{
    // The keypad flag only tells which Enter key it was.
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

bool isPlainEnter(const QKeyEvent *event)
{
    return isEnterKey(event) && heldModifiers(event) == Qt::NoModifier;
}

bool leavesOnTab(const QWidget *focused, const QKeyEvent *event, bool &forward)
{
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        return false;
    if (heldModifiers(event) & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!qobject_cast<const QPlainTextEdit *>(focused) && !qobject_cast<const QTextEdit *>(focused)
        && !qobject_cast<const QDateTimeEdit *>(focused))
        return false;
    forward = event->key() == Qt::Key_Tab && !(heldModifiers(event) & Qt::ShiftModifier);
    return true;
}

bool breakLine(QWidget *focused, const QKeyEvent *event)
{
    if (!isEnterKey(event))
        return false;
    const Qt::KeyboardModifiers held = heldModifiers(event);
    if (held != Qt::ControlModifier && held != Qt::ShiftModifier)
        return false;
    // A paragraph break, not the soft line separator Shift+Enter gives by
    // default: the lines are read back one value per line.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focused)) {
        if (plain->isReadOnly())
            return false;
        plain->textCursor().insertBlock();
        plain->ensureCursorVisible();
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(focused)) {
        if (rich->isReadOnly())
            return false;
        rich->textCursor().insertBlock();
        rich->ensureCursorVisible();
        return true;
    }
    return false;
}

void selectDateSectionOnClick(QObject *watched, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<const QMouseEvent *>(event)->button() != Qt::LeftButton)
        return;
    auto *text = qobject_cast<QLineEdit *>(watched);
    auto *edit = text ? qobject_cast<QDateTimeEdit *>(text->parentWidget()) : nullptr;
    // A drag that selected text keeps its selection.
    if (!edit || !edit->isEnabled() || edit->isReadOnly() || text->hasSelectedText())
        return;
    const QDateTimeEdit::Section section = edit->currentSection();
    if (section != QDateTimeEdit::NoSection)
        edit->setSelectedSection(section);
}

} // namespace editing
