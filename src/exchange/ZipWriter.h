#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>
#include <vector>

class ZipEntryDevice;

// A zip archive written front to back into a file, as OpenDocument and Word files are made: each
// entry's bytes stream in, stored as they are or deflated, and its checksum and sizes are filled
// into its header once it is done, so that no entry is ever held whole in memory. Entries carry
// no extra fields (OpenDocument wants its first, stored "mimetype" entry bare). There are no
// Zip64 records: an entry or archive beyond 4 GiB, or more than 65,535 entries, fails.
class ZipWriter {
public:
    enum class Method { Stored, Deflated };

    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an entry, ending the one before; its bytes go to entry() until the next begin or finish.
    bool begin(const QString& name, Method method = Method::Deflated);
    QIODevice& entry();
    // An entry of these bytes.
    bool add(const QString& name, const QByteArray& bytes, Method method = Method::Deflated);
    // Ends the last entry and writes the archive's directory; the archive is whole only after it.
    bool finish();

    // What went wrong, once any call returned false or a write to entry() failed.
    QString errorString() const;

private:
    struct Entry {
        QByteArray name; // UTF-8
        Method method;
        quint32 crc = 0;
        quint64 packedSize = 0;
        quint64 size = 0;
        quint64 offset = 0; // of its local header
    };

    bool endEntry();
    bool fail(const QString& error);
    bool writeAll(const QByteArray& bytes);

    QFile m_file;
    QString m_error;
    quint16 m_dosTime = 0;
    quint16 m_dosDate = 0;
    std::vector<Entry> m_entries;
    std::unique_ptr<ZipEntryDevice> m_entry; // of the last entry, while it is open
};
