#pragma once
// TNumEdit: a one-line edit for numbers with a fixed count of decimals. While
// it has the focus it shows the plain number and filters the keyboard so that
// only a well-formed number can be typed; without the focus it paints the
// number formatted with thousands separators. The value lives only in the
// text. Separators follow the default QLocale (Brazilian Portuguese: "."
// thousands, "," decimals).

#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    long double Value() const;
    void setValue(long double value);

    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // Left, right (the default) or centre; the vertical centring is kept.
    void setAlignment(Qt::Alignment alignment);

    // Range checked when the focus leaves; both 0 means no range.
    long double MinValue = 0;
    long double MaxValue = 0;

    // Runs (instead of the beep) when the range check fails.
    std::function<void(QObject *sender)> OnOutOfRange;
    // Entry into the control, after the text took its fixed form.
    std::function<void()> OnEnter;
    // Leaving the control, only after the range check passed.
    std::function<void()> OnExit;
    // Sees each typed character first; may change it or cancel it (null).
    std::function<void(QChar &key)> OnKeyPress;

    // x in fixed form: `decimals` decimals rounded half away from zero, the
    // locale's decimal separator, and its thousands separators when asked.
    // Empty for infinity and NaN.
    static QString format(long double x, int decimals, bool thousands);
    // The number in a text: its digits and first decimal separator; negative
    // when the text starts with "-". Everything else is skipped.
    static long double parse(const QString &text);

    // The formatted text painted while the control has no focus.
    QString formattedText() const;

signals:
    // A key or a value was refused.
    void beeped();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The keyboard rules for one character; false when it is cancelled.
    bool filter(QChar &key);
    bool inRange() const;
    void beep();

    int m_decimals = 2;
    bool m_showSeparator = true;
    // Inside the control from a real entry until a real exit; switching to
    // another window and back is neither.
    bool m_inside = false;
    bool m_keepingFocus = false;
    bool m_selectOnClick = false;
};
