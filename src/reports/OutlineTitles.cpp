/*
 * Builds the outline title of a printed master row. It evaluates the band's eligible memos against
 * the row's scope and takes the first non-empty first line. candidates parses each band's memos
 * once and caches them by band address. It keeps only memos that show a field of a known dataset
 * and no page number.
 */
#include "reports/OutlineTitles.h"

#include <algorithm>

namespace {

QString firstLine(const QString& text) {
    return text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

QString OutlineTitles::of(const TemplateBand& band, const ReportDataSet& set, int row, const RowScope& rows) {
    MemoText::Values values;
    values.today = m_today;
    values.field = [&](const QString& name, const QString& field) {
        const ReportDataSet* source = m_data.find(name);
        // A dataset absent from the scope falls back to row 0.
        return source ? source->value(rows.value(name.toLower(), 0), field) : QVariant();
    };
    for (const Candidate& candidate : candidates(band)) {
        const QString title =
            firstLine(MemoText::evaluate(candidate.text, values, candidate.memo->hideZeros));
        if (!title.isEmpty())
            return title;
    }
    // row + 1 turns the zero-based index into the count readers see.
    return QStringLiteral("%1 %2").arg(set.userName()).arg(row + 1);
}

const std::vector<OutlineTitles::Candidate>& OutlineTitles::candidates(const TemplateBand& band) {
    auto known = m_candidates.find(&band);
    if (known != m_candidates.end())
        return known->second;
    std::vector<Candidate> candidates;
    for (const TemplateObject& object : band.objects) {
        const auto* memo = std::get_if<TemplateMemo>(&object);
        if (!memo)
            continue;
        MemoText::Parsed text = MemoText::parse(memo->text);
        if (showsAKnownField(text) && !text.dependsOnPage())
            candidates.push_back({memo, std::move(text)});
    }
    // The cache is keyed by band address, so it holds only while the template's bands stay where
    // they are for this object's life.
    return m_candidates.emplace(&band, std::move(candidates)).first->second;
}

// A memo naming a dataset the report does not have prints nothing at all.
bool OutlineTitles::showsAKnownField(const MemoText::Parsed& text) const {
    using Kind = MemoText::Part::Kind;
    const auto isField = [](const MemoText::Part& part) { return part.kind == Kind::Field; };
    const auto isKnownField = [&](const MemoText::Part& part) {
        return part.kind != Kind::Field || m_data.find(part.dataSet) != nullptr;
    };
    return std::any_of(text.parts.begin(), text.parts.end(), isField) &&
           std::all_of(text.parts.begin(), text.parts.end(), isKnownField);
}
