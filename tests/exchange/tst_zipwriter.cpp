// The zip container of OpenDocument and Word files, read back by Python's zipfile (see
// zip_entries.py): entries stored and deflated, streamed in pieces or given whole, with names
// beyond ASCII, and OpenDocument's bare "mimetype" entry at the very start.
#include "ExportReadBack.h"
#include "exchange/ZipWriter.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Entry {
    QString name;
    ZipWriter::Method method;
    QByteArray content;
    bool streamed; // written in pieces through entry(), rather than given whole
};

// Text that deflates well, with enough variety that the compressor's window turns over.
QByteArray manyRows() {
    QByteArray rows;
    for (int i = 0; rows.size() < 3 * 1024 * 1024; ++i)
        rows += QByteArray("<row n=\"") + QByteArray::number(i) + "\">" +
                QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex() + "</row>\n";
    return rows;
}

const std::vector<Entry>& entries() {
    using M = ZipWriter::Method;
    static const std::vector<Entry> all{
        {QStringLiteral("mimetype"), M::Stored, "application/vnd.oasis.opendocument.spreadsheet", false},
        {QStringLiteral("content.xml"), M::Deflated, manyRows(), true},
        {QStringLiteral("META-INF/manifest.xml"), M::Deflated, "<manifest/>", false},
        {QStringLiteral("empty.txt"), M::Deflated, QByteArray(), false},
        {QStringLiteral("stored/big.bin"), M::Stored, manyRows().left(200000), true},
        {QStringLiteral("Жанна/Ünal.txt"), M::Deflated, "İğneada", false},
    };
    return all;
}

QString sha256(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestZipWriter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_path = m_folder.filePath(QStringLiteral("archive.zip"));
        ZipWriter zip(m_path);
        for (const Entry& entry : entries()) {
            if (!entry.streamed) {
                QVERIFY2(zip.add(entry.name, entry.content, entry.method), qPrintable(zip.errorString()));
                continue;
            }
            QVERIFY2(zip.begin(entry.name, entry.method), qPrintable(zip.errorString()));
            constexpr qsizetype piece = 7777;
            for (qsizetype at = 0; at < entry.content.size(); at += piece)
                QCOMPARE(zip.entry().write(entry.content.mid(at, piece)),
                         std::min(piece, entry.content.size() - at));
        }
        QVERIFY2(zip.finish(), qPrintable(zip.errorString()));
    }

    void everyEntryReadsBackAsWritten() {
        const QJsonObject archive = ExportReadBack::read("zip_entries.py", m_path);
        QVERIFY(archive[QStringLiteral("bad")].isNull());
        const QJsonArray read = archive[QStringLiteral("entries")].toArray();
        QCOMPARE(read.size(), qsizetype(entries().size()));
        for (size_t index = 0; index < entries().size(); ++index) {
            const Entry& entry = entries()[index];
            const QJsonObject found = read[qsizetype(index)].toObject();
            QCOMPARE(found[QStringLiteral("name")].toString(), entry.name);
            QCOMPARE(found[QStringLiteral("method")].toString(), entry.method == ZipWriter::Method::Stored
                                                                     ? QStringLiteral("stored")
                                                                     : QStringLiteral("deflated"));
            QCOMPARE(found[QStringLiteral("extra")].toInt(), 0);
            QCOMPARE(found[QStringLiteral("size")].toInteger(), entry.content.size());
            QCOMPARE(found[QStringLiteral("sha256")].toString(), sha256(entry.content));
        }
        // Deflating did its work.
        QVERIFY(QFileInfo(m_path).size() < entries()[1].content.size() / 2);
    }

    // OpenDocument readers recognise a file by its first bytes: the local header of an
    // uncompressed "mimetype" entry without extra field, followed at once by the media type.
    void theFirstEntryStandsBareAtTheStart() {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray start = file.read(100);
        QVERIFY(start.startsWith("PK\x03\x04"));
        QCOMPARE(start.mid(30, 8 + 46), QByteArray("mimetypeapplication/vnd.oasis.opendocument.spreadsheet"));
    }

    void anArchiveThatCannotBeWrittenSaysWhy() {
        ZipWriter zip(m_folder.filePath(QStringLiteral("no/such/folder/archive.zip")));
        QVERIFY(!zip.add(QStringLiteral("mimetype"), "text/plain", ZipWriter::Method::Stored));
        QVERIFY(!zip.finish());
        QVERIFY(!zip.errorString().isEmpty());
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

QTEST_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
