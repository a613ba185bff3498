#pragma once

#include "reports/ReportDocument.h"

#include <QIODevice>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

enum class ExportFormat { Pdf, Rtf, Xlsx };

inline constexpr std::array allExportFormats{ExportFormat::Pdf, ExportFormat::Rtf, ExportFormat::Xlsx};

// The file name suffix of a format, without its dot ("pdf").
QString exportSuffix(ExportFormat format);
// What a file dialog's filter shows for a format: "PDF file (*.pdf)".
QString exportFilterText(ExportFormat format);
// The format a file name's suffix names, any letter case; nothing for any other suffix.
std::optional<ExportFormat> exportFormatOf(const QString& fileName);

// The family the layout asked for where `drawn` was drawn in its place (Arial for Liberation
// Sans), for files opened on machines that have the family asked for; otherwise `drawn` itself.
QString familyAskedFor(const ReportDocument& document, const QString& drawn);

// Told after every page an export has written. Returning false stops the export.
struct ExportProgress {
    std::function<bool(int pagesDone, int pageCount)> pageDone;

    // Whether the export goes on after this page.
    bool report(int pagesDone, int pageCount) const { return !pageDone || pageDone(pagesDone, pageCount); }
};

// Writes a laid-out report to a file of one format. Nothing appears at the file name until the
// whole file is written: an export that fails or is stopped leaves no file behind, and a file
// already there stays as it was.
class ReportExporter {
public:
    virtual ~ReportExporter() = default;

    virtual ExportFormat format() const = 0;

    // False, with the reason in error, when the file was not written (also when the progress
    // callback stopped it).
    bool write(const ReportDocument& document, const QString& fileName, const ExportProgress& progress,
               QString* error) const;

protected:
    // Writes the whole document to out, telling progress after each page; false with the reason
    // in error when it cannot.
    virtual bool writeTo(QIODevice& out, const ReportDocument& document, const ExportProgress& progress,
                         QString* error) const = 0;

    static bool fail(QString* error, const QString& message);
    // The reason given when the progress callback stopped the export.
    static QString stoppedText();
};

// The exporter of a format, with its default options.
std::unique_ptr<ReportExporter> exporterFor(ExportFormat format);
