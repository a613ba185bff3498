#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// Reads the entries of a zip archive (XLSX, OpenDocument and Word files are zip archives): the
// directory at its end names every entry, and an entry's bytes are inflated as they are read,
// never held whole unless asked for.
//
// Nothing in the archive is trusted: a directory pointing outside the file, an entry that
// inflates to more than its directory says, a wrong checksum, an entry claiming to inflate to
// more than maxRatio times its packed size, or more than maxInflated bytes inflated from one
// archive all end reading with a clear message. Zip64 archives, encrypted entries and methods
// other than stored and deflated are refused.
class ZipReader {
public:
    static constexpr qint64 maxInflated = qint64(1) << 30;
    static constexpr qint64 maxRatio = 200;
    // Small entries may compress better than maxRatio (a sheet of empty cells, say).
    static constexpr qint64 ratioFreeSize = qint64(1) << 20;

    explicit ZipReader(QString path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Reads the directory; false, with the reason in error, when the file is not a zip archive
    // or is damaged.
    bool open(QString* error);

    QStringList names() const;
    bool contains(const QString& name) const;
    // The entry's size once inflated, as the directory gives it; nothing for no such entry.
    std::optional<qint64> plainSize(const QString& name) const;

    // The entry's bytes as they are inflated. Nothing, with the reason in error, when there is no
    // such entry or it cannot be read; a fault found while reading makes a read() give -1, with
    // the reason in the device's errorString(). The device needs this reader to live on.
    std::unique_ptr<QIODevice> entry(const QString& name, QString* error);

    // Why reading an entry's device stopped with -1; empty while no device has failed.
    const QString& fault() const { return shared_.fault; }

    // The whole entry, when it inflates to at most maxBytes.
    std::optional<QByteArray> readAll(const QString& name, qint64 maxBytes, QString* error);

    struct Entry {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 localOffset = 0;
    };

private:
    QString path_;
    qint64 directoryOffset_ = 0; // entries' bytes all lie before it
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> byName_;
    // What the entries' devices share with the reader.
    struct Shared {
        qint64 inflated = 0; // from every entry read so far, against maxInflated
        QString fault;
    };
    friend class ZipEntryReader;
    Shared shared_;
};
