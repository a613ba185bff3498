#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

// The first lines of a fixed-width text file in a fixed-pitch font under a ruler, with the
// column breaks drawn as lines. A click between two characters sets a break there or takes it
// away; from the keyboard, Left and Right move the caret (Home and End to the ends) and Space
// sets or takes away the break at the caret.
class ColumnBreakRuler : public QWidget {
    Q_OBJECT
public:
    explicit ColumnBreakRuler(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    // The character positions where the second, third, ... column start, ascending.
    QList<int> breaks() const { return breaks_; }
    void setBreaks(QList<int> breaks);
    int caret() const { return caret_; }

    QSize sizeHint() const override;

signals:
    void breaksChanged(const QList<int>& breaks);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void toggleBreak(int position);
    int widestLine() const;
    int charWidth() const;
    int lineHeight() const;
    int rulerHeight() const;

    QStringList lines_;
    QList<int> breaks_;
    int caret_ = 1;
};
