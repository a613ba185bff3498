#pragma once

#include "exchange/ExportFormat.h"
#include "exchange/ExportTable.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// How the text formats spell their characters. UTF-8 is the default; Windows-1252 serves older
// programs that read the Windows code page.
enum class TextEncoding { Utf8, Windows1252 };
enum class TextLayout { Delimited, FixedWidth };
enum class ScriptDialect { SqlServer, PostgreSql, Sqlite };

// The choices of the wizard's options step; each format reads the ones it has.
struct ExportOptions {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = true; // UTF-8 delimited text: spreadsheets need it to read the letters right
    TextLayout layout = TextLayout::Delimited;
    QChar delimiter = QLatin1Char(',');
    ScriptDialect dialect = ScriptDialect::Sqlite;
    QString tableName = QStringLiteral("dbo"); // formats that name a table
    QString ldifBaseDn = QStringLiteral("dc=example,dc=com");
    QString title; // documents that carry one (HTML, Word, RTF, PDF)
};

// Told after every so many rows; returns false to stop the export.
using ExportRowProgress = std::function<bool(int rowsDone, int rowCount)>;

// Writes a table in one format into a file. The writer may also write companion files beside
// it (a dBase memo file); it names them in companions. A writer never shows anything and never
// decides where the file ends up: ExportRun writes it under a temporary name and moves it into
// place only when it is whole.
class TableWriter {
public:
    virtual ~TableWriter() = default;

    virtual ExportFileFormat format() const = 0;
    // False, with the reason in error, when writing failed or progress said stop.
    virtual bool write(const ExportTable& table, const ExportOptions& options, const QString& path,
                       const ExportRowProgress& progress, QString* error) const = 0;
    // Files written beside `path` besides it, by their full paths.
    virtual QStringList companions(const QString& path) const;
};

// The writer of a format; null for the clipboard, which ExportText-based text serves.
std::unique_ptr<TableWriter> tableWriterFor(ExportFileFormat format);
