/*
 * Maps the three export formats to their suffixes, dialog filter texts and exporter objects, and
 * runs one format's export into a file. write checks the document, opens a QSaveFile, lets the
 * subclass's writeTo fill it, and then commits it. The file at fileName is replaced only on
 * commit, and a failure or stop in writeTo cancels the write.
 */
#include "reports/ReportExporter.h"

#include "reports/PdfExporter.h"
#include "reports/RtfExporter.h"
#include "reports/XlsxExporter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportExporter", text);
}

} // namespace

QString exportSuffix(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Rtf:
        return QStringLiteral("rtf");
    case ExportFormat::Xlsx:
        return QStringLiteral("xlsx");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString exportFilterText(ExportFormat format) {
    // For Rtf the pattern is "(*.rtf)", giving "Rich text file (*.rtf)".
    const QString pattern = QStringLiteral("(*.%1)").arg(exportSuffix(format));
    switch (format) {
    case ExportFormat::Pdf:
        return tr("PDF file %1").arg(pattern);
    case ExportFormat::Rtf:
        return tr("Rich text file %1").arg(pattern);
    case ExportFormat::Xlsx:
        return tr("Excel workbook %1").arg(pattern);
    }
    return {};
}

std::optional<ExportFormat> exportFormatOf(const QString& fileName) {
    // suffix() is the text after the last dot, so "a.tar.PDF" gives Pdf and a name with no dot
    // gives nothing.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const ExportFormat format : allExportFormats)
        if (suffix.compare(exportSuffix(format), Qt::CaseInsensitive) == 0)
            return format;
    return std::nullopt;
}

QString familyAskedFor(const ReportDocument& document, const QString& drawn) {
    // When several requested families were drawn with this one, the first substitution recorded
    // wins.
    for (const FontSubstitution& substitution : document.fontSubstitutions())
        if (substitution.used == drawn)
            return substitution.requested;
    return drawn;
}

bool ReportExporter::write(const ReportDocument& document, const QString& fileName,
                           const ExportProgress& progress, QString* error) const {
    if (document.pageCount() == 0)
        return fail(error, tr("The report has no pages."));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, tr("%1 cannot be written: %2").arg(fileName, file.errorString()));
    if (!writeTo(file, document, progress, error)) {
        // Discards what was written; the reason is left as writeTo set it.
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return fail(error, tr("%1 cannot be written: %2").arg(fileName, file.errorString()));
    return true;
}

bool ReportExporter::fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}

QString ReportExporter::stoppedText() {
    return tr("The export was stopped.");
}

std::unique_ptr<ReportExporter> exporterFor(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf:
        return std::make_unique<PdfExporter>();
    case ExportFormat::Rtf:
        return std::make_unique<RtfExporter>();
    case ExportFormat::Xlsx:
        return std::make_unique<XlsxExporter>();
    }
    return nullptr;
}
