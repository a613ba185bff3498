/*
 * Gathers a template's findings as lines of text: first every issue from reading the file, then,
 * when data is given, what laying it out with that data shows. documentFindings() walks the
 * laid-out pages for clipped texts and goes through the document's font substitutions. The layout
 * engine's own issues are added last, each prefixed with the file name.
 */
#include "reports/TemplateLint.h"

#include "reports/FontTwins.h"
#include "reports/LayoutEngine.h"
#include "reports/TemplateXml.h"

#include <QFile>

namespace TemplateLint {

namespace {

QString cutText(const QString& fileName, int page, const TextItem& item) {
    QString finding = QStringLiteral("%1: page %2: text at %3,%4 %5x%6 is cut short")
                          .arg(fileName)
                          .arg(page)
                          .arg(item.box.x())
                          .arg(item.box.y())
                          .arg(item.box.width())
                          .arg(item.box.height());
    // A clipped item with no lines kept has no last text to quote.
    if (item.lines.empty())
        return finding + QStringLiteral(", not one line fits");
    // item.lines holds what was kept; its last line is quoted to show where the cut falls.
    return finding + QStringLiteral(" after \"%1\"").arg(item.lines.back().text);
}

QStringList findingsOf(const TemplateXml::ReadResult& read, const QString& fileName, const ReportData* data) {
    QStringList found;
    for (const TemplateIssue& issue : read.issues)
        found << issue.text();
    // Without data only the reading issues are returned, and no layout is made.
    if (!data)
        return found;
    LayoutEngine engine;
    // The layout is given today's date.
    const ReportDocument document = engine.layout(read.layout, *data, {QDate::currentDate()});
    found << documentFindings(fileName, document);
    // Read after layout() has run, so they cover this document.
    for (const QString& issue : engine.issues())
        found << QStringLiteral("%1: %2").arg(fileName, issue);
    return found;
}

} // namespace

QStringList findings(QIODevice& device, const QString& fileName, const ReportData* data) {
    return findingsOf(TemplateXml::read(device, fileName), fileName, data);
}

QStringList findings(const QString& path, const ReportData* data) {
    return findingsOf(TemplateXml::read(path), path, data);
}

QStringList documentFindings(const QString& fileName, const ReportDocument& document) {
    QStringList found;
    // Pages are counted from 1 in findings, and only text items flagged as clipped count.
    for (int p = 0; p < document.pageCount(); ++p)
        for (const PageItem& item : document.page(p).items)
            if (const auto* text = std::get_if<TextItem>(&item); text && text->clipped)
                found << cutText(fileName, p + 1, *text);
    // A font drawn with its planned twin (Arial as Liberation Sans) is as designed; any other
    // substitution means the font, or its twin, is missing here.
    for (const FontSubstitution& substitution : document.fontSubstitutions())
        if (substitution.used.compare(FontTwins::familyFor(substitution.requested), Qt::CaseInsensitive) != 0)
            found << QStringLiteral("%1: font \"%2\" is drawn with \"%3\"")
                         .arg(fileName, substitution.requested, substitution.used);
    return found;
}

} // namespace TemplateLint
