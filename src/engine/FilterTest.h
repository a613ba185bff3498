#pragma once

#include "engine/ResultView.h"
#include "engine/TextOrder.h"

#include <QRegularExpression>
#include <QSet>
#include <cstdint>
#include <vector>

// One column filter made ready to test rows: its values and bounds converted once to the
// column's terms (order keys for numbers and days, case-folded texts, a pattern for Like).
// A blank value (NULL, or an empty text) passes only Blank, NotEqual and a Values filter that
// lists a null value or an empty text.
class FilterTest {
public:
    FilterTest(const ResultStore& store, const ResultView::ColumnFilter& filter);

    bool operator()(int row) const;

private:
    struct Bound {
        std::uint64_t key = 0; // number columns
        QString text;          // text columns, and text operators on any column
    };
    struct PreparedCondition {
        ResultView::Operator op;
        Bound low;
        Bound high;                 // Between only
        QRegularExpression pattern; // Like only
    };

    bool isBlank(int row) const;
    bool textColumn() const;
    Bound boundOf(const QVariant& value) const;
    QString shownText(int row) const;
    int compare(int row, const QString& text, const Bound& bound) const;
    bool meets(int row, const PreparedCondition& condition) const;
    bool inValues(int row) const;

    const ResultStore& store_;
    ResultView::ColumnFilter::Kind kind_;
    int column_;
    bool any_;
    std::vector<PreparedCondition> conditions_;
    std::vector<std::uint64_t> valueKeys_; // sorted, number columns
    QSet<QString> valueTexts_;             // case-folded, text columns
    bool valuesHoldBlank_ = false;
    TextOrder textOrder_;
};
