#pragma once
// TCF_Global_Form7: the base of every report window. A fixed-size, centred
// window with the white tool strip along the top, whose controls live in
// ClientArea(); a plain Enter moves on like Tab, Ctrl+Enter and Shift+Enter
// break the line in a multi-line field, Tab leaves a memo or a date edit, and a click into a date edit selects
// the section under the caret (EditingRules.h); controls may carry an exit
// handler that can refuse the value typed (see setExitHandler).

#include <QDialog>
#include <QHash>
#include <exception>
#include <functional>
#include <memory>

namespace Ui {
class TCF_Global_Form7;
}

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    // The derived window's controls go here. It covers the whole client area,
    // under the tool strip, so that control positions count from the window's
    // top-left corner.
    QWidget *ClientArea() const;
    QWidget *ToolBar1() const;

    // Fixed client size, tool strip included.
    void setClientSize(int width, int height);

    // Builds a derived window's definition (a Designer form whose root is a
    // QWidget) into the client area: the root's size becomes the client size
    // and its title, when set, the window's caption.
    template <class Form>
    void setupForm(Form &form)
    {
        form.setupUi(ClientArea());
        adoptClientArea();
    }

    // The exit handler (OnExit) of a control. It runs when the control loses
    // the focus to another control of this window, and when a report command
    // takes the focus away first. If it throws, the focus stays in the control
    // and the error is shown (Abort: nothing is shown). For a TNumEdit it runs
    // only after the range check passed.
    void setExitHandler(QWidget *control, std::function<void()> handler);

    // F3 in the control opens its search (the handler runs guarded), once per
    // press; the key goes on to the control as well.
    void setSearchKey(QWidget *control, std::function<void()> handler);

    // Takes the focus off the focused control (the window itself becomes the
    // active control), so that its exit handler runs now. Throws what that
    // handler threw, and Abort when the control kept the focus (a refused
    // range). Report commands call it first.
    void takeFocus();

protected:
    // A plain Enter moves on like Tab; in a data grid it moves the current
    // column (wrapping) and the grid sees the key as well. Ctrl+Enter and
    // Shift+Enter break the line in a multi-line field. Tab and Shift+Tab
    // leave a multi-line field or a date edit (one stop each). Returns true
    // when consumed.
    virtual bool FormKeyPress(QWidget *focused, QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void adoptClientArea();
    void runExitHandler(QWidget *control);

    std::unique_ptr<Ui::TCF_Global_Form7> ui;
    QHash<QWidget *, std::function<void()>> m_exitHandlers;
    QHash<QWidget *, std::function<void()>> m_searchKeys;
    // While takeFocus() moves the focus, an exit handler's error is kept here
    // for it to rethrow instead of being shown.
    bool m_collectingExit = false;
    std::exception_ptr m_exitError;
    bool m_centred = false;
    bool m_searching = false;
};
