/*
 * Saves and opens a laid-out report as a 68-byte header followed by the content that
 * PreparedReportContent encodes. save() builds the whole file in memory and writes it through
 * QSaveFile, so the file is replaced only on commit. open() reads the header, lets Header check
 * the start, version and lengths against the real file size, then reads the content and compares
 * its SHA-256 with the header's before decoding it. Every failure becomes a message naming the
 * file.
 */
#include "reports/PreparedReportFile.h"

#include "reports/PreparedReportContent.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace PreparedReportFile {

namespace {

constexpr QByteArrayView magic("SKILLORY-PREPARED-REPORT");
constexpr QCryptographicHash::Algorithm checksumAlgorithm = QCryptographicHash::Sha256;
// The version sits at 24, the length at 28 and the checksum at 36, and the content starts at 68.
constexpr qsizetype versionOffset = 24;
constexpr qsizetype lengthOffset = versionOffset + 4;
constexpr qsizetype checksumOffset = lengthOffset + 8;
constexpr qsizetype headerSize = checksumOffset + 32;
// The start text fills exactly the bytes before the version.
static_assert(magic.size() == versionOffset);

QString tr(const char* text) {
    return QCoreApplication::translate("PreparedReportFile", text);
}

// Header integers are stored big-endian at a fixed width, whatever the machine.
template <typename T> QByteArray bigEndian(T value) {
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray checksum(const QByteArray& content) {
    return QCryptographicHash::hash(content, checksumAlgorithm);
}

bool fail(QString* errorMessage, const QString& message) {
    if (errorMessage)
        *errorMessage = message;
    return false;
}

// The header of a file already known to start with ours, checked field by field; the content's
// length once it is right.
class Header {
public:
    Header(const QByteArray& bytes, qint64 fileSize) : m_bytes(bytes), m_fileSize(fileSize) {}

    // What is wrong with the file as far as its header tells; empty when nothing is.
    QString problem() const {
        // The bytes are at most a header's worth, and fewer when the file is shorter.
        if (m_bytes.isEmpty())
            return tr("it is empty");
        // Only as much of the start text as the file holds is compared, so a short file that
        // begins like ours is reported as cut short, not as someone else's.
        const QByteArrayView start(m_bytes.constData(), std::min(m_bytes.size(), magic.size()));
        if (start != magic.first(start.size()))
            return tr("it is not a Skillory prepared report");
        // Reading the version needs the bytes up to the length field.
        if (m_bytes.size() < lengthOffset)
            return cutShort();
        const quint32 version = qFromBigEndian<quint32>(m_bytes.constData() + versionOffset);
        // A newer version is reported before anything else in the header is judged.
        if (version > formatVersion)
            return tr("it was saved by a newer version of Skillory (prepared report format %1; this version "
                      "reads up to %2)")
                .arg(version)
                .arg(formatVersion);
        if (version == 0)
            return tr("it is damaged: it gives no format version");
        if (m_bytes.size() < headerSize)
            return cutShort();
        const quint64 length = contentLength();
        // held is what the file holds past the header; for example, a 1068-byte file holds 1000
        // bytes of content, and that must equal the stated length exactly.
        const quint64 held = quint64(m_fileSize - headerSize);
        if (held < length)
            return tr("it is cut short: it holds %1 of the %2 bytes of its content").arg(held).arg(length);
        if (held > length)
            return tr("it is damaged: more bytes follow its content");
        return {};
    }

    quint64 contentLength() const { return qFromBigEndian<quint64>(m_bytes.constData() + lengthOffset); }
    QByteArray checksum() const { return m_bytes.mid(checksumOffset, headerSize - checksumOffset); }

private:
    static QString cutShort() { return tr("it is cut short: its header is not complete"); }

    QByteArray m_bytes;
    qint64 m_fileSize;
};

} // namespace

// The content is encoded first, so a picture that cannot become PNG fails before any file is
// touched.
bool save(const ReportDocument& document, const QString& fileName, QString* errorMessage) {
    QString problem;
    const std::optional<QByteArray> content = PreparedReportContent::write(document, &problem);
    if (!content)
        return fail(errorMessage, tr("%1 cannot be written: %2").arg(fileName, problem));
    // The header fields are in file order; the checksum covers the content alone.
    const QByteArray bytes = magic.toByteArray() + bigEndian(formatVersion) +
                             bigEndian(quint64(content->size())) + checksum(*content) + *content;

    QSaveFile file(fileName);
    // Unbuffered, so that a write the disk takes only part of shows here: with a buffer it
    // would fail inside commit(), which does not notice and puts a cut-off file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        problem = file.errorString();
    else if (const qint64 written = file.write(bytes); written != bytes.size())
        problem = tr("only %1 of %2 bytes could be written").arg(written).arg(bytes.size());
    else if (!file.commit())
        problem = file.errorString();
    else
        return true;
    // Without a successful commit() the QSaveFile is discarded when it goes out of scope, so any
    // earlier file stays as it was.
    return fail(errorMessage, tr("%1 cannot be written: %2").arg(fileName, problem));
}

std::optional<ReportDocument> open(const QString& fileName, QString* errorMessage) {
    // Returning nullopt from the lambda lets each failure be returned directly as the optional
    // result.
    const auto failed = [&](const QString& problem) {
        fail(errorMessage, tr("%1 cannot be opened: %2").arg(fileName, problem));
        return std::nullopt;
    };
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // Header compares its fields with the whole file's size, so missing or extra content is found
    // before any of it is read.
    const Header header(file.read(headerSize), file.size());
    if (const QString problem = header.problem(); !problem.isEmpty())
        return failed(problem);
    const QByteArray content = file.read(qint64(header.contentLength()));
    // Header has already matched the length to the file size, so a short read here is an I/O error
    // and the file's error string explains it.
    if (content.size() != qsizetype(header.contentLength()))
        return failed(file.errorString());
    // Damaged bytes are reported as a checksum mismatch before any decoding is tried.
    if (checksum(content) != header.checksum())
        return failed(tr("it is damaged: its content does not match its checksum"));
    QString problem;
    std::optional<ReportDocument> document = PreparedReportContent::read(content, &problem);
    if (!document)
        return failed(tr("it is damaged: %1").arg(problem));
    return document;
}

} // namespace PreparedReportFile
