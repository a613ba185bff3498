/*
 * Reads a Paradox table through pxlib and hands its field names and records, as texts, to a
 * NamedFieldRows. read() first checks the header with its own QFile, because pxlib trusts whatever
 * header it reads, and only then opens the table through ParadoxDocument, which owns the pxlib
 * document and both FILE handles and keeps pxlib's first error for messages. A blob file found
 * beside the table is attached before records are read, and each record's bytes are split by field
 * length and turned into text by ParadoxCells.
 */
#include "exchange/ParadoxSource.h"

#include "exchange/CodePageText.h"
#include "exchange/NamedFieldRows.h"
#include "exchange/SourceText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstdio>
extern "C" { // pxlib's header declares C functions without saying so
#include <paradox.h>
}

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ParadoxSource", text);
}

constexpr long firstDayNumber = 1721425; // the day number pxlib gives 1 January of the year 1, less one
constexpr int headerStart = 0x58;        // what the fixed part of a table's header takes
constexpr int maxFields = 255;

// Why the file cannot be a Paradox data table, or empty when its header looks like one and the
// file holds the blocks the header counts. pxlib trusts the header it reads, so a file that is
// something else must not reach it.
QString paradoxTableProblem(QFile& file) {
    // The file has only just been opened, so these are its first bytes.
    const QByteArray head = file.read(headerStart);
    if (head.size() < headerStart)
        return tr("It is too short for a Paradox table.");
    const int recordSize = qFromLittleEndian<quint16>(head.constData());
    const int headerSize = qFromLittleEndian<quint16>(head.constData() + 2);
    const int fileType = uchar(head[4]);
    const int blockKilobytes = uchar(head[5]);
    const qint64 fileBlocks = qFromLittleEndian<quint16>(head.constData() + 0x0C);
    const int fieldCount = qFromLittleEndian<quint16>(head.constData() + 0x21);
    const int version = uchar(head[0x39]);
    const bool dataTable = fileType == 0 || fileType == 2; // indexed or not
    if (!dataTable || blockKilobytes < 1 || blockKilobytes > 32 || recordSize == 0 ||
        headerSize < headerStart || fieldCount == 0 || fieldCount > maxFields || version < 3 || version > 12)
        return tr("It is not a Paradox table.");
    // Example: a 2048-byte header with 10 blocks of 2 KiB needs 2048 + 10 × 2048 = 22528 bytes; a
    // shorter file is refused. fileBlocks is a qint64, so the product is computed in 64 bits.
    if (headerSize + fileBlocks * blockKilobytes * 1024 > file.size())
        return tr("It is cut off: its header counts more blocks than the file holds.");
    return {};
}

// The blob file beside the table, whatever the case of its suffix; empty when there is none.
QString blobFileBesides(const QString& tablePath) {
    const QFileInfo table(tablePath);
    // completeBaseName keeps everything before the last dot, so for "orders.v1.DB" any entry that
    // matches "orders.v1.mb" without regard to case is taken, such as "ORDERS.V1.MB".
    const QString wanted = table.completeBaseName() + QStringLiteral(".mb");
    for (const QString& name : table.dir().entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return table.dir().filePath(name);
    return {};
}

// The pxlib document over the files this reader opened itself, and the first error pxlib told.
class ParadoxDocument {
public:
    // The object itself is passed as the callback's data, so noteError can record into it.
    ParadoxDocument() : doc_(PX_new3(&ParadoxDocument::noteError, nullptr, nullptr, nullptr, this)) {}
    ~ParadoxDocument() {
        if (doc_) {
            // PX_close runs only on a document that PX_open_fp accepted.
            if (opened_)
                PX_close(doc_);
            PX_delete(doc_); // deletes the blob reader too
        }
        // The FILE handles are closed only after pxlib has released the document that reads them.
        for (std::FILE* file : {table_, blob_})
            if (file)
                std::fclose(file);
    }
    ParadoxDocument(const ParadoxDocument&) = delete;
    ParadoxDocument& operator=(const ParadoxDocument&) = delete;

    pxdoc_t* doc() const { return doc_; }
    const QString& error() const { return error_; }

    bool open(const QString& path) {
        table_ = std::fopen(QFile::encodeName(path).constData(), "rb");
        // opened_ stays false when any step fails, so the destructor never closes a document that
        // was not opened; a FILE that did open is still closed there.
        opened_ = doc_ && table_ && PX_open_fp(doc_, table_) == 0;
        return opened_;
    }
    void openBlobFile(const QString& path) {
        blob_ = std::fopen(QFile::encodeName(path).constData(), "rb");
        // When pxlib refuses the blob file, it is closed and forgotten, and the table is read
        // without it.
        if (blob_ && PX_set_blob_fp(doc_, blob_) != 0) {
            std::fclose(blob_);
            blob_ = nullptr;
        }
    }

private:
    static void noteError(pxdoc_t*, int type, const char* message, void* data) {
        auto* document = static_cast<ParadoxDocument*>(data);
        // Warnings are ignored and only the first error is kept; later errors do not replace it.
        if (type != PX_Warning && document->error_.isEmpty())
            document->error_ = QString::fromLocal8Bit(message);
    }

    pxdoc_t* doc_;
    std::FILE* table_ = nullptr;
    std::FILE* blob_ = nullptr;
    bool opened_ = false;
    QString error_;
};

bool allZero(const char* data, int length) {
    // A zero length counts as all zero, so such a field always gives an empty cell.
    return QByteArrayView(data, length).count('\0') == length;
}

// The texts pxlib's values make; an empty text for NULL.
class ParadoxCells {
public:
    // Texts are decoded in the code page the table's header names.
    explicit ParadoxCells(pxdoc_t* doc) : doc_(doc), text_(doc->px_head->px_doscodepage) {}

    QString cell(char* data, const pxfield_t& field) {
        const int length = field.px_flen;
        // pxlib's long reader looks at more bytes than the field has to tell NULL; all zeros is NULL.
        if (allZero(data, length))
            return {};
        switch (field.px_ftype) {
        case pxfAlpha: {
            const QByteArrayView bytes(data, length);
            const qsizetype end = bytes.indexOf('\0');
            // An alpha value ends at its first zero byte, or fills the whole field when it has
            // none.
            return text_(end < 0 ? bytes : bytes.first(end));
        }
        case pxfDate: {
            long days = 0;
            // A result of zero or less gives an empty cell, here and in each PX_get_data call
            // below.
            if (PX_get_data_long(doc_, data, length, &days) <= 0)
                return {};
            int year = 0, month = 0, day = 0;
            // Example: a stored day 1 becomes 1 + 1721425, which by firstDayNumber's definition is
            // 1 January of the year 1.
            PX_SdnToGregorian(days + firstDayNumber, &year, &month, &day);
            return SourceText::date(QDate(year, month, day));
        }
        case pxfTime: {
            long milliseconds = 0;
            if (PX_get_data_long(doc_, data, length, &milliseconds) <= 0)
                return {};
            // The value counts milliseconds since midnight: 3661000 gives 01:01:01.
            return SourceText::time(QTime(0, 0).addMSecs(int(milliseconds)));
        }
        case pxfTimestamp:
            return timestampText(data, length);
        case pxfShort: {
            short value = 0;
            return PX_get_data_short(doc_, data, length, &value) > 0 ? QString::number(value) : QString();
        }
        case pxfLong:
        case pxfAutoInc: {
            long value = 0;
            return PX_get_data_long(doc_, data, length, &value) > 0 ? QString::number(value) : QString();
        }
        case pxfNumber:
        case pxfCurrency: {
            double value = 0;
            return PX_get_data_double(doc_, data, length, &value) > 0 ? SourceText::number(value) : QString();
        }
        case pxfLogical: {
            char value = 0;
            return PX_get_data_byte(doc_, data, length, &value) > 0 ? SourceText::truth(value != 0)
                                                                    : QString();
        }
        case pxfBCD:
            return bcdText(data, field);
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
            return memoText(data, length);
        default: // binary, pictures, OLE objects, bytes: no text
            return {};
        }
    }

private:
    QString timestampText(char* data, int length) {
        double value = 0;
        if (PX_get_data_double(doc_, data, length, &value) <= 0)
            return {};
        // The stored double counts milliseconds; its fraction is dropped. Example: 90061000 is one
        // whole day of 86400000 plus 3661000, so it reads as 1 January of the year 1 at 01:01:01.
        const qint64 milliseconds = qint64(value);
        int year = 0, month = 0, day = 0;
        PX_SdnToGregorian(long(milliseconds / 86400000) + firstDayNumber, &year, &month, &day);
        return SourceText::dateTime(
            QDateTime(QDate(year, month, day), QTime(0, 0)).addMSecs(milliseconds % 86400000));
    }
    QString bcdText(char* data, const pxfield_t& field) {
        char* value = nullptr;
        // The field's px_fdc goes along with the bytes; the text pxlib allocates is copied, then
        // freed through the document's own free function.
        if (PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(data), field.px_fdc, &value) <= 0 ||
            !value)
            return {};
        const QString text = QString::fromLatin1(value).trimmed();
        doc_->free(doc_, value);
        return text;
    }
    QString memoText(char* data, int length) {
        // Without an attached blob file, memo fields give empty cells.
        if (!PX_has_blob_file(doc_))
            return {};
        char* blob = nullptr;
        int modification = 0, size = 0;
        if (PX_get_data_blob(doc_, data, length, &modification, &size, &blob) <= 0 || !blob)
            return {};
        // Memo bytes are decoded in the table's code page, like alpha texts.
        const QString text = text_(QByteArrayView(blob, size));
        doc_->free(doc_, blob);
        return text;
    }

    pxdoc_t* doc_;
    CodePageText text_;
};

} // namespace

bool ParadoxSource::read(const SourceRowHandler& row, QString* error) {
    const QString shownPath = QDir::toNativeSeparators(path_);
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("%1 cannot be opened: %2").arg(shownPath, file.errorString());
        return false;
    }
    const QString problem = paradoxTableProblem(file);
    if (!problem.isEmpty()) {
        *error = tr("%1 cannot be read. %2").arg(shownPath, problem);
        return false;
    }
    // The check's handle is closed before pxlib opens the table through its own FILE.
    file.close();
    ParadoxDocument paradox;
    if (!paradox.open(path_)) {
        *error = tr("%1 cannot be read as a Paradox table. %2").arg(shownPath, paradox.error());
        return false;
    }
    pxdoc_t* doc = paradox.doc();
    const QString blobPath = blobFileBesides(path_);
    if (!blobPath.isEmpty())
        paradox.openBlobFile(blobPath);

    const int fieldCount = PX_get_num_fields(doc);
    const pxfield_t* fields = PX_get_fields(doc);
    QStringList names;
    int recordSize = 0;
    for (int i = 0; i < fieldCount; ++i) {
        names << QString::fromLatin1(fields[i].px_fname);
        recordSize += fields[i].px_flen;
    }
    // Cells are found by walking the record buffer field by field, so fields longer in total than
    // a record would reach past it; such a table is refused, as is one without fields.
    if (fieldCount <= 0 || recordSize > PX_get_recordsize(doc)) {
        *error = tr("%1 cannot be read: its fields do not fit its records.").arg(shownPath);
        return false;
    }
    NamedFieldRows rows(skipRows_, row);
    // When titles returns false, the read ends here and still counts as a success.
    if (!rows.titles(names))
        return true;
    ParadoxCells cells(doc);
    QByteArray record(PX_get_recordsize(doc) + 8, '\0'); // room for pxlib reading a long as eight bytes
    const int recordCount = PX_get_num_records(doc);
    for (int number = 0; number < recordCount; ++number) {
        // PX_get_record returns zero on failure; the message counts records from 1.
        if (!PX_get_record(doc, number, record.data())) {
            *error = tr("Record %1 of %2 cannot be read. %3").arg(number + 1).arg(shownPath, paradox.error());
            return false;
        }
        QStringList values;
        char* data = record.data();
        for (int i = 0; i < fieldCount; ++i) {
            values << cells.cell(data, fields[i]);
            // Each field's bytes follow the previous field's, so the position moves on by the
            // field length.
            data += fields[i].px_flen;
        }
        // When take refuses a row, stopped decides both the result and the error text.
        if (!rows.take(values))
            return rows.stopped(error);
    }
    return true;
}
