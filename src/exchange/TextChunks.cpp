/*
 * Reads a text file in pieces of a fixed size. Each piece is decoded and its text handed to a
 * callback, until the device ends, the callback stops, or a read fails. open only opens the file
 * read-only and words the error.
 */
#include "exchange/TextChunks.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// At 64 KiB a piece, a 1 MiB file takes 16 reads plus one that returns 0.
constexpr qint64 chunkSize = 64 * 1024;

QString tr(const char* text) {
    return QCoreApplication::translate("TextChunks", text);
}

} // namespace

namespace TextChunks {

bool open(QFile& file, QString* error) {
    if (file.open(QIODevice::ReadOnly))
        return true;
    *error = tr("%1 cannot be opened: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    return false;
}

End read(QIODevice& device, TextDecoder& decode, const std::function<bool(QStringView)>& take,
         QString* error) {
    // One buffer serves every read; it is left uninitialized because only its first `size` bytes
    // are ever decoded.
    QByteArray chunk(chunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 size = device.read(chunk.data(), chunkSize);
        if (size < 0) {
            *error = tr("The file cannot be read: %1").arg(device.errorString());
            return End::Failed;
        }
        if (size == 0)
            return End::Finished;
        // A multi-byte sequence cut at the end of a piece is kept by the decoder and finished with
        // the next piece, so callers see whole characters.
        if (!take(decode(QByteArrayView(chunk.constData(), size))))
            return End::Stopped;
    }
}

} // namespace TextChunks
