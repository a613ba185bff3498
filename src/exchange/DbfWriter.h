#pragma once

#include "exchange/TableWriter.h"

// A dBase III table (.dbf). Field names are the column titles cut to ten characters and made
// unique. Texts become C fields as wide as the column's declared width or its longest value
// (at most 254 bytes); a column with a longer value becomes a memo (M) field whose texts go into
// a dBase III memo file (.dbt, 512-byte blocks) beside the table. Numbers are N fields sized to
// their values (money with two decimals), date-times D fields holding the date only (dBase III
// has no time of day), Booleans L fields ('?' for NULL). Texts are Windows-1252, the table's
// language driver saying so, or UTF-8 when chosen; a UTF-8 table has no language driver (0), so
// readers must be told the encoding. A text's trailing blanks do not survive: dBase pads with
// them.
class DbfWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::DBase; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
    // The memo file, when the table has a memo field.
    QStringList companions(const QString& path) const override;

    static QString memoPathOf(const QString& path);
};
