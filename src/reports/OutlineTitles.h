#pragma once

#include "reports/BandItems.h"
#include "reports/MemoText.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

#include <QDate>
#include <QString>
#include <unordered_map>
#include <vector>

// What the report's outline calls a printed master row: the printed text of the first memo of its
// band that shows a field, trimmed, its first line only; when no such memo prints anything, the
// dataset's name and the row's number ("_EmployeeDataSet 3"). Memos that show the page number are
// passed over, as the page count is not known while rows are placed.
class OutlineTitles {
public:
    OutlineTitles(const ReportData& data, QDate today) : m_data(data), m_today(today) {}

    QString of(const TemplateBand& band, const ReportDataSet& set, int row, const RowScope& rows);

private:
    struct Candidate {
        const TemplateMemo* memo = nullptr;
        MemoText::Parsed text;
    };
    const std::vector<Candidate>& candidates(const TemplateBand& band);
    bool showsAKnownField(const MemoText::Parsed& text) const;

    const ReportData& m_data;
    QDate m_today;
    std::unordered_map<const TemplateBand*, std::vector<Candidate>> m_candidates;
};
