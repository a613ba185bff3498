/*
 * Stops a run on a failed property with a readable message, and reads texts and leftover bytes
 * from a fuzz input.
 */
#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>

void FuzzCheck::fail(const char* condition, const QString& detail, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, condition,
                 qPrintable(visible(detail)));
    std::fflush(stderr);
    std::abort();
}

QString FuzzCheck::visible(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        // Only newline and printable ASCII pass as they are; other code units show in hex, so a
        // tab becomes \x{9}.
        if (c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() < 0x7F))
            shown += c;
        else
            shown += QStringLiteral("\\x{%1}").arg(c.unicode(), 0, 16);
    }
    return shown;
}

QString FuzzInput::text(int maxBytes) {
    // The length is drawn before the bytes, so a short input yields a shorter text.
    const int length = below(maxBytes + 1);
    QByteArray bytes;
    while (bytes.size() < length && !empty())
        bytes += char(byte());
    return QString::fromUtf8(bytes);
}

QByteArray FuzzInput::rest() {
    const QByteArray bytes(reinterpret_cast<const char*>(data_ + at_),
                           qsizetype(size_ - std::min(at_, size_)));
    at_ = size_;
    return bytes;
}
