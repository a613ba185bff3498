#pragma once

#include <QString>
#include <QStringView>

// The text of a table cell as a browser shows it: runs of blanks and line ends are one blank,
// <br> is a line break, a paragraph or other block starts a new line, blanks at either end and
// around line breaks are dropped; in <pre> the text stands as it is. A no-break space is a blank
// here, so that a cell holding only "&nbsp;" is empty.
class HtmlCellText {
public:
    void append(QStringView text, bool preformatted);
    void lineBreak();
    // A block (paragraph, list item, ...) starts or ends: a new line unless one has just begun.
    void blockBreak();

    qsizetype size() const { return text_.size(); }
    QString text() const;

private:
    QString text_;
    bool pendingBlank_ = false;
};
