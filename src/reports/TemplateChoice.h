#pragma once

#include <QString>
#include <QStringList>

// Which layout a report prints with. The language setting names a template file beside the
// program, "Reports/<base name>.<language>.fr3", only for the languages reports are made for,
// matched exactly (letter case included); for any other setting the report keeps the layout
// built into the program.
struct TemplateChoice {
    enum class Source { BuiltIn, File };

    Source source = Source::BuiltIn;
    QString path; // the template file, for Source::File

    // The languages report templates are made for, "English" first.
    static const QStringList& reportLanguages();
    static TemplateChoice choose(const QString& baseName, const QString& language,
                                 const QString& programFolder);
};
