/*
 * Runs a print in three steps. loadTemplate picks the built-in layout or reads the chosen template
 * file. readData runs the report's queries for the key and turns their rows into named datasets.
 * layout hands both to a fresh LayoutEngine. Each call builds its result anew; the object keeps
 * only the report, key, database, dialect and connection source.
 */
#include "reports/InfoReport.h"

#include "reports/BuiltInLayouts.h"
#include "reports/LayoutEngine.h"
#include "reports/TemplateChoice.h"
#include "reports/TemplateXml.h"

#include <QFileInfo>
#include <QThread>

InfoReport::InfoReport(ReportSources::Report report, const QSqlDatabase& db, const SqlDialect& dialect)
    : report_(report), db_(db), dialect_(dialect) {}

const ReportSources::Definition& InfoReport::definition() const {
    return ReportSources::definition(report_);
}

LoadedTemplate InfoReport::loadTemplate(const QString& language, const QString& programFolder) const {
    const QString& baseName = definition().templateBaseName;
    const TemplateChoice choice = TemplateChoice::choose(baseName, language, programFolder);
    // A built-in layout comes back with an empty file name, which is how callers tell it from a
    // file.
    if (choice.source == TemplateChoice::Source::BuiltIn)
        return builtInLayout(baseName);
    LoadedTemplate loaded;
    loaded.file = choice.path;
    if (!QFileInfo::exists(choice.path))
        return loaded; // no file for this language: the report is empty, which is no error
    TemplateXml::ReadResult read = TemplateXml::read(choice.path);
    loaded.layout = std::move(read.layout);
    loaded.issues = std::move(read.issues);
    return loaded;
}

LoadedTemplate InfoReport::builtInLayout(const QString& baseName) {
    TemplateXml::ReadResult read = BuiltInLayouts::read(baseName);
    return {std::move(read.layout), QString(), std::move(read.issues)};
}

ReportData InfoReport::readData() const {
    // Without a connection factory the queries run on the database given to the constructor.
    if (!connections_)
        return dataOf(ReportReading(db_, dialect_).read(report_, key_));
    // Named after the thread: a print runs in one thread at a time, and the name goes with it.
    const QString name = QStringLiteral("skillory-report-%1").arg(quintptr(QThread::currentThreadId()));
    // The connection is owned only for this call and is released when readData returns.
    const std::unique_ptr<QueryConnection> connection = connections_(name);
    return dataOf(ReportReading(connection->database(), dialect_).read(report_, key_));
}

ReportData InfoReport::dataOf(const std::vector<ReportRows>& rows) {
    ReportData data;
    for (const ReportRows& dataSet : rows) {
        QStringList fields;
        for (const ResultStore::Column& column : dataSet.rows->columns())
            fields << column.name;
        ReportDataSet& added = data.add(ReportDataSet(dataSet.userName, dataSet.rows, fields));
        // A linked dataset records its master dataset and the field pair, so rowsOf can later pick
        // a detail's rows for each master row.
        if (dataSet.link)
            added.linkTo(dataSet.link->masterDataSet, dataSet.link->masterField, dataSet.link->field);
    }
    return data;
}

ReportDocument InfoReport::layout(const LoadedTemplate& loaded, const ReportData& data, const QDate& today,
                                  QStringList* issues) {
    LayoutEngine engine;
    ReportDocument document = engine.layout(loaded.layout, data, {today});
    // Issues are copied out only when the caller asks, since the engine ends with this call.
    if (issues)
        *issues = engine.issues();
    return document;
}
