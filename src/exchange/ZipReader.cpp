/*
 * Reads a zip archive. open loads the directory at the file's end into entries_ and byName_, and
 * must succeed before names, contains, plainSize, entry or readAll can find anything. entry
 * validates one entry and returns a ZipEntryReader, which opens its own QFile, reads stored bytes
 * or inflates deflated ones a chunk at a time, and checks the result against the directory's size
 * and CRC. Every reader adds to one Shared record, whose total caps the bytes inflated across the
 * archive and whose fault keeps the last failure reason for fault().
 */
#include "exchange/ZipReader.h"

#include "exchange/ZipLayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <zlib.h>

namespace {

// The "ZipReader" context groups every message of this file under one translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("ZipReader", text);
}

// Limits each file read and each inflate step, so no single step holds more than 64 KiB.
constexpr qint64 chunkSize = 64 * 1024;
// These are the zip format's markers for "the real value is in a Zip64 record"; open refuses
// archives that use them.
constexpr quint32 zip64Marker = 0xFFFFFFFF;
constexpr quint16 zip64Count = 0xFFFF;

// Little-endian numbers at a position of a byte array the caller has checked is long enough.
quint16 word(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 longWord(const QByteArray& bytes, qint64 at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Returns an empty array when the seek fails and may return fewer bytes than asked, so callers
// compare the size.
QByteArray readAt(QFile& file, qint64 offset, qint64 size) {
    if (!file.seek(offset))
        return {};
    return file.read(size);
}

} // namespace

// One entry's bytes, read from the archive a piece at a time and inflated as they come, checked
// against the sizes and checksum its directory entry gives.
class ZipEntryReader : public QIODevice {
public:
    // The entry is copied, but shared is held by reference, so the ZipReader's Shared must outlive
    // the device.
    ZipEntryReader(const ZipReader::Entry& entry, ZipReader::Shared& shared)
        : entry_(entry), shared_(shared) {}
    // inflateEnd runs only when inflateInit2 succeeded; stored entries never start zlib.
    ~ZipEntryReader() override {
        if (inflating_)
            inflateEnd(&stream_);
    }

    // Expects dataOffset to point past the local header, as ZipReader::entry computes it. Only
    // deflated entries start zlib. Opening the device itself comes last, so a failure earlier
    // leaves it closed.
    bool start(const QString& path, qint64 dataOffset, QString* error) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly) || !file_.seek(dataOffset)) {
            *error = file_.errorString();
            return false;
        }
        packedLeft_ = entry_.packedSize;
        if (entry_.method == ZipLayout::deflatedMethod) {
            // Negative window bits make zlib read raw deflate data, with no zlib header or
            // trailer.
            constexpr int rawWindowBits = -MAX_WBITS; // zip has its own header
            inflating_ = inflateInit2(&stream_, rawWindowBits) == Z_OK;
            if (!inflating_) {
                *error = tr("The decompressor cannot be started.");
                return false;
            }
        }
        return open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    // Reports the end only after the data is finished or has failed and the device's own buffer is
    // drained.
    bool atEnd() const override { return (done_ || failed_) && QIODevice::atEnd(); }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }

    // Each call counts what it produced in this entry and in the shared total, and folds it into
    // the running CRC. The checks run in a set order: too many bytes for this entry, then too many
    // for the archive, then, once the data ends, the exact size and the CRC. For example, an entry
    // said to hold 10 bytes that yields 12 fails at the first check even before the stream ends.
    // Once failed, every later read returns -1.
    qint64 readData(char* data, qint64 maxSize) override {
        if (failed_)
            return -1;
        if (done_ || maxSize <= 0)
            return 0;
        const qint64 produced = entry_.method == ZipLayout::storedMethod ? readStored(data, maxSize)
                                                                         : readDeflated(data, maxSize);
        if (produced < 0)
            return -1;
        size_ += produced;
        shared_.inflated += produced;
        crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(data), uInt(produced));
        if (size_ > entry_.size)
            return fail(tr("%1 holds more than the %2 bytes the archive's directory says.")
                            .arg(entry_.name)
                            .arg(entry_.size));
        if (shared_.inflated > ZipReader::maxInflated)
            return fail(tr("The archive holds more than %1 MiB of data.").arg(ZipReader::maxInflated >> 20));
        if (done_ && size_ != entry_.size)
            return fail(tr("%1 holds %2 bytes, not the %3 the archive's directory says.")
                            .arg(entry_.name)
                            .arg(size_)
                            .arg(entry_.size));
        if (done_ && crc_ != entry_.crc)
            return fail(tr("%1 is damaged: its checksum does not match.").arg(entry_.name));
        return produced;
    }

private:
    // The reason goes both to the device and to the shared record, so ZipReader::fault can report
    // it after QIODevice::read has returned -1.
    qint64 fail(const QString& reason) {
        failed_ = true;
        setErrorString(reason);
        shared_.fault = reason;
        return -1;
    }

    // Reads the smallest of the request, the packed bytes left and chunkSize. With 100000 bytes
    // left and a 1 MiB request, that is 65536. Any short read counts as truncation, and the data
    // ends exactly when no packed bytes remain.
    qint64 readStored(char* data, qint64 maxSize) {
        const qint64 wanted = std::min({maxSize, packedLeft_, chunkSize});
        const qint64 got = file_.read(data, wanted);
        if (got != wanted)
            return fail(tr("%1 is cut short.").arg(entry_.name));
        packedLeft_ -= got;
        done_ = packedLeft_ == 0;
        return got;
    }

    // Output goes straight into the caller's buffer, limited to the smaller of maxSize and
    // chunkSize. input_ holds the bytes zlib points into, so it must stay alive between calls
    // until zlib has used them. Running out of packed bytes before Z_STREAM_END means truncation.
    // Z_BUF_ERROR only means no progress was possible and is not a failure. The return value is
    // the number of output bytes filled.
    qint64 readDeflated(char* data, qint64 maxSize) {
        stream_.next_out = reinterpret_cast<Bytef*>(data);
        stream_.avail_out = uInt(std::min(maxSize, chunkSize));
        while (stream_.avail_out > 0 && !done_) {
            if (stream_.avail_in == 0) {
                if (packedLeft_ == 0)
                    return fail(tr("%1 is cut short.").arg(entry_.name));
                input_ = file_.read(std::min(packedLeft_, chunkSize));
                if (input_.isEmpty())
                    return fail(tr("%1 is cut short.").arg(entry_.name));
                packedLeft_ -= input_.size();
                stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
                stream_.avail_in = uInt(input_.size());
            }
            const int status = inflate(&stream_, Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                done_ = true;
            else if (status != Z_OK && status != Z_BUF_ERROR)
                return fail(tr("%1 is damaged: its compressed data cannot be read.").arg(entry_.name));
            // The loop ends after the first inflate call that produced any output, so a call can
            // return before the buffer is full.
            if (stream_.avail_out < std::min(maxSize, chunkSize))
                break; // hand over what is there
        }
        return std::min(maxSize, chunkSize) - qint64(stream_.avail_out);
    }

    ZipReader::Entry entry_;
    ZipReader::Shared& shared_;
    QFile file_;
    QByteArray input_;
    z_stream stream_{};
    bool inflating_ = false;
    // Compressed bytes still unread in the file.
    qint64 packedLeft_ = 0;
    // Plain bytes produced so far, compared against entry_.size.
    qint64 size_ = 0;
    quint32 crc_ = 0;
    // Set when the stored bytes are used up or zlib reports the end of the stream.
    bool done_ = false;
    bool failed_ = false;
};

ZipReader::ZipReader(QString path) : path_(std::move(path)) {}

ZipReader::~ZipReader() = default;

// The first four bytes are read only to choose between "not a zip" and "cut short" when no end
// record is found.
bool ZipReader::open(QString* error) {
    using namespace ZipLayout;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const qint64 fileSize = file.size();
    const QByteArray start = readAt(file, 0, 4);
    const bool looksLikeZip = start.size() == 4 && longWord(start, 0) == localHeaderSignature;
    // The directory's end record is the last thing in the file, before a comment of up to 64 KiB.
    const qint64 tailSize = std::min(fileSize, directoryEndSize + longestComment);
    const QByteArray tail = readAt(file, fileSize - tailSize, tailSize);
    qint64 endAt = -1;
    // The search runs backward from the last possible start and keeps the first signature whose
    // comment length, at offset 20, fits inside the tail, so a signature-like run inside a comment
    // is skipped. Offsets 10, 12 and 16 then give the entry count, the directory's size and the
    // directory's offset.
    for (qint64 at = tail.size() - directoryEndSize; at >= 0 && endAt < 0; --at)
        if (longWord(tail, at) == directoryEndSignature &&
            at + directoryEndSize + word(tail, at + 20) <= tail.size())
            endAt = at;
    if (endAt < 0) {
        *error = looksLikeZip ? tr("The file is cut short: the archive's directory at its end is missing.")
                              : tr("The file is not a zip archive.");
        return false;
    }
    const quint16 count = word(tail, endAt + 10);
    const quint32 directorySize = longWord(tail, endAt + 12);
    const quint32 directoryOffset = longWord(tail, endAt + 16);
    if (count == zip64Count || directoryOffset == zip64Marker) {
        *error = tr("The archive is in the Zip64 form, which is not read here.");
        return false;
    }
    // The end record's position in the file; the directory must end at or before it.
    const qint64 endOffset = fileSize - tailSize + endAt;
    if (qint64(directoryOffset) + qint64(directorySize) > endOffset) {
        *error = tr("The archive's directory points beyond the end of the file: it is cut short or damaged.");
        return false;
    }
    const QByteArray directory = readAt(file, directoryOffset, directorySize);
    if (directory.size() != qint64(directorySize)) {
        *error = file.errorString();
        return false;
    }
    // directoryOffset_ is set before the loop because each entry's check uses it. The lists are
    // cleared so that a repeated open replaces the entries rather than adding to them.
    directoryOffset_ = directoryOffset;
    entries_.clear();
    byName_.clear();
    qint64 at = 0;
    // i counts from 1 only for the error message. Each header is checked to fit in the directory,
    // and each entry's local header and packed data must end before the directory. Names are
    // always decoded as UTF-8. names reads entries_, so every directory entry is listed, even when
    // two share a name.
    for (int i = 1; i <= count; ++i) {
        const auto damaged = [&] {
            *error = tr("The archive's directory is damaged at entry %1.").arg(i);
            return false;
        };
        if (at + directoryHeaderSize > directory.size() ||
            longWord(directory, at) != directoryHeaderSignature)
            return damaged();
        Entry entry;
        entry.flags = word(directory, at + 8);
        entry.method = word(directory, at + 10);
        entry.crc = longWord(directory, at + 16);
        entry.packedSize = longWord(directory, at + 20);
        entry.size = longWord(directory, at + 24);
        const qint64 nameLength = word(directory, at + 28);
        const qint64 extraLength = word(directory, at + 30);
        const qint64 commentLength = word(directory, at + 32);
        entry.localOffset = longWord(directory, at + 42);
        if (at + directoryHeaderSize + nameLength + extraLength + commentLength > directory.size() ||
            entry.localOffset + localHeaderSize + entry.packedSize > directoryOffset_)
            return damaged();
        entry.name = QString::fromUtf8(directory.mid(at + directoryHeaderSize, nameLength));
        at += directoryHeaderSize + nameLength + extraLength + commentLength;
        byName_.insert(entry.name, qsizetype(entries_.size()));
        entries_.push_back(entry);
    }
    return true;
}

QStringList ZipReader::names() const {
    QStringList all;
    for (const Entry& entry : entries_)
        all << entry.name;
    return all;
}

bool ZipReader::contains(const QString& name) const {
    return byName_.contains(name);
}

// The size the directory claims; it is checked against the real bytes only while reading.
std::optional<qint64> ZipReader::plainSize(const QString& name) const {
    const auto it = byName_.constFind(name);
    if (it == byName_.cend())
        return std::nullopt;
    return entries_[size_t(*it)].size;
}

// Refused before any data is read: encrypted entries, methods other than stored and deflated, a
// stored entry whose two sizes differ, a deflated size beyond packedSize times maxRatio plus
// ratioFreeSize, and any size beyond maxInflated.
std::unique_ptr<QIODevice> ZipReader::entry(const QString& name, QString* error) {
    using namespace ZipLayout;
    const auto found = byName_.constFind(name);
    if (found == byName_.constEnd()) {
        *error = tr("The archive holds no %1.").arg(name);
        return nullptr;
    }
    const Entry& entry = entries_[size_t(*found)];
    if (entry.flags & encryptedFlag) {
        *error = tr("%1 is encrypted.").arg(name);
        return nullptr;
    }
    if (entry.method != storedMethod && entry.method != deflatedMethod) {
        *error = tr("%1 is compressed in a way not read here (method %2).").arg(name).arg(entry.method);
        return nullptr;
    }
    const bool sizeFits = entry.method == storedMethod
                              ? entry.size == entry.packedSize
                              : entry.size <= entry.packedSize * maxRatio + ratioFreeSize;
    if (!sizeFits || entry.size > maxInflated) {
        *error = tr("%1 claims to unpack from %2 to %3 bytes, which no real file does.")
                     .arg(name)
                     .arg(entry.packedSize)
                     .arg(entry.size);
        return nullptr;
    }
    QFile file(path_);
    const QByteArray header =
        file.open(QIODevice::ReadOnly) ? readAt(file, entry.localOffset, localHeaderSize) : QByteArray();
    if (header.size() != localHeaderSize || longWord(header, 0) != localHeaderSignature) {
        *error = tr("%1 is damaged: its header is missing.").arg(name);
        return nullptr;
    }
    // The local header's own name and extra-field lengths, at offsets 26 and 28, can differ from
    // the directory's, so the data offset is taken from them. With localOffset 0, an 8-byte name
    // and no extra field, the data starts at 38.
    const qint64 dataOffset = entry.localOffset + localHeaderSize + word(header, 26) + word(header, 28);
    if (dataOffset + entry.packedSize > directoryOffset_) {
        *error = tr("%1 is damaged: its data runs into the archive's directory.").arg(name);
        return nullptr;
    }
    auto device = std::make_unique<ZipEntryReader>(entry, shared_);
    if (!device->start(path_, dataOffset, error))
        return nullptr;
    return device;
}

// The entry is drained a chunk at a time. A -1 read takes its reason from fault(), which the
// device set when it failed. maxBytes bounds the result: with a maxBytes of 100 and a 150-byte
// entry, the first chunk already exceeds it and nothing is returned.
std::optional<QByteArray> ZipReader::readAll(const QString& name, qint64 maxBytes, QString* error) {
    const std::unique_ptr<QIODevice> device = entry(name, error);
    if (!device)
        return std::nullopt;
    QByteArray bytes;
    char chunk[chunkSize];
    for (;;) {
        const qint64 got = device->read(chunk, chunkSize);
        if (got < 0) {
            *error = fault();
            return std::nullopt;
        }
        if (got == 0)
            break;
        if (bytes.size() + got > maxBytes) {
            *error = tr("%1 is larger than the %2 bytes expected of it.").arg(name).arg(maxBytes);
            return std::nullopt;
        }
        bytes.append(chunk, got);
    }
    return bytes;
}
