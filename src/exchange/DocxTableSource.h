#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// A table of a Word document (.docx) as an import source: each table row a record, each cell
// its paragraphs joined by line breaks (tabs and line breaks inside as they are). A cell spanning
// several grid columns is one cell followed by empty ones, so the columns stay in line. Tables
// inside a cell are left out, and so is their text; so are text boxes and deleted text.
class DocxTableSource : public ImportSource {
public:
    // The table as tableNames() names it; empty reads the first table.
    DocxTableSource(QString path, QString table, RecordLayout layout)
        : path_(std::move(path)), table_(std::move(table)), layout_(layout) {}
    bool read(const SourceRowHandler& row, QString* error) override;

    // "Table 1", "Table 2", ... for the document's tables (not those inside cells); nothing, with
    // the reason in error, when it cannot be read.
    static std::optional<QStringList> tableNames(const QString& path, QString* error);

private:
    QString path_;
    QString table_;
    RecordLayout layout_;
};
