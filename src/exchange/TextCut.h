#pragma once

#include <QString>

// The first `length` UTF-16 units of text, one fewer when the cut would split a character in two.
inline QString cutText(const QString& text, qsizetype length) {
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}
