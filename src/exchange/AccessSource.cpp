/*
 * Reads Access databases through mdbtools for import. AccessDatabase checks the file's header and
 * opens it read-only, AccessTable owns one table definition, and read binds one fixed buffer per
 * column, then fetches rows one by one and turns each bound cell into text. Titles and rows pass
 * through NamedFieldRows, which applies skipRows and forwards them to the caller's handler. The
 * wrappers' destructors free the mdbtools handles on every return path.
 */
#include "exchange/AccessSource.h"

#include "exchange/NamedFieldRows.h"
#include "exchange/SourceText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <mdbtools.h>
#include <vector>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("AccessSource", text);
}

// mdbtools is told this bind size at open, and read gives each column a buffer of it, so a longer
// cell is cut to this length.
constexpr size_t cellBufferSize = 64 * 1024;
constexpr qint64 smallestDatabase = 4096; // two pages of the oldest format

// Whether the file starts as an Access (Jet or ACE) database does. mdbtools trusts the pages it
// reads, so a file that is something else must not reach it.
bool looksLikeAccessDatabase(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < smallestDatabase)
        return false;
    // The first 20 bytes are compared with the two known headers, which differ only in the format
    // name.
    const QByteArray head = file.read(20);
    return head == QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) ||
           head == QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20);
}

// An Access database opened read-only through mdbtools, closed when it goes.
class AccessDatabase {
public:
    ~AccessDatabase() {
        if (mdb_)
            mdb_close(mdb_);
    }

    // False, with the reason in error, when the file is no Access database mdbtools can read.
    bool open(const QString& path, QString* error) {
        const QString shownPath = QDir::toNativeSeparators(path);
        if (!QFile::exists(path)) {
            *error = tr("%1 cannot be found.").arg(shownPath);
            return false;
        }
        if (!looksLikeAccessDatabase(path)) {
            *error = tr("%1 is not an Access database.").arg(shownPath);
            return false;
        }
        mdb_ = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb_ || !mdb_read_catalog(mdb_, MDB_TABLE)) {
            *error = tr("%1 cannot be read as an Access database.").arg(shownPath);
            return false;
        }
        // These formats make dates ISO 8601 and truth values 1 or 0, which cellText then turns
        // into True or False.
        mdb_set_date_fmt(mdb_, "%Y-%m-%dT%H:%M:%S");
        mdb_set_shortdate_fmt(mdb_, "%Y-%m-%d");
        mdb_set_boolean_fmt_numbers(mdb_);
        mdb_set_bind_size(mdb_, cellBufferSize);
        return true;
    }

    // Walks the catalog read at open; open must have succeeded first, since mdb_ is dereferenced
    // here.
    std::vector<MdbCatalogEntry*> userTables() const {
        std::vector<MdbCatalogEntry*> tables;
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (mdb_is_user_table(entry))
                tables.push_back(entry);
        }
        return tables;
    }

private:
    MdbHandle* mdb_ = nullptr;
};

// A table's definition and its columns, freed when it goes.
class AccessTable {
public:
    // If the columns cannot be read, the definition is freed at once, so a null def() means the
    // table is unusable in either case.
    explicit AccessTable(MdbCatalogEntry* entry) : table_(mdb_read_table(entry)) {
        if (table_ && !mdb_read_columns(table_)) {
            mdb_free_tabledef(table_);
            table_ = nullptr;
        }
    }
    ~AccessTable() {
        if (table_)
            mdb_free_tabledef(table_);
    }
    AccessTable(const AccessTable&) = delete;
    AccessTable& operator=(const AccessTable&) = delete;

    MdbTableDef* def() const { return table_; }
    MdbColumn* column(guint i) const {
        return static_cast<MdbColumn*>(g_ptr_array_index(table_->columns, i));
    }

private:
    MdbTableDef* table_;
};

bool isNumber(int type) {
    return type == MDB_MONEY || type == MDB_FLOAT || type == MDB_DOUBLE || type == MDB_NUMERIC;
}

// The text of one bound cell.
QString cellText(const QByteArray& buffer, int length, int type) {
    // Binary kinds give empty text, and so does a length of zero or less.
    if (type == MDB_OLE || type == MDB_BINARY || type == MDB_COMPLEX || length <= 0)
        return {};
    // The text ends at the first zero byte and never runs past the buffer's end.
    const QString text = QString::fromUtf8(buffer.constData(), qstrnlen(buffer.constData(), buffer.size()));
    if (type == MDB_BOOL)
        return SourceText::truth(text == QLatin1String("1"));
    if (isNumber(type)) // the C library writes the decimal point of the workstation's language
        return QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

} // namespace

QStringList AccessSource::tables(const QString& path, QString* error) {
    AccessDatabase database;
    if (!database.open(path, error))
        return {};
    QStringList names;
    for (MdbCatalogEntry* entry : database.userTables())
        names << QString::fromUtf8(entry->object_name);
    return names;
}

bool AccessSource::read(const SourceRowHandler& row, QString* error) {
    AccessDatabase database;
    if (!database.open(path_, error))
        return false;
    MdbCatalogEntry* entry = nullptr;
    // Takes the first table whose name matches exactly, with letter case counting, or the very
    // first table when no name was given.
    for (MdbCatalogEntry* candidate : database.userTables())
        if (!entry && (table_.isEmpty() || QString::fromUtf8(candidate->object_name) == table_))
            entry = candidate;
    if (!entry) {
        *error = table_.isEmpty() ? tr("%1 holds no table.").arg(QDir::toNativeSeparators(path_))
                                  : tr("%1 holds no table %2.").arg(QDir::toNativeSeparators(path_), table_);
        return false;
    }
    AccessTable table(entry);
    if (!table.def()) {
        *error = tr("The table %1 cannot be read.").arg(QString::fromUtf8(entry->object_name));
        return false;
    }
    const guint columnCount = table.def()->num_cols;
    QStringList names;
    // The buffers and lengths must live through every fetch, because each fetch writes into them;
    // mdbtools numbers columns from 1.
    std::vector<QByteArray> buffers(columnCount, QByteArray(qsizetype(cellBufferSize), '\0'));
    std::vector<int> lengths(columnCount, 0);
    for (guint i = 0; i < columnCount; ++i) {
        names << QString::fromUtf8(table.column(i)->name);
        mdb_bind_column(table.def(), int(i) + 1, buffers[i].data(), &lengths[i]);
    }
    NamedFieldRows rows(skipRows_, row);
    // When titles refuses the header, the read stops but still counts as a success.
    if (!rows.titles(names))
        return true;
    // Rows are read from the table's start; each fetch refills every bound buffer and length.
    mdb_rewind_table(table.def());
    while (mdb_fetch_row(table.def())) {
        QStringList cells;
        for (guint i = 0; i < columnCount; ++i)
            cells << cellText(buffers[i], lengths[i], table.column(i)->col_type);
        // A row the handler refuses ends the read; stopped gives the result and fills in error.
        if (!rows.take(cells))
            return rows.stopped(error);
    }
    return true;
}
