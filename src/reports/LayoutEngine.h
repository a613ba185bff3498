#pragma once

#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QStringList>
#include <atomic>

struct LayoutOptions {
    QDate today;                        // what [DATE] prints
    std::atomic_bool* cancel = nullptr; // when set and it turns true, the layout stops
};

// Lays a report out once: the template's bands filled from the data's rows and stacked into
// pages of positioned items. Bands never grow; one that does not fit on the rest of a page
// starts the next, which gets the page header again. Page numbers and page counts are filled in
// once every page exists, in boxes already placed. The document's outline lists each master row
// where its band starts. Needs no window and may run in a worker.
class LayoutEngine {
public:
    ReportDocument layout(const ReportTemplate& report, const ReportData& data,
                          const LayoutOptions& options = {});

    // What the last layout met that prints less than the template asks for, once each.
    const QStringList& issues() const { return m_issues; }
    // Whether the last layout was stopped; its document is then empty.
    bool cancelled() const { return m_cancelled; }

private:
    QStringList m_issues;
    bool m_cancelled = false;
};
