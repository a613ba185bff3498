/*
 * Reads one table of an HTML page as import rows, and lists a page's tables for the person to
 * choose from. Both decode the file in the charset HtmlCharset finds, tokenize it a chunk at a
 * time and let HtmlTableRows cut the rows. read passes only the rows of the chosen table to
 * TitledRows. tables keeps the first row of each table as a short hint of its content.
 */
#include "exchange/HtmlTableSource.h"

#include "exchange/HtmlCharset.h"
#include "exchange/HtmlTableRows.h"
#include "exchange/HtmlTokenizer.h"
#include "exchange/TextChunks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

constexpr int maxTablesListed = 1000;
constexpr int hintCells = 3;
constexpr qsizetype hintCellLength = 20;

QString tr(const char* text, int count = -1) {
    return QCoreApplication::translate("HtmlTableSource", text, nullptr, count);
}

// "Table 2" and "Table 2 (Employee No, Name, ...)" name table 2; anything else the first.
int tableNumberOf(const QString& part) {
    static const QRegularExpression number(QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch match = number.match(part);
    // A number of 0, or a part without digits, names table 1.
    return match.hasMatch() ? std::max(1, match.captured(1).toInt()) : 1;
}

// Reads the page at `path` through the table rows; false, with the reason in error, when the page
// cannot be read or a row is too much to take.
bool readTables(const QString& path, HtmlTableRows& rows, QString* error) {
    QFile file(path);
    if (!TextChunks::open(file, error))
        return false;
    const std::unique_ptr<TextDecoder> decode = HtmlCharset::decoderFor(file, error);
    if (!decode)
        return false;
    HtmlTokenizer tokenizer(rows);
    const auto feed = [&tokenizer](QStringView html) { return tokenizer.feed(html); };
    const TextChunks::End end = TextChunks::read(file, *decode, feed, error);
    if (end == TextChunks::End::Failed)
        return false;
    // Open tables are ended only when the whole file was read and the tokenizer finished; when a
    // handler stopped the reading, the rest is left.
    if (end == TextChunks::End::Finished && tokenizer.finish())
        rows.finish();
    if (!rows.error().isEmpty()) {
        *error = rows.error();
        return false;
    }
    return true;
}

QString noTable(const QString& path) {
    return tr("%1 holds no table.").arg(QDir::toNativeSeparators(path));
}

QString hint(const QStringList& cells) {
    if (std::all_of(cells.begin(), cells.end(), [](const QString& cell) { return cell.isEmpty(); }))
        return {};
    QStringList shown;
    for (const QString& cell : cells.mid(0, hintCells)) {
        const QString oneLine = QString(cell).replace(u'\n', u' ');
        // Each shown cell is put on one line and cut to 20 characters: "Employee Number Long
        // Title" becomes "Employee Number Long...".
        shown << (oneLine.size() > hintCellLength ? oneLine.left(hintCellLength) + QStringLiteral("...")
                                                  : oneLine);
    }
    if (cells.size() > hintCells)
        shown << QStringLiteral("...");
    return shown.join(QStringLiteral(", "));
}

} // namespace

HtmlTableSource::HtmlTableSource(QString path, const QString& part, RecordLayout layout)
    : path_(std::move(path)), table_(tableNumberOf(part)), layout_(layout) {}

bool HtmlTableSource::read(const SourceRowHandler& row, QString* error) {
    TitledRows titled(layout_, row);
    bool stopped = false;
    // Rows of other tables are passed over and the reading goes on. stopped records that
    // TitledRows refused a row, either in error or because the row handler said stop.
    HtmlTableRows rows([&](int table, const QStringList& cells) {
        if (table != table_)
            return true;
        stopped = !titled.take(cells);
        return !stopped;
    });
    if (!readTables(path_, rows, error))
        return false;
    if (stopped && !titled.error().isEmpty()) {
        *error = tr("Table %1: %2").arg(table_).arg(titled.error());
        return false;
    }
    // A stop without an error means the handler had all the rows it wanted, so the table exists
    // and no count is checked.
    if (stopped)
        return true;
    if (rows.tableCount() == 0) {
        *error = noTable(path_);
        return false;
    }
    // When the chosen table never appears, nothing stops the reading, so every table on the page
    // has been counted by now.
    if (rows.tableCount() < table_) {
        *error = tr("%1 holds %n table(s); there is no table %2.", rows.tableCount())
                     .arg(QDir::toNativeSeparators(path_))
                     .arg(table_);
        return false;
    }
    return true;
}

std::optional<QStringList> HtmlTableSource::tables(const QString& path, QString* error) {
    std::map<int, QString> hints; // of the tables listed
    HtmlTableRows rows([&hints](int table, const QStringList& cells) {
        // Only the first row of each listed table becomes its hint; later rows are still read so
        // that every table is counted.
        if (table <= maxTablesListed && !hints.count(table))
            hints.emplace(table, hint(cells));
        return true;
    });
    if (!readTables(path, rows, error))
        return std::nullopt;
    if (rows.tableCount() == 0) {
        *error = noTable(path);
        return std::nullopt;
    }
    QStringList names;
    for (int table = 1; table <= std::min(rows.tableCount(), maxTablesListed); ++table) {
        const auto found = hints.find(table);
        names << (found == hints.end() || found->second.isEmpty()
                      ? tr("Table %1").arg(table)
                      : tr("Table %1 (%2)").arg(table).arg(found->second));
    }
    return names;
}
