/*
 * Builds the field picker's entries and inserts a chosen expression into a memo's text. Both list
 * overloads walk their datasets in order and pass each field through fieldExpression, then append
 * the same three system values last. A field's expression is kept only when MemoText::parse reads
 * it back as exactly that field, so the picker offers nothing a memo could not parse. insert works
 * on the text and cursor alone, apart from the listing.
 */
#include "reports/DesignFields.h"

#include "reports/MemoText.h"

#include <QCoreApplication>
#include <algorithm>

namespace DesignFields {

namespace {

// Looks the text up under the "ReportDesigner" translation context.
QString tr(const char* text) {
    return QCoreApplication::translate("ReportDesigner", text);
}

// Fields keep their given order; a field whose expression comes back empty gets no entry.
void addFields(std::vector<Entry>& entries, const QString& dataSet, const QStringList& fields) {
    for (const QString& field : fields) {
        const QString expression = fieldExpression(dataSet, field);
        if (!expression.isEmpty())
            entries.push_back({Entry::Kind::Field, dataSet, field, expression});
    }
}

// Both list overloads call this after the fields, so system values always come last, under one
// translated group name.
void addSystemValues(std::vector<Entry>& entries) {
    const QString group = tr("System values");
    entries.push_back({Entry::Kind::System, group, tr("Date"), QStringLiteral("[DATE]")});
    entries.push_back({Entry::Kind::System, group, tr("Page"), QStringLiteral("[PAGE#]")});
    entries.push_back({Entry::Kind::System, group, tr("Total pages"), QStringLiteral("[TOTALPAGES#]")});
}

} // namespace

QString fieldExpression(const QString& dataSet, const QString& field) {
    // For dataset Orders and field Total this gives [Orders."Total"].
    const QString expression = QStringLiteral("[%1.\"%2\"]").arg(dataSet, field);
    // What the memo parser reads back as this very field, and nothing else, is usable.
    const MemoText::Parsed parsed = MemoText::parse(expression);
    // Any other parse result fails the round trip: a parse error, more than one part, a part that
    // is not a field, or a field whose names differ from the ones given.
    const bool usable = parsed.ok() && parsed.parts.size() == 1 &&
                        parsed.parts.front().kind == MemoText::Part::Kind::Field &&
                        parsed.parts.front().dataSet == dataSet && parsed.parts.front().field == field;
    return usable ? expression : QString();
}

std::vector<Entry> list(const ReportTemplate& layout) {
    std::vector<Entry> entries;
    for (const TemplateDataSet& dataSet : layout.dataSets)
        addFields(entries, dataSet.name, dataSet.fields);
    addSystemValues(entries);
    return entries;
}

std::vector<Entry> list(const ReportData& data) {
    std::vector<Entry> entries;
    for (const ReportDataSet& dataSet : data.dataSets())
        addFields(entries, dataSet.userName(), dataSet.fields());
    addSystemValues(entries);
    return entries;
}

Insertion insert(const QString& text, int cursor, const QString& expression) {
    // The cursor is clamped first: -3 becomes 0, and anything past the end becomes text.size().
    qsizetype at = std::clamp<qsizetype>(cursor, 0, text.size());
    // Finds the nearest '[' before the cursor and the first ']' after it. For "a[B]c" with cursor
    // 2 or 3, open is 1 and close is 3, so the insert moves to 4, after "]". With cursor 5, close
    // 3 is behind the cursor and nothing moves. An unclosed '[' gives close -1, which also leaves
    // the cursor where it is.
    const qsizetype open = at > 0 ? text.lastIndexOf(QLatin1Char('['), at - 1) : -1;
    const qsizetype close = open >= 0 ? text.indexOf(QLatin1Char(']'), open) : -1;
    if (close >= at) // inside "[...]": past its "]"
        at = close + 1;
    Insertion insertion;
    insertion.text = text.left(at) + expression + text.mid(at);
    // The returned cursor sits right after the inserted expression, at its new position.
    insertion.cursor = int(at + expression.size());
    return insertion;
}

} // namespace DesignFields
