/*
 * Finds and reads the memo file beside a dBase table. open() picks the style from the file's
 * suffix and the table's version and sets the block size. read() then turns a block number from a
 * record into a byte offset. By style, it reads a counted memo through readCounted or an
 * end-marked one through readUntilEnd, and both helpers bound memos at maxMemoSize.
 */
#include "exchange/DbfMemoFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("DbfMemoFile", text);
}

constexpr qint64 dBase3BlockSize = 512;
constexpr qint64 headerSize = 512;
constexpr qint64 maxMemoSize = 16 * 1024 * 1024;
constexpr char memoEnd = '\x1a';
const QByteArray dBase4MemoStart("\xff\xff\x08\x00", 4);
constexpr quint32 foxProTextMemo = 1;

} // namespace

QString DbfMemoFile::besides(const QString& tablePath) {
    const QFileInfo table(tablePath);
    const QStringList candidates = table.dir().entryList(QDir::Files);
    // ".fpt" is looked for first, so beside a table with both files the FoxPro one is taken;
    // completeBaseName keeps every dot but the last, so "a.b.dbf" matches "a.b.fpt".
    for (const char* suffix : {".fpt", ".dbt"}) {
        const QString wanted = table.completeBaseName() + QLatin1String(suffix);
        for (const QString& name : candidates)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return table.dir().filePath(name);
    }
    return {};
}

bool DbfMemoFile::open(const QString& path, bool dBase3Blocks, QString* error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) {
        *error = tr("The memo file %1 cannot be opened: %2")
                     .arg(QDir::toNativeSeparators(path), file_.errorString());
        return false;
    }
    const QByteArray header = file_.read(headerSize);
    // 22 bytes are the least that hold the dBase IV block size at bytes 20 and 21.
    if (header.size() < 22) {
        *error = tr("The memo file %1 is too short.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The suffix, not the table's version, decides FoxPro style; FoxPro keeps the block size
    // big-endian at byte 6, and a zero there is an error instead of a fallback.
    if (QFileInfo(path).suffix().compare(QLatin1String("fpt"), Qt::CaseInsensitive) == 0) {
        style_ = Style::FoxPro;
        blockSize_ = qFromBigEndian<quint16>(header.constData() + 6);
    } else {
        style_ = dBase3Blocks ? Style::DBase3 : Style::DBase4;
        blockSize_ = dBase3Blocks ? dBase3BlockSize : qFromLittleEndian<quint16>(header.constData() + 20);
        if (blockSize_ == 0)
            blockSize_ = dBase3BlockSize;
    }
    if (blockSize_ == 0) {
        *error = tr("The memo file %1 gives no block size.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

std::optional<DbfMemoFile::Memo> DbfMemoFile::read(quint32 block, QString* error) {
    const qint64 start = qint64(block) * blockSize_;
    // Block 0 never names a memo here. Example: block 3 with 64-byte blocks starts at byte 192.
    if (block == 0 || start >= file_.size()) {
        *error = tr("The memo (block %1) lies beyond the end of the memo file.").arg(block);
        return std::nullopt;
    }
    file_.seek(start);
    const QByteArray lead = file_.read(8);
    if (style_ == Style::FoxPro) {
        if (lead.size() < 8) {
            *error = tr("The memo (block %1) is cut off.").arg(block);
            return std::nullopt;
        }
        // FoxPro's lead is a big-endian type word followed by a big-endian length; only type 1 is
        // text.
        auto memo = readCounted(start + 8, qFromBigEndian<quint32>(lead.constData() + 4), error);
        if (memo)
            memo->text = qFromBigEndian<quint32>(lead.constData()) == foxProTextMemo;
        return memo;
    }
    if (style_ == Style::DBase4 && lead.startsWith(dBase4MemoStart)) {
        const qint64 length = qFromLittleEndian<quint32>(lead.constData() + 4); // counting these 8 bytes
        // The 8 lead bytes are taken off the stored length, never going below 0, and the text is
        // cut at the first 0x1A if one is inside.
        auto memo = readCounted(start + 8, std::max<qint64>(0, length - 8), error);
        if (memo && memo->bytes.contains(memoEnd))
            memo->bytes.truncate(memo->bytes.indexOf(memoEnd));
        return memo;
    }
    // dBase III files, and dBase IV blocks without the four-byte start mark, are read up to the
    // end mark.
    return readUntilEnd(start, error);
}

std::optional<DbfMemoFile::Memo> DbfMemoFile::readCounted(qint64 from, qint64 length, QString* error) {
    // Refuses a length over 16 MB, or one running past the file's end, before anything is read.
    if (length > maxMemoSize) {
        *error = tr("The memo is larger than %1 MB.").arg(maxMemoSize / (1024 * 1024));
        return std::nullopt;
    }
    if (length > file_.size() - from) {
        *error = tr("The memo is cut off by the end of the memo file.");
        return std::nullopt;
    }
    file_.seek(from);
    Memo memo;
    memo.bytes = file_.read(length);
    if (memo.bytes.size() != length) {
        *error = tr("The memo cannot be read: %1").arg(file_.errorString());
        return std::nullopt;
    }
    return memo;
}

// dBase III memos run block after block to the first end-of-memo byte (or the end of the file).
std::optional<DbfMemoFile::Memo> DbfMemoFile::readUntilEnd(qint64 from, QString* error) {
    file_.seek(from);
    Memo memo;
    for (;;) {
        // Reads in 512-byte pieces whatever blockSize_ is; a short piece means the file ended
        // without an end mark, and the bytes so far are the memo.
        const QByteArray piece = file_.read(dBase3BlockSize);
        const qsizetype end = piece.indexOf(memoEnd);
        memo.bytes += end < 0 ? piece : piece.first(end);
        if (end >= 0 || piece.size() < dBase3BlockSize)
            return memo;
        if (memo.bytes.size() > maxMemoSize) {
            *error = tr("The memo is larger than %1 MB.").arg(maxMemoSize / (1024 * 1024));
            return std::nullopt;
        }
    }
}
