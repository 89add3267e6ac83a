#pragma once
// How the fields of a report window take the keyboard and the mouse, beyond
// what each control does alone. The base window applies these rules to every
// control it holds, so a derived window gets them without code of its own.

class QEvent;
class QKeyEvent;
class QObject;
class QWidget;

namespace editing {

// True for Enter (either key) without Ctrl, Shift, Alt or Meta: the only
// Enter that moves on like Tab.
bool isPlainEnter(const QKeyEvent *event);

// Tab or Shift+Tab (without Ctrl or Alt) in a multi-line field or a date
// edit: true when it must move to the next or previous control, which these
// controls would otherwise keep (a tab character, the next date section).
// `forward` tells which way.
bool leavesOnTab(const QWidget *focused, const QKeyEvent *event, bool &forward);

// Ctrl+Enter or Shift+Enter in an editable multi-line field: breaks the line
// there and returns true. Anything else: false, nothing done.
bool breakLine(QWidget *focused, const QKeyEvent *event);

// A click into the text of a date or date-time edit selects the section under
// the caret, so that digits typed next fill it and move on, as after Tab.
// Call with every event the window sees; returns nothing and consumes nothing.
void selectDateSectionOnClick(QObject *watched, const QEvent *event);

} // namespace editing
