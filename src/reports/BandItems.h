#pragma once

#include "reports/MemoText.h"
#include "reports/PictureCache.h"
#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"
#include "reports/TextFitter.h"

#include <QDate>
#include <QHash>
#include <QPoint>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

// The current row of each dataset a band prints in, by the dataset's user name in lower case.
// A dataset that has none here is read in its first row.
using RowScope = QHash<QString, int>;

// A memo that shows the page number or the page count: its box is fixed, its text is filled in
// once every page exists.
struct PendingMemo {
    const TemplateMemo* memo = nullptr;
    const MemoText::Parsed* text = nullptr;
    QRect box;
    RowScope rows;
};

using DraftItem = std::variant<PageItem, PendingMemo>;

struct PageDraft {
    QSize paperSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::vector<DraftItem> items;
};

// Turns a band's objects into page items at the band's place on the page, reading their values
// from the rows in scope.
class BandItems {
public:
    BandItems(const ReportData& data, QDate today, ReportDocumentBuilder& document, QStringList& issues);

    void place(const TemplateBand& band, QPoint origin, const RowScope& rows, PageDraft& page);
    // The text item of a memo, on its page of the finished report; nothing when it prints no text.
    std::optional<TextItem> text(const PendingMemo& memo, int page, int totalPages);

    const std::vector<FontSubstitution>& fontSubstitutions() const { return m_fitter.fontSubstitutions(); }

private:
    struct PreparedMemo {
        MemoText::Parsed text;
        bool readsKnownDataSets = true;
    };
    const PreparedMemo& prepared(const TemplateMemo& memo);
    const ReportDataSet* dataSet(const QString& name);
    int rowOf(const QString& dataSet, const RowScope& rows) const;
    void addMemo(const TemplateMemo& memo, const QRect& box, const RowScope& rows, PageDraft& page);
    void addPicture(const TemplatePicture& picture, const QRect& box, const RowScope& rows, PageDraft& page);
    void note(const QString& issue);

    const ReportData& m_data;
    QDate m_today;
    QStringList& m_issues;
    TextFitter m_fitter;
    PictureCache m_pictures;
    std::unordered_map<const TemplateMemo*, PreparedMemo> m_memos;
};
