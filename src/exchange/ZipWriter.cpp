/*
 * Writes a zip archive into one file in a single forward pass, going back only to patch each
 * entry's checksum and sizes. ZipWriter::begin writes an entry's local header with those fields
 * zeroed, then opens a ZipEntryDevice over the same QFile. Every byte then written to entry() is
 * checksummed, counted and either copied or deflated straight into the file. The next begin, or
 * finish, ends that device, seeks back to fill the header and returns to the end; finish then
 * appends the central directory and its end record from the collected Entry records. The first
 * error is kept, and from then on every begin, add and finish returns false.
 */
#include "exchange/ZipWriter.h"

#include "exchange/ZipLayout.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <limits>
#include <zlib.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ZipWriter", text);
}

using ZipLayout::directoryEndSignature;
using ZipLayout::directoryHeaderSignature;
using ZipLayout::localHeaderSignature;
// Where a local header holds the checksum, followed by the two sizes.
constexpr qint64 checksumOffset = 14;
using ZipLayout::namesInUtf8;
// The largest value a 32-bit size or offset field can hold; beyond it Zip64 records would be
// needed, and none are written.
constexpr quint64 largest = std::numeric_limits<quint32>::max();
constexpr size_t mostEntries = std::numeric_limits<quint16>::max();

// Little-endian, as every zip field is: 0x1234 goes out as the bytes 0x34, 0x12.
void put16(QByteArray& out, quint16 value) {
    out += char(value & 0xFF);
    out += char(value >> 8);
}

// Low half first, so 0x11223344 goes out as 44 33 22 11.
void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value & 0xFFFF));
    put16(out, quint16(value >> 16));
}

quint16 methodNumber(ZipWriter::Method method) {
    return method == ZipWriter::Method::Deflated ? ZipLayout::deflatedMethod : ZipLayout::storedMethod;
}

// The version a reader needs: 2.0 for deflated entries, 1.0 for stored ones.
quint16 versionNeeded(ZipWriter::Method method) {
    return method == ZipWriter::Method::Deflated ? 20 : 10;
}

// Sets the UTF-8 name flag only when some byte of the encoded name is 0x80 or above; a pure ASCII
// name carries no flags.
quint16 flagsOf(const QByteArray& name) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? 0 : namesInUtf8;
}

} // namespace

// The bytes of one entry on their way into the archive: counted, checked and, when deflated,
// compressed as they come.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(QFile& file, ZipWriter::Method method) : m_file(file), m_method(method) {
        m_stream.zalloc = Z_NULL;
        m_stream.zfree = Z_NULL;
        m_stream.opaque = Z_NULL;
    }
    // deflateEnd runs only after a successful deflateInit2, which is what m_deflating records; a
    // stored entry never sets it.
    ~ZipEntryDevice() override {
        if (m_deflating)
            deflateEnd(&m_stream);
    }

    // Called once before any write. A stored entry only opens the device; a deflated one sets up
    // the compressor first and stays closed if that fails, so begin reports the failure.
    bool start() {
        if (m_method == ZipWriter::Method::Deflated) {
            // Raw deflate, without zlib's own header: zip has its own.
            constexpr int rawWindowBits = -MAX_WBITS;
            constexpr int memoryLevel = 8;
            m_deflating = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawWindowBits,
                                       memoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
            if (!m_deflating)
                return false;
        }
        return open(QIODevice::WriteOnly);
    }

    // Flushes what the compressor still holds; false when any byte was not written.
    bool end() {
        close();
        if (m_failed || m_method == ZipWriter::Method::Stored)
            return !m_failed;
        m_stream.next_in = nullptr;
        m_stream.avail_in = 0;
        return compress(Z_FINISH);
    }

    bool failed() const { return m_failed; }
    quint32 crc() const { return m_crc; }
    quint64 plainSize() const { return m_size; }
    quint64 packedSize() const { return m_packedSize; }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    // The checksum and plain size come from the caller's bytes before they are packed. Pieces of
    // at most 1 GiB keep each length within zlib's uInt, so a 2.5 GiB write becomes 1 GiB, 1 GiB
    // and 0.5 GiB. After any failure every write returns -1.
    qint64 writeData(const char* data, qint64 length) override {
        if (m_failed)
            return -1;
        for (qint64 done = 0; done < length;) {
            const uInt chunk = uInt(std::min<qint64>(length - done, 1 << 30));
            const auto* bytes = reinterpret_cast<const Bytef*>(data + done);
            m_crc = crc32(m_crc, bytes, chunk);
            m_size += chunk;
            if (m_method == ZipWriter::Method::Stored) {
                if (!store(data + done, chunk))
                    return -1;
            } else {
                m_stream.next_in = const_cast<Bytef*>(bytes);
                m_stream.avail_in = chunk;
                if (!compress(Z_NO_FLUSH))
                    return -1;
            }
            done += chunk;
        }
        return length;
    }

private:
    // packedSize counts only bytes the file accepted; a short write marks the device failed and
    // takes the file's reason as its own.
    bool store(const char* bytes, qint64 length) {
        if (m_file.write(bytes, length) != length) {
            m_failed = true;
            setErrorString(m_file.errorString());
            return false;
        }
        m_packedSize += quint64(length);
        return true;
    }

    // Runs the compressor over its input (to its end, when finishing) and stores what it gives.
    bool compress(int flush) {
        char packed[1 << 16];
        for (;;) {
            m_stream.next_out = reinterpret_cast<Bytef*>(packed);
            m_stream.avail_out = sizeof packed;
            const int status = deflate(&m_stream, flush);
            if (status == Z_STREAM_ERROR) {
                m_failed = true;
                setErrorString(QCoreApplication::translate("ZipWriter", "The compressor failed."));
                return false;
            }
            if (!store(packed, qint64(sizeof packed - m_stream.avail_out)))
                return false;
            if (flush == Z_FINISH ? status == Z_STREAM_END : m_stream.avail_out != 0)
                return true;
        }
    }

    QFile& m_file;
    ZipWriter::Method m_method;
    z_stream m_stream{};
    bool m_deflating = false;
    bool m_failed = false;
    quint32 m_crc = 0;
    quint64 m_size = 0;
    quint64 m_packedSize = 0;
};

// One time stamp, taken here, is given to every entry in DOS form. The hour takes the top five
// bits, the minute the next six and halved seconds the low five, so 14:37:59 becomes 14<<11 |
// 37<<5 | 29 = 29885. The date packs years since 1980, clamped at zero, then month and day.
ZipWriter::ZipWriter(const QString& path) : m_file(path) {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    m_dosTime = quint16(time.hour() << 11 | time.minute() << 5 | time.second() / 2);
    m_dosDate = quint16(std::max(day.year() - 1980, 0) << 9 | day.month() << 5 | day.day());
    // Unbuffered: a write that fails says why (a full disk) there and then; QFile's buffer would
    // lose the reason. Entries go out in the compressor's large pieces.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        m_error = m_file.errorString();
}

// m_entry is declared after m_file, so an open entry's device, which refers to the file, is
// destroyed first. Without finish the file is left with no directory.
ZipWriter::~ZipWriter() = default;

// The writer does not see a failed write to entry() until the entry ends, so while no error is
// recorded, the open device's own reason is given.
QString ZipWriter::errorString() const {
    return m_error.isEmpty() && m_entry && m_entry->failed() ? m_entry->errorString() : m_error;
}

// Keeps only the first reason, so failures that follow from it do not hide it; returning false
// lets it end a || chain.
bool ZipWriter::fail(const QString& error) {
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool ZipWriter::writeAll(const QByteArray& bytes) {
    return m_file.write(bytes) == bytes.size() || fail(m_file.errorString());
}

// Ending the previous entry first also stops every call after a failure. At most 65,535 entries
// are allowed. The header's offset is taken before the header is written, so that endEntry and the
// directory can find it.
bool ZipWriter::begin(const QString& name, Method method) {
    if (!endEntry())
        return false;
    if (m_entries.size() == mostEntries)
        return fail(tr("A zip archive holds at most %1 entries.").arg(mostEntries));
    Entry entry{name.toUtf8(), method};
    entry.offset = quint64(m_file.pos());
    QByteArray header;
    put32(header, localHeaderSignature);
    put16(header, versionNeeded(method));
    put16(header, flagsOf(entry.name));
    put16(header, methodNumber(method));
    put16(header, m_dosTime);
    put16(header, m_dosDate);
    put32(header, 0); // checksum and sizes, filled in when the entry ends
    put32(header, 0);
    put32(header, 0);
    put16(header, quint16(entry.name.size()));
    put16(header, 0); // no extra field
    header += entry.name;
    if (!writeAll(header))
        return false;
    m_entries.push_back(entry);
    m_entry = std::make_unique<ZipEntryDevice>(m_file, method);
    return m_entry->start() || fail(tr("The compressor cannot be started."));
}

QIODevice& ZipWriter::entry() {
    Q_ASSERT(m_entry);
    return *m_entry;
}

bool ZipWriter::add(const QString& name, const QByteArray& bytes, Method method) {
    return begin(name, method) && (m_entry->write(bytes) == bytes.size() || fail(m_entry->errorString()));
}

// The device is moved out so it is destroyed on every return, failure included, and a second call
// finds no entry. A plain size or file position past 4 GiB - 1 fails; packed bytes lie below that
// position, so the packed size is bounded too. The sums go to the header's offset plus 14: for a
// header at 100 they fill bytes 114 to 125. The file then returns to its end for what follows.
bool ZipWriter::endEntry() {
    if (!m_error.isEmpty())
        return false;
    if (!m_entry)
        return true;
    const std::unique_ptr<ZipEntryDevice> finished = std::move(m_entry);
    if (!finished->end())
        return fail(finished->errorString());
    Entry& entry = m_entries.back();
    entry.crc = finished->crc();
    entry.size = finished->plainSize();
    entry.packedSize = finished->packedSize();
    const qint64 end = m_file.pos();
    if (entry.size > largest || quint64(end) > largest)
        return fail(tr("The file is larger than a zip archive can hold (4 GiB)."));
    QByteArray sums;
    put32(sums, entry.crc);
    put32(sums, quint32(entry.packedSize));
    put32(sums, quint32(entry.size));
    if (!m_file.seek(qint64(entry.offset) + checksumOffset) || !writeAll(sums) || !m_file.seek(end))
        return fail(m_file.errorString());
    return true;
}

// The directory starts right after the last entry's bytes; each record repeats its local header's
// fields and adds that header's offset.
bool ZipWriter::finish() {
    if (!endEntry())
        return false;
    const quint64 directoryOffset = quint64(m_file.pos());
    QByteArray directory;
    for (const Entry& entry : m_entries) {
        put32(directory, directoryHeaderSignature);
        put16(directory, versionNeeded(entry.method)); // made by: MS-DOS, same version
        put16(directory, versionNeeded(entry.method));
        put16(directory, flagsOf(entry.name));
        put16(directory, methodNumber(entry.method));
        put16(directory, m_dosTime);
        put16(directory, m_dosDate);
        put32(directory, entry.crc);
        put32(directory, quint32(entry.packedSize));
        put32(directory, quint32(entry.size));
        put16(directory, quint16(entry.name.size()));
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, quint32(entry.offset));
        directory += entry.name;
    }
    if (directoryOffset + quint64(directory.size()) > largest)
        return fail(tr("The file is larger than a zip archive can hold (4 GiB)."));
    QByteArray end;
    put32(end, directoryEndSignature);
    put16(end, 0); // this disk
    put16(end, 0); // the directory's disk
    put16(end, quint16(m_entries.size()));
    put16(end, quint16(m_entries.size()));
    put32(end, quint32(directory.size()));
    put32(end, quint32(directoryOffset));
    put16(end, 0); // comment
    if (!writeAll(directory + end) || !m_file.flush())
        return fail(m_file.errorString());
    // Closing can still fail, so the file's error is checked after it.
    m_file.close();
    return m_file.error() == QFileDevice::NoError || fail(m_file.errorString());
}
