/*
 * Holds one report's kind, title, data module and place, and prints that report on request.
 * setKeyFromCurrentRecord reads the key from the current row of the page's table, chosen by
 * keySource; showReport then uses whatever key was stored last. It builds an InfoReport with that
 * key, loads the template for the place's language and program folder, reads the data and lays the
 * document out for today's date. Template and layout faults are gathered into one warning before
 * the modal preview, which also gets a way to edit the template and lay it out again.
 */
#include "windows/TInfoReportHost.h"

#include "domain/TTrainingDataModule.h"
#include "engine/DataSet.h"
#include "reports/InfoReport.h"
#include "reports/TemplateChoice.h"
#include "widgets/PromptFor.h"
#include "widgets/ReportPreview.h"

#include <QDate>
#include <QPushButton>

using ReportSources::Report;

TInfoReportHost::TInfoReportHost(Report report, QString title, TTrainingDataModule* module, ReportPlace place,
                                 QWidget* parent)
    : QWidget(parent), report_(report), title_(std::move(title)), module_(module), place_(std::move(place)),
      showButton_(new QPushButton(tr("Show"), this)) {
    setObjectName(ReportSources::definition(report).hostClass);
    setWindowTitle(title_);
    showButton_->setObjectName(QStringLiteral("ShowButton"));
    setAttribute(Qt::WA_DontShowOnScreen); // a holder of the report, never a window of its own
}

// Maps each report to its page's table in the module and the key column read from it;
// tellTemplateIssues also passes that table to promptFor for its warning.
TInfoReportHost::KeySource TInfoReportHost::keySource(Report report, const TTrainingDataModule* module) {
    switch (report) {
    case Report::Employee:
        return {module->EmployeeTable, QStringLiteral("EmployeeNo")};
    case Report::TrainingEvent:
        return {module->EventTable, QStringLiteral("EventNo")};
    case Report::Course:
        return {module->CourseTable, QStringLiteral("CourseCode")};
    case Report::Quiz:
        return {module->QuizTable, QStringLiteral("QuizID")};
    case Report::TrainingRequest:
        return {module->RequestTable, QStringLiteral("RequestID")};
    }
    Q_UNREACHABLE();
}

void TInfoReportHost::setKeyFromCurrentRecord() {
    const KeySource source = keySource(report_, module_);
    // The report definition, not the column, decides the key type: for an integer key a null value
    // becomes 0, and otherwise the value is kept as text, a null one giving an empty string.
    const bool numeric = ReportSources::definition(report_).keyType == ReportSources::KeyType::Integer;
    const QVariant value = source.table->value(source.column);
    if (numeric)
        key_ = value.isNull() ? 0 : value.toLongLong();
    else
        key_ = value.toString();
}

void TInfoReportHost::showReport() {
    // A fresh InfoReport for each print, with the reading connections and key set before the
    // template and data are read.
    InfoReport report(report_, module_->database(), module_->dialect());
    report.setReadingConnections(module_->readingConnections());
    report.setKey(key_);
    const LoadedTemplate loaded = report.loadTemplate(place_.language, place_.programFolder);
    const ReportData data = report.readData(); // a refused query ends the print here
    // Template issues are listed before layout issues, and the warning keeps that order.
    QStringList issues;
    for (const TemplateIssue& issue : loaded.issues)
        issues << issue.text();
    QStringList layoutIssues;
    const ReportDocument document = InfoReport::layout(loaded, data, QDate::currentDate(), &layoutIssues);
    issues << layoutIssues;
    // Issues only warn; the preview still opens with what could be laid out.
    if (!issues.isEmpty())
        tellTemplateIssues(loaded.file, issues);

    ReportPreview preview(document, title_, parentWidget());
    // Only reports whose definition allows export get PDF, RTF and XLSX in the preview.
    if (ReportSources::definition(report_).exports)
        preview.setExportFormats({ExportFormat::Pdf, ExportFormat::Rtf, ExportFormat::Xlsx});
    preview.setTemplateEditing(templateEditing(loaded, data));
    // exec runs the preview modally, so showReport returns only after it is closed.
    preview.exec();
}

ReportPreview::TemplateEditing TInfoReportHost::templateEditing(const LoadedTemplate& loaded,
                                                                const ReportData& data) const {
    ReportPreview::TemplateEditing editing;
    editing.path = loaded.file;
    editing.data = data;
    // A file not written yet starts from the layout built into the program.
    editing.startLayout =
        InfoReport::builtInLayout(ReportSources::definition(report_).templateBaseName).layout;
    // An empty path from loadTemplate is the built-in layout case, so the preview gets a reason to
    // show instead of a file to save to.
    if (loaded.file.isEmpty())
        editing.noFileReason =
            tr("Reports in the language \"%1\" print with the layout built into the program; no layout file "
               "is read for it. Save the layout as a file of one of the report languages (%2) instead.")
                .arg(place_.language, TemplateChoice::reportLanguages().join(QStringLiteral(", ")));
    // Prints read their layout afresh: laying the report out again shows what was saved.
    editing.rerun = [this, data]() -> std::optional<ReportDocument> {
        // The lambda captures this, so it must not run once the host is gone; it reloads the
        // template but reuses the data of the first print and leaves out the layout issues.
        InfoReport report(report_, module_->database(), module_->dialect());
        const LoadedTemplate again = report.loadTemplate(place_.language, place_.programFolder);
        return InfoReport::layout(again, data, QDate::currentDate());
    };
    return editing;
}

void TInfoReportHost::tellTemplateIssues(const QString& file, const QStringList& issues) const {
    // At most ten issues are listed: with 14, the warning shows the first 10 and then "... and 4
    // more."
    constexpr int shown = 10;
    QStringList lines = issues.mid(0, shown);
    if (issues.size() > shown)
        lines << tr("... and %n more.", nullptr, int(issues.size() - shown));
    // An empty file means the built-in layout was used, so the message names that instead of a
    // path.
    const QString source = file.isEmpty() ? tr("The report's built-in layout") : file;
    promptFor(keySource(report_, module_).table)
        .warning(tr("%1 has faults; the report shows what it can.\n\n%2")
                     .arg(source, lines.join(QLatin1Char('\n'))));
}
