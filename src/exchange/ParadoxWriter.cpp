/*
 * Writes an ExportTable as a Paradox table through pxlib. write() first plans each column's field
 * type and length from its type and values, fits the titles to Paradox field names, then has
 * ParadoxTable create the table and, when a memo field exists, the blob file. Each row is built in
 * a zeroed record buffer, one field after another in column order, handed to pxlib and followed by
 * a progress report; finish() then closes the files and tells whether pxlib reported an error.
 */
#include "exchange/ParadoxWriter.h"

#include "exchange/CodePage.h"
#include "exchange/ColumnMeasure.h"
#include "exchange/FieldNames.h"
#include "exchange/RowProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <limits>
extern "C" { // pxlib's header declares C functions without saying so
#include <paradox.h>
}

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ParadoxWriter", text);
}

constexpr int maxAlphaWidth = 255;
constexpr int maxNameLength = 25;
constexpr int memoLeader = 64;           // bytes of a memo kept in the record itself
constexpr int blobTrailer = 10;          // the record's pointer into the blob file
constexpr long firstDayNumber = 1721425; // the day number pxlib gives 1 January of the year 1, less one

struct FieldPlan {
    char type = pxfAlpha;
    int length = 1;
};

bool fitsLong(const ExportTable& table, int column) {
    // NULL values are passed over, and an empty table fits. Example: 3000000000 is above
    // 2147483647, so such a column becomes an 8-byte number field.
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant value = table.value(row, column);
        if (value.isValid() && (value.toLongLong() < std::numeric_limits<qint32>::min() ||
                                value.toLongLong() > std::numeric_limits<qint32>::max()))
            return false;
    }
    return true;
}

FieldPlan planOf(const ExportTable& table, int column) {
    const ExportColumn& info = table.column(column);
    switch (info.type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity:
        return fitsLong(table, column) ? FieldPlan{pxfLong, 4} : FieldPlan{pxfNumber, 8};
    case ColumnType::Float:
        return {pxfNumber, 8};
    case ColumnType::Money:
        return {pxfCurrency, 8};
    case ColumnType::DateTime:
        return {pxfTimestamp, 8};
    case ColumnType::Boolean:
        return {pxfLogical, 1};
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        break;
    }
    // The length is counted in Windows-1252 bytes, the code page values are written in, so it
    // matches what the record holds.
    const int longest = longestEncodedText(table, column, TextEncoding::Windows1252);
    if (longest > maxAlphaWidth)
        return {pxfMemoBLOb, memoLeader + blobTrailer};
    // Example: a declared width of 10 and a longest value of 30 give 30; a column with no width
    // and only empty values gets 1.
    return {pxfAlpha, std::clamp(std::max(info.width, longest), 1, maxAlphaWidth)};
}

// The pxlib document, its blob file and the first error pxlib reported.
class ParadoxTable {
public:
    ParadoxTable() : doc_(PX_new3(&ParadoxTable::noteError, nullptr, nullptr, nullptr, this)) {}
    ~ParadoxTable() {
        // The blob is deleted and the document's pointer to it cleared before PX_delete, so the
        // document holds no pointer to the deleted blob.
        if (blob_) {
            PX_delete_blob(blob_);
            doc_->px_blob = nullptr;
        }
        if (doc_)
            PX_delete(doc_);
        if (file_)
            std::fclose(file_);
    }
    ParadoxTable(const ParadoxTable&) = delete;
    ParadoxTable& operator=(const ParadoxTable&) = delete;

    pxdoc_t* doc() const { return doc_; }
    QString error() const { return error_; }

    // The fields belong to the document from here on: pxlib frees them.
    bool create(const std::vector<FieldPlan>& plans, const QStringList& names, const QString& path) {
        // The array comes from the document's own allocator, since the document frees it.
        auto* fields =
            static_cast<pxfield_t*>(doc_->malloc(doc_, sizeof(pxfield_t) * plans.size(), "fields"));
        for (size_t i = 0; i < plans.size(); ++i) {
            // Field names are converted to Latin-1 for pxlib.
            fields[i].px_fname = PX_strdup(doc_, names[int(i)].toLatin1().constData());
            fields[i].px_ftype = plans[i].type;
            fields[i].px_flen = plans[i].length;
            fields[i].px_fdc = 0;
        }
        // The file is opened and closed here: pxlib would leave a file it opened itself open.
        file_ = std::fopen(QFile::encodeName(path).constData(), "w+");
        // "w+" creates the file or empties an existing one.
        if (!file_ || PX_create_fp(doc_, fields, int(plans.size()), file_, pxfFileTypNonIndexDB) < 0)
            return false;
        // The table name is the file's base name cut to 25 characters.
        return PX_set_tablename(
                   doc_, QFileInfo(path).completeBaseName().left(maxNameLength).toLatin1().constData()) == 0;
    }
    bool createBlobFile(const QString& path) {
        // The blob reader is made from the document create() set up, so this must follow create().
        blob_ = PX_new_blob(doc_);
        return blob_ && PX_create_blob_file(blob_, QFile::encodeName(path).constData()) == 0;
    }
    // Closes the files; false when pxlib reported an error or the table could not be flushed.
    bool finish() {
        if (blob_) {
            PX_delete_blob(blob_);
            doc_->px_blob = nullptr;
            // blob_ is cleared so the destructor does not delete the blob a second time.
            blob_ = nullptr;
        }
        PX_close(doc_);
        // pxlib writes through this FILE, so the result of closing it is part of the outcome.
        const bool closed = std::fclose(file_) == 0;
        // Cleared so the destructor does not close the file again.
        file_ = nullptr;
        return closed && error_.isEmpty();
    }

private:
    static void noteError(pxdoc_t*, int type, const char* message, void* data) {
        auto* table = static_cast<ParadoxTable*>(data);
        if (type != PX_Warning && table->error_.isEmpty())
            table->error_ = QString::fromLocal8Bit(message);
    }

    pxdoc_t* doc_;
    std::FILE* file_ = nullptr;
    pxblob_t* blob_ = nullptr;
    QString error_;
};

// Puts one value into its place in the record; NULL leaves the zero bytes pxlib reads as NULL.
bool putValue(pxdoc_t* doc, char* data, const FieldPlan& plan, const QVariant& value) {
    // The caller must zero the record first, since a NULL writes nothing.
    if (!value.isValid())
        return true;
    switch (plan.type) {
    case pxfLong:
        // The cast keeps the value, because pxfLong is planned only when fitsLong found every
        // value within 32 bits.
        PX_put_data_long(doc, data, plan.length, int(value.toLongLong()));
        return true;
    case pxfNumber:
    case pxfCurrency:
        PX_put_data_double(doc, data, plan.length, value.toDouble());
        return true;
    case pxfTimestamp: {
        // Milliseconds since 1 January of the year 1, as Paradox counts them.
        const QDateTime moment = value.toDateTime();
        const QDate day = moment.date();
        const long days = PX_GregorianToSdn(day.year(), day.month(), day.day()) - firstDayNumber;
        const QTime time = moment.time();
        // Integer division drops the milliseconds, so 12:00:00.750 gives 43200 seconds; an invalid
        // time counts as midnight.
        const double seconds = time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
        // Example: 2 January of the year 1 is day 1721427 − 1721425 = 2, so at 00:00:01 the value
        // is (2 × 86400 + 1) × 1000 = 172801000.
        PX_put_data_double(doc, data, plan.length, (double(days) * 86400.0 + seconds) * 1000.0);
        return true;
    }
    case pxfLogical:
        PX_put_data_byte(doc, data, plan.length, value.toBool() ? 1 : 0);
        return true;
    case pxfMemoBLOb: {
        QByteArray text = CodePage::windows1252(value.toString());
        // An empty text is not put, leaving zeros that read back as NULL; otherwise pxlib must
        // return 0.
        return text.isEmpty() || PX_put_data_blob(doc, data, plan.length, text.data(), int(text.size())) == 0;
    }
    default: {
        // Every other type is alpha: the text in Windows-1252, fitted by pxlib into the field
        // length.
        QByteArray text = CodePage::windows1252(value.toString());
        PX_put_data_alpha(doc, data, plan.length, text.data());
        return true;
    }
    }
}

} // namespace

QString ParadoxWriter::blobPathOf(const QString& path) {
    const QFileInfo info(path);
    // A suffix all in capitals gives ".MB": "ORDERS.DB" has "ORDERS.MB", while "orders.db",
    // "Orders.Db" and a path without a suffix get ".mb".
    const bool upper = !info.suffix().isEmpty() && info.suffix() == info.suffix().toUpper();
    return info.dir().filePath(info.completeBaseName() +
                               (upper ? QStringLiteral(".MB") : QStringLiteral(".mb")));
}

QStringList ParadoxWriter::companions(const QString& path) const {
    const QString blob = blobPathOf(path);
    // The blob file is named only when it exists at that path.
    return QFile::exists(blob) ? QStringList{blob} : QStringList{};
}

bool ParadoxWriter::write(const ExportTable& table, const ExportOptions&, const QString& path,
                          const ExportRowProgress& progress, QString* error) const {
    std::vector<FieldPlan> plans;
    QStringList titles;
    for (int column = 0; column < table.columnCount(); ++column) {
        plans.push_back(planOf(table, column));
        titles << table.column(column).title;
    }
    FieldNameRules rules;
    rules.maxLength = maxNameLength;
    rules.blank = QStringLiteral(" ");
    const QStringList names = fittedFieldNames(titles, rules);
    const bool withMemo = std::any_of(plans.begin(), plans.end(),
                                      [](const FieldPlan& plan) { return plan.type == pxfMemoBLOb; });

    ParadoxTable paradox;
    // pxlib's first error, when there is one, follows the message.
    const auto failed = [&](const QString& what) {
        *error = paradox.error().isEmpty() ? what : what + QStringLiteral(" ") + paradox.error();
        return false;
    };
    if (!paradox.doc() || !paradox.create(plans, names, path))
        return failed(tr("%1 cannot be written.").arg(path));
    // The blob file needs the document create() made, so it comes second.
    if (withMemo && !paradox.createBlobFile(blobPathOf(path)))
        return failed(tr("The memo file beside %1 cannot be written.").arg(path));
    QByteArray record(PX_get_recordsize(paradox.doc()), '\0');
    for (int row = 0; row < table.rowCount(); ++row) {
        // Cleared for every row because NULL values leave bytes untouched; otherwise the previous
        // row's values would stay in them.
        record.fill('\0');
        char* data = record.data();
        for (int column = 0; column < table.columnCount(); ++column) {
            const FieldPlan& plan = plans[size_t(column)];
            if (!putValue(paradox.doc(), data, plan, table.value(row, column)))
                return failed(tr("%1 cannot be written.").arg(path));
            data += plan.length;
        }
        if (PX_put_record(paradox.doc(), record.data()) < 0)
            return failed(tr("%1 cannot be written.").arg(path));
        // A false answer from progress ends the write with false.
        if (!progressAfter(progress, row + 1, table.rowCount()))
            return false;
    }
    // finish() closes both files; when it fails, the message is added as for the other failures.
    return paradox.finish() || failed(tr("%1 cannot be written.").arg(path));
}
