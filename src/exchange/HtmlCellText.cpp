/*
 * Collects a cell's text as a browser would show it. Outside <pre>, a blank is not written when it
 * comes; it is remembered and written as one space before the next visible character, so runs
 * collapse and trailing blanks never appear. text() then turns no-break spaces into blanks and
 * trims.
 */
#include "exchange/HtmlCellText.h"

namespace {

bool isCollapsible(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

} // namespace

void HtmlCellText::append(QStringView text, bool preformatted) {
    for (const QChar c : text) {
        if (preformatted) {
            if (c != u'\r') // a CR LF is one line break
                text_ += c;
            continue;
        }
        if (isCollapsible(c)) {
            // No blank is owed at the start of the cell or right after a line break, so blanks
            // there vanish.
            pendingBlank_ = !text_.isEmpty() && !text_.endsWith(u'\n');
            continue;
        }
        if (pendingBlank_)
            text_ += u' ';
        pendingBlank_ = false;
        text_ += c;
    }
}

void HtmlCellText::lineBreak() {
    pendingBlank_ = false;
    text_ += u'\n';
}

void HtmlCellText::blockBreak() {
    pendingBlank_ = false;
    if (!text_.isEmpty() && !text_.endsWith(u'\n'))
        text_ += u'\n';
}

QString HtmlCellText::text() const {
    QString text = text_;
    text.replace(QChar(QChar::Nbsp), u' ');
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\n'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}
