#include "NumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <charconv>
#include <cmath>

namespace {

QChar decimalSeparator()
{
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QChar(',') : s.front();
}

QChar thousandsSeparator()
{
    const QString s = QLocale().groupSeparator();
    return s.isEmpty() ? QChar('.') : s.front();
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// QLineEdit's own margin between its frame and the text.
constexpr int editMargin = 2;

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString TNumEdit::format(long double x, int decimals, bool thousands)
{
    decimals = std::clamp(decimals, 0, 18);
    // Infinity and NaN have no digits to show.
    if (!std::isfinite(x))
        return QString();
    // 18 significant digits, as an extended value carries them; the rounding
    // to `decimals` is then done on the decimal digits, half away from zero.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17);
    const std::string sci(buffer, result.ptr);
    const auto e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    int intDigits = std::stoi(sci.substr(e + 1)) + 1;
    const bool zero = x == 0;

    const int keep = intDigits + decimals;
    if (zero || keep < 0) {
        digits = "0";
        intDigits = 1;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0) {
                ++digits[i];
            } else {
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }
    // Pad so that the digits cover the integer part and the decimals.
    if (intDigits <= 0) {
        digits.insert(0, static_cast<size_t>(1 - intDigits), '0');
        intDigits = 1;
    }
    if (static_cast<int>(digits.size()) < intDigits + decimals)
        digits.append(intDigits + decimals - digits.size(), '0');

    QString integer = QString::fromLatin1(digits.data(), intDigits);
    const QString fraction = QString::fromLatin1(digits.data() + intDigits, decimals);
    const bool allZero = digits.find_first_not_of('0') == std::string::npos;
    if (thousands) {
        const QChar sep = thousandsSeparator();
        for (int at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, sep);
    }
    QString text = (x < 0 && !allZero) ? QStringLiteral("-") + integer : integer;
    if (decimals > 0)
        text += decimalSeparator() + fraction;
    return text;
}

long double TNumEdit::parse(const QString &text)
{
    const QChar sep = decimalSeparator();
    std::string buffer = "0";
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c == sep && !hasSeparator) {
            buffer += '.';
            hasSeparator = true;
        } else if (isAsciiDigit(c)) {
            buffer += static_cast<char>(c.unicode());
        }
    }
    long double value = 0;
    std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (buffer != "0" && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

long double TNumEdit::Value() const { return parse(text()); }

void TNumEdit::setValue(long double value)
{
    setText(format(value, m_decimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    const long double value = Value();
    m_decimals = std::clamp(decimals, 0, 18);
    setText(format(value, m_decimals, false));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment)
{
    alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (alignment == QLineEdit::alignment())
        return;
    QLineEdit::setAlignment(alignment);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::formattedText() const { return format(Value(), m_decimals, m_showSeparator); }

bool TNumEdit::inRange() const
{
    if (MaxValue == 0 && MinValue == 0)
        return true;
    const long double value = Value();
    return MinValue <= value && value <= MaxValue;
}

void TNumEdit::beep()
{
    QApplication::beep();
    emit beeped();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    const bool entering = !m_inside;
    m_inside = true;
    if (entering) {
        setText(format(Value(), m_decimals, false));
    }
    QLineEdit::focusInEvent(event);
    if (entering && OnEnter)
        OnEnter();
    // Also when the window comes back to the front: its value may have been
    // set meanwhile, which drops the selection, and a number typed next must
    // replace the value, never join it.
    selectAll();
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const auto reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || m_keepingFocus)
        return;
    if (inRange()) {
        m_inside = false;
        update();
        if (OnExit)
            OnExit();
        return;
    }
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        beep();
    // The focus comes back without a new entry.
    m_keepingFocus = true;
    setFocus(Qt::OtherFocusReason);
    m_keepingFocus = false;
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus selects the whole number.
    if (m_selectOnClick && event->button() == Qt::LeftButton)
        selectAll();
    m_selectOnClick = false;
}

bool TNumEdit::event(QEvent *event)
{
    // Control keys that are no edit command of ours go to the window's
    // shortcuts (the preview's Ctrl+Z, Ctrl+G...) instead of the edit's own.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool clipboard =
            key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut);
        if ((key->modifiers() & Qt::ControlModifier) && !clipboard && key->key() >= Qt::Key_A
            && key->key() <= Qt::Key_Z) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    // The character a key types, as the edit sees it: the clipboard keys and
    // Backspace are control characters; keys that type nothing pass through.
    QChar key;
    if (event->matches(QKeySequence::Copy))
        key = QChar(3);
    else if (event->matches(QKeySequence::Paste))
        key = QChar(22);
    else if (event->matches(QKeySequence::Cut))
        key = QChar(24);
    else if (event->key() == Qt::Key_Backspace)
        key = QChar(8);
    else if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
        key = QChar(event->key() - Qt::Key_A + 1);
    else if (event->text().size() == 1 && event->text().front().isPrint())
        key = event->text().front();

    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = key;
    if (OnKeyPress)
        OnKeyPress(key);
    if (key.isNull() || !filter(key))
        return;
    if (key == typed && key.unicode() < 32)
        QLineEdit::keyPressEvent(event);
    else if (key.unicode() < 32)
        return;
    else
        insert(QString(key));
}

bool TNumEdit::filter(QChar &key)
{
    const QChar sep = decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = sep;
    const int code = key.unicode();
    const bool accepted = code == 3 || code == 8 || code == 22 || code == 24 || key == sep || key == QLatin1Char('-')
                          || isAsciiDigit(key);
    if (!accepted) {
        beep();
        return false;
    }
    // Nothing can be typed in front of the minus sign.
    if (key != QLatin1Char('-') && cursorPosition() == 0 && !hasSelectedText() && Value() < 0) {
        beep();
        return false;
    }
    if (key == sep && m_decimals == 0) {
        beep();
        return false;
    }

    const QString text = this->text();
    const bool allSelected = selectedText().size() == text.size();

    if (key == QLatin1Char('-')) {
        if (allSelected)
            return true;
        // Toggle the sign; the caret keeps its place among the digits.
        const long double value = Value();
        const int caret = cursorPosition();
        QString toggled = text;
        if (value > 0)
            toggled.prepend(QLatin1Char('-'));
        else if (value < 0)
            toggled.remove(0, 1);
        setText(toggled);
        setCursorPosition(std::max(0, caret + static_cast<int>(toggled.size() - text.size())));
        return false;
    }

    if (key == sep) {
        const int at = text.indexOf(sep);
        if (at >= 0 && !allSelected) {
            setCursorPosition(at + 1);
            return false;
        }
        const int caret = cursorPosition();
        if (!allSelected && text.size() - caret > m_decimals) {
            setText(text.left(caret + m_decimals));
            setCursorPosition(caret);
        }
        return true;
    }

    // Full decimals: a digit typed among them takes the place of the last one.
    if (isAsciiDigit(key)) {
        const int at = text.indexOf(sep);
        const int caret = cursorPosition();
        if (at >= 0 && caret > at && text.size() - at - 1 >= m_decimals && !hasSelectedText()) {
            if (caret != text.size()) {
                setText(text.left(text.size() - 1));
                setCursorPosition(caret);
            } else {
                beep();
                return false;
            }
        }
    }
    return true;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QString shown = formattedText();
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(shown);
    const int border = hasFrame() ? 1 : 0;
    const int left = border + editMargin + textMargins().left();
    const int areaLeft = area.x();
    const int areaRight = area.x() + area.width(); // one past the last pixel

    int x = areaLeft + left;
    const Qt::Alignment horizontal = QLineEdit::alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        x = areaRight - textWidth - left - 1;
    else if (horizontal & Qt::AlignHCenter)
        x = (areaLeft + areaRight - textWidth) / 2;
    // Vertically centred as while editing, so that the text does not jump.
    const int y = area.y() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();

    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(QPoint(x, y), shown);
}
