/*
 * Shows text lines in a fixed-pitch font under a character ruler and keeps a sorted list of column
 * break positions, which a click or the Space key toggles. Every position is a count of characters
 * from the left margin, and it becomes an x coordinate by multiplying with the width of '0', so
 * the ruler, the text and the break lines line up. setBreaks is the only place breaks_ changes:
 * toggleBreak and outside callers both go through it, so breaksChanged fires only when the
 * normalized list really differs.
 */
#include "widgets/ColumnBreakRuler.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Pixel gap around the ruler and the text; character position 0 sits at x = margin.
constexpr int margin = 4;

} // namespace

ColumnBreakRuler::ColumnBreakRuler(QWidget* parent) : QWidget(parent) {
    // A fixed-pitch font gives every character the width charWidth measures, and every
    // position-to-pixel conversion depends on that.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Column breaks"));
}

void ColumnBreakRuler::setLines(const QStringList& lines) {
    lines_ = lines;
    // Tabs become single spaces, so a glyph's index in the line is also its column on the ruler.
    for (QString& line : lines_)
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The size hint depends on the number of lines and on the widest line.
    updateGeometry();
    update();
}

void ColumnBreakRuler::setBreaks(QList<int> breaks) {
    // Normalizes the list: positions at 0 or below are dropped, then it is sorted and duplicates
    // are removed; for example, {5, 0, 12, 5} becomes {5, 12}.
    breaks.removeIf([](int position) { return position <= 0; });
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    // Because the comparison uses the normalized list, setting the same breaks again emits
    // nothing.
    if (breaks == breaks_)
        return;
    breaks_ = breaks;
    update();
    emit breaksChanged(breaks_);
}

void ColumnBreakRuler::toggleBreak(int position) {
    if (position <= 0)
        return;
    QList<int> breaks = breaks_;
    if (breaks.contains(position))
        breaks.removeAll(position);
    else
        breaks << position;
    // setBreaks sorts the added position into place and emits the change.
    setBreaks(breaks);
}

int ColumnBreakRuler::widestLine() const {
    int widest = 0;
    for (const QString& line : lines_)
        widest = std::max(widest, int(line.size()));
    return widest;
}

int ColumnBreakRuler::charWidth() const {
    // The width is at least 1, so the divisions in mousePressEvent and paintEvent never divide by
    // zero.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int ColumnBreakRuler::lineHeight() const {
    return fontMetrics().height();
}

int ColumnBreakRuler::rulerHeight() const {
    return lineHeight() + margin;
}

QSize ColumnBreakRuler::sizeHint() const {
    // Leaves room for the widest line plus one column (at least 60 columns) and for at least 5
    // text lines below the ruler.
    return {2 * margin + charWidth() * std::max(60, widestLine() + 1),
            rulerHeight() + margin + lineHeight() * std::max(5, int(lines_.size()))};
}

void ColumnBreakRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int cw = charWidth();
    // The ruler spans the widget's width or the widest line plus one, whichever is more; with a
    // width of 500 and a cw of 8 it gets (500 - 8) / 8 = 61 columns.
    const int columns = std::max(widestLine() + 1, (width() - 2 * margin) / cw);
    // The ruler: a tick at every character, a longer one every five, the position every ten.
    painter.setPen(palette().text().color());
    const int baseLine = rulerHeight() - 1;
    for (int c = 0; c <= columns; ++c) {
        const int x = margin + c * cw;
        const int tick = c % 10 == 0 ? lineHeight() / 2 : c % 5 == 0 ? lineHeight() / 3 : lineHeight() / 6;
        painter.drawLine(x, baseLine, x, baseLine - tick);
        // Numbers start at 10; column 0 gets the long tick but no number.
        if (c % 10 == 0 && c > 0)
            painter.drawText(x + 2, fontMetrics().ascent(), QString::number(c));
    }
    painter.drawLine(margin, baseLine, margin + columns * cw, baseLine);
    // Text starts below the ruler plus a margin, and each line is drawn at its font baseline.
    for (int i = 0; i < lines_.size(); ++i)
        painter.drawText(margin, rulerHeight() + margin + i * lineHeight() + fontMetrics().ascent(),
                         lines_.at(i));
    // The breaks, and the caret where Space sets one.
    painter.setPen(QPen(palette().highlight().color(), 2));
    for (const int position : breaks_)
        painter.drawLine(margin + position * cw, 0, margin + position * cw, height());
    if (hasFocus()) {
        painter.setPen(QPen(palette().text().color(), 1, Qt::DotLine));
        painter.drawLine(margin + caret_ * cw, 0, margin + caret_ * cw, height());
    }
}

void ColumnBreakRuler::mousePressEvent(QMouseEvent* event) {
    // Rounds to the nearest gap between characters: with a cw of 8, a click at x 29 gives (29 - 4)
    // / 8 = 3.125, so position 3.
    const int position = int(std::lround(double(event->position().x() - margin) / charWidth()));
    // A click left of the first character still moves the caret, to 1, but toggleBreak ignores a
    // position of 0 or below.
    caret_ = std::max(1, position);
    toggleBreak(position);
}

void ColumnBreakRuler::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        // The caret stays between 1 and the widest line's length (at least 1), the range in which
        // Space can set a break.
        caret_ = std::max(1, caret_ - 1);
        break;
    case Qt::Key_Right:
        caret_ = std::min(std::max(widestLine(), 1), caret_ + 1);
        break;
    case Qt::Key_Home:
        caret_ = 1;
        break;
    case Qt::Key_End:
        caret_ = std::max(widestLine(), 1);
        break;
    case Qt::Key_Space:
        toggleBreak(caret_);
        break;
    default:
        // Other keys go to QWidget and skip the repaint below.
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}
