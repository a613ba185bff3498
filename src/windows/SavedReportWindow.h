#pragma once

#include "widgets/ReportPreview.h"

#include <QString>
#include <memory>

// A saved prepared report (.skr) opened on its own, as the desktop does on a double-click: shown in
// the report preview without signing in, since it needs neither the database nor a template.
class SavedReportWindow {
public:
    // The preview of the file, titled with its name; nothing, with the reason in errorMessage,
    // when the file cannot be read.
    static std::unique_ptr<ReportPreview> open(const QString& fileName, QString* errorMessage);
    // Shows the file until its preview is closed, or says why it cannot. The program's exit code.
    static int show(const QString& fileName);
};
