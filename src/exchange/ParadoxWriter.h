#pragma once

#include "exchange/TableWriter.h"

// A Paradox 7 table (.db), written through pxlib. Field names are the column titles cut to 25
// characters and made unique. Texts are alpha fields as wide as the column's declared width or
// its longest value (at most 255 bytes); a column with a longer value becomes a memo field whose
// texts go into a Paradox blob file (.mb) beside the table. Whole numbers are long integers (or
// numbers when a value does not fit 32 bits), numbers number fields, money currency fields,
// date-times timestamps (to the second), Booleans logical fields. Texts are in code page 1252,
// which the table names; letters it lacks are written as '?'. An empty text reads as NULL:
// Paradox keeps no difference.
class ParadoxWriter : public TableWriter {
public:
    ExportFileFormat format() const override { return ExportFileFormat::Paradox; }
    bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
               const ExportRowProgress& progress, QString* error) const override;
    // The blob file, when the table has a memo field.
    QStringList companions(const QString& path) const override;

    static QString blobPathOf(const QString& path);
};
