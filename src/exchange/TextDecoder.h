#pragma once

#include "exchange/TableWriter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

// Bytes to text a piece at a time, in UTF-8 (or UTF-16 where a file says so) or Windows-1252: a
// sequence split between pieces is joined, a leading byte order mark dropped. Windows-1252 reads
// the five bytes the code page leaves unused as the control characters of the same number, as
// Windows reads them.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding);
    explicit TextDecoder(QStringDecoder::Encoding unicode);

    QString operator()(QByteArrayView bytes);
    // Whether bytes that are no text of the encoding were met (never for Windows-1252).
    bool hasError() const { return unicode_ && unicode_->hasError(); }

    // UTF-8 when the bytes start with its byte order mark or are valid UTF-8, otherwise
    // Windows-1252. A head cut inside a UTF-8 letter is fine.
    static TextEncoding likeliestEncoding(QByteArrayView head);

private:
    std::optional<QStringDecoder> unicode_;
};
