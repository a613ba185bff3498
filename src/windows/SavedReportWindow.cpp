/*
 * Reads a prepared report file into a titled report preview and shows it modally, giving the
 * program's exit code.
 */
#include "windows/SavedReportWindow.h"

#include "reports/PreparedReportFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

std::unique_ptr<ReportPreview> SavedReportWindow::open(const QString& fileName, QString* errorMessage) {
    std::optional<ReportDocument> document = PreparedReportFile::open(fileName, errorMessage);
    if (!document)
        return nullptr;
    // completeBaseName drops only the last suffix, so "q1.costs.skr" gives the title "q1.costs".
    return std::make_unique<ReportPreview>(std::move(*document), QFileInfo(fileName).completeBaseName());
}

int SavedReportWindow::show(const QString& fileName) {
    QString error;
    const std::unique_ptr<ReportPreview> preview = open(fileName, &error);
    if (!preview) {
        // No window exists yet at this point, so the warning has no parent.
        QMessageBox::warning(nullptr, QApplication::applicationName(), error);
        return 1;
    }
    preview->exec();
    return 0;
}
