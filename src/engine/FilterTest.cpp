/*
 * Tests one row of a ResultStore against a column filter. The constructor converts each condition
 * bound and listed value once: numbers and days to order keys, texts to case-folded strings or a
 * Like pattern. operator() then dispatches on the filter kind: Blanks and NonBlanks test only
 * blankness, Values looks the cell up among the listed values, and Custom joins its conditions
 * with any or all. Number and date comparisons go by OrderKey, text comparisons by TextOrder.
 */
#include "engine/FilterTest.h"

#include "engine/OrderKey.h"

#include <QDate>
#include <algorithm>

using ResultView::ColumnFilter;
using ResultView::Operator;

namespace {

// Julian day of 1970-01-01: subtracting it turns a QDate's Julian day into the day count that
// OrderKey::dayOf gives back for a stored date-time.
constexpr std::int64_t UnixEpochJulianDay = 2440588;

// A Like pattern as a regular expression over the whole text: % any run of characters, _ one.
QRegularExpression likePattern(const QString& like) {
    // Every other character is escaped, so regex symbols in the filter text match literally; e.g.
    // "a_c%" becomes the anchored "a.c.*", matching "ABC" and "abcdef" but not "xabc".
    QString pattern;
    for (const QChar c : like) {
        if (c == u'%')
            pattern += QStringLiteral(".*");
        else if (c == u'_')
            pattern += u'.';
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

bool isTextOperator(Operator op) {
    return op == Operator::BeginsWith || op == Operator::Contains || op == Operator::Like;
}

} // namespace

FilterTest::FilterTest(const ResultStore& store, const ColumnFilter& filter)
    : store_(store), kind_(filter.kind), column_(filter.column), any_(filter.any) {
    for (const ResultView::Condition& condition : filter.conditions) {
        // The Like pattern is compiled once here from the first value's text, not for each row.
        PreparedCondition prepared{condition.op, boundOf(condition.value), boundOf(condition.value2), {}};
        if (condition.op == Operator::Like)
            prepared.pattern = likePattern(prepared.low.text);
        conditions_.push_back(std::move(prepared));
    }
    for (const QVariant& value : filter.values) {
        // An empty text counts as blank only in a text column; on any other column a non-null
        // value becomes a key, an invalid date leaving key 0.
        if (value.isNull() || (textColumn() && value.toString().isEmpty()))
            valuesHoldBlank_ = true;
        else if (textColumn())
            valueTexts_.insert(value.toString().toCaseFolded());
        else
            valueKeys_.push_back(boundOf(value).key);
    }
    // Sorted so inValues can use a binary search.
    std::sort(valueKeys_.begin(), valueKeys_.end());
}

bool FilterTest::textColumn() const {
    return store_.columns()[size_t(column_)].kind == ResultStore::Kind::Text;
}

bool FilterTest::isBlank(int row) const {
    return store_.isNull(row, column_) || (textColumn() && store_.textBytes(row, column_).empty());
}

FilterTest::Bound FilterTest::boundOf(const QVariant& value) const {
    // The text is always kept, since text operators compare against it on any column; a text
    // column needs no key.
    Bound bound{0, value.toString()};
    switch (store_.columns()[size_t(column_)].kind) {
    case ResultStore::Kind::Integer:
        bound.key = OrderKey::ofWhole(value.toLongLong());
        break;
    case ResultStore::Kind::Real:
        bound.key = OrderKey::ofReal(value.toDouble());
        break;
    case ResultStore::Kind::DateTime:
        // A condition with one value has no second bound: its null date has no day number.
        if (const QDate day = value.toDate(); day.isValid())
            bound.key = OrderKey::ofWhole(day.toJulianDay() - UnixEpochJulianDay);
        break;
    case ResultStore::Kind::Text:
        break;
    }
    return bound;
}

// The value as plain text: a text as it is, a number as QString::number writes it, a date-time
// as its ISO day.
QString FilterTest::shownText(int row) const {
    switch (store_.columns()[size_t(column_)].kind) {
    case ResultStore::Kind::Integer:
        return QString::number(store_.whole(row, column_));
    case ResultStore::Kind::Real:
        return QString::number(store_.real(row, column_));
    case ResultStore::Kind::DateTime:
        return QDate::fromJulianDay(OrderKey::dayOf(store_.whole(row, column_)) + UnixEpochJulianDay)
            .toString(Qt::ISODate);
    case ResultStore::Kind::Text:
        break;
    }
    return store_.text(row, column_);
}

// A text column compares the shown text by TextOrder; any other compares the cell's order key with
// the bound's as unsigned integers, giving -1, 0 or 1.
int FilterTest::compare(int row, const QString& text, const Bound& bound) const {
    if (textColumn())
        return textOrder_.compare(text, bound.text);
    const std::uint64_t key = OrderKey::ofCell(store_, row, column_, true);
    return key < bound.key ? -1 : key > bound.key ? 1 : 0;
}

bool FilterTest::meets(int row, const PreparedCondition& condition) const {
    const Operator op = condition.op;
    if (op == Operator::Blank)
        return isBlank(row);
    if (op == Operator::NonBlank)
        return !isBlank(row);
    // Past Blank and NonBlank, a blank cell fails every test but NotEqual, so "not equal to 5"
    // keeps the empty rows.
    if (isBlank(row))
        return op == Operator::NotEqual;
    // The shown text is built only for text operators or text columns; BeginsWith on a real column
    // tests QString::number's form, so 1.50 reads as "1.5".
    const QString text = isTextOperator(op) || textColumn() ? shownText(row) : QString();
    switch (op) {
    case Operator::BeginsWith:
        return text.startsWith(condition.low.text, Qt::CaseInsensitive);
    case Operator::Contains:
        return text.contains(condition.low.text, Qt::CaseInsensitive);
    case Operator::Like:
        return condition.pattern.match(text).hasMatch();
    case Operator::Equal:
        return compare(row, text, condition.low) == 0;
    case Operator::NotEqual:
        return compare(row, text, condition.low) != 0;
    case Operator::Less:
        return compare(row, text, condition.low) < 0;
    case Operator::LessEqual:
        return compare(row, text, condition.low) <= 0;
    case Operator::Greater:
        return compare(row, text, condition.low) > 0;
    case Operator::GreaterEqual:
        return compare(row, text, condition.low) >= 0;
    case Operator::Between:
        // Both ends are inclusive: Between 3 and 7 keeps 3 and 7.
        return compare(row, text, condition.low) >= 0 && compare(row, text, condition.high) <= 0;
    case Operator::Blank:
    case Operator::NonBlank:
        break;
    }
    return false;
}

// Blank cells answer by whether a blank was listed; text cells by case-folded set membership, so
// "abc" matches a listed "ABC".
bool FilterTest::inValues(int row) const {
    if (isBlank(row))
        return valuesHoldBlank_;
    if (textColumn())
        return valueTexts_.contains(store_.text(row, column_).toCaseFolded());
    return std::binary_search(valueKeys_.begin(), valueKeys_.end(),
                              OrderKey::ofCell(store_, row, column_, true));
}

bool FilterTest::operator()(int row) const {
    switch (kind_) {
    case ColumnFilter::Kind::Blanks:
        return isBlank(row);
    case ColumnFilter::Kind::NonBlanks:
        return !isBlank(row);
    case ColumnFilter::Kind::Values:
        return inValues(row);
    case ColumnFilter::Kind::Custom:
        break;
    }
    const auto met = [&](const PreparedCondition& condition) { return meets(row, condition); };
    // A Custom filter with no conditions passes every row.
    if (conditions_.empty())
        return true;
    // any_ joins the conditions with or, otherwise with and.
    return any_ ? std::any_of(conditions_.begin(), conditions_.end(), met)
                : std::all_of(conditions_.begin(), conditions_.end(), met);
}
