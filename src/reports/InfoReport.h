#pragma once

#include "domain/ReportReading.h"
#include "domain/ReportSources.h"
#include "engine/QueryConnection.h"
#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"
#include "reports/TemplateIssue.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>
#include <vector>

class SqlDialect;

// A template as a print found it: the layout, the file it came from and what reading it found.
struct LoadedTemplate {
    ReportTemplate layout;
    QString file; // empty: the layout built into the program
    std::vector<TemplateIssue> issues;
};

// One print of an information report, without a window: the layout chosen for the language and
// loaded afresh, the report's queries run for its key, and the pages laid out from both. Nothing
// is kept between prints, so an edited template or changed data shows at once.
class InfoReport {
public:
    InfoReport(ReportSources::Report report, const QSqlDatabase& db, const SqlDialect& dialect);

    const ReportSources::Definition& definition() const;
    void setKey(const QVariant& key) { key_ = key; }
    const QVariant& key() const { return key_; }
    // Where readData() reads: a connection of its own from these (the read server's, when the
    // settings name one), or the connection given above when there are none.
    void setReadingConnections(ConnectionFactory connections) { connections_ = std::move(connections); }

    // The template for the language: the file beside the program for a report language, the
    // built-in layout for any other. A missing file gives an empty layout, no error.
    LoadedTemplate loadTemplate(const QString& language, const QString& programFolder) const;
    // The report's rows for the key. Throws DatabaseError with the database's text.
    ReportData readData() const;
    // Lays the loaded template out with the data; `issues` receives what the layout met.
    static ReportDocument layout(const LoadedTemplate& loaded, const ReportData& data, const QDate& today,
                                 QStringList* issues = nullptr);

    // The datasets as templates know them, from the rows the report's queries returned.
    static ReportData dataOf(const std::vector<ReportRows>& rows);
    // The layout built into the program for a template base name ("Employee").
    static LoadedTemplate builtInLayout(const QString& baseName);

private:
    ReportSources::Report report_;
    QSqlDatabase db_;
    const SqlDialect& dialect_;
    QVariant key_;
    ConnectionFactory connections_;
};
