#pragma once

#include "exchange/ImportSource.h"

#include <QString>
#include <QStringList>
#include <optional>

// A table of an HTML page as an import source: its <th> and <td> cells as a browser shows their
// text (see HtmlTableRows, HtmlCellText), in the page's own encoding (see HtmlCharset). The page
// is read a piece at a time.
class HtmlTableSource : public ImportSource {
public:
    // part: "Table 2" or one of tables()' names; empty for the first table.
    HtmlTableSource(QString path, const QString& part, RecordLayout layout);
    bool read(const SourceRowHandler& row, QString* error) override;

    // The tables on the page for the person to choose from: "Table 1 (Employee No, Name, ...)",
    // each with the first cells of its first row as a hint. Nothing, with the reason in error,
    // when the page cannot be read or holds no table.
    static std::optional<QStringList> tables(const QString& path, QString* error);

private:
    QString path_;
    int table_;
    RecordLayout layout_;
};
