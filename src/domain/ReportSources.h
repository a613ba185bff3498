#pragma once

#include "engine/ResultStore.h"
#include "engine/RowStatements.h"
#include "engine/SqlDialect.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// The data of the five information reports: for each, its host, its key and template, and the
// read-only queries it runs for one key, in the order it runs them. Templates name their data
// by dataset user name and field, so these names are a contract with every template file.
// Each statement's text is kept line for line as support reads it, the key written as a named
// parameter (":EmplNo"); it is bound, never pasted, when the statement runs.
namespace ReportSources {

enum class Report { Employee, TrainingEvent, Course, Quiz, TrainingRequest };
enum class KeyType { Text, Integer };

// A name looked up beside a code of the row: the `result` of the `table` row whose `key`
// equals the row's `codeField`.
struct DisplayField {
    QString name;
    QString table;
    QString key;
    QString result;
    QString codeField;
};

// The rows of a detail dataset that belong to one master row: those whose `field` equals the
// master dataset's `masterField`.
struct MasterLink {
    QString field;
    QString masterDataSet;
    QString masterField;
};

struct Query {
    QString name;       // "_EmployeeQuery"
    QString dataSet;    // the user name templates know it by: "_EmployeeDataSet"
    QStringList lines;  // the statement, with the key as its named parameter
    QStringList fields; // offered to templates, in order; the statement may select more
    std::vector<DisplayField> displayFields{}; // offered after the fields
    std::optional<MasterLink> link{};
};

struct Definition {
    QString hostClass;    // "TEmployeeInfoReportForm"
    QString keyParameter; // "EmplNo"
    KeyType keyType;
    QString templateBaseName; // "Employee"
    std::vector<Query> queries;
    bool exports = true; // whether its preview offers export to files
};

// Every report, in the order of the enum.
std::vector<Report> reports();
const Definition& definition(Report report);

// The statement as written: its lines joined with CR LF.
QString text(const Query& query);
// The statement to run for a key on a backend: the named parameter becomes a placeholder and
// the key its bound value, as text or as a whole number per the report's key type (a key that
// is no number binds NULL, which matches nothing); quoted names are quoted as the backend's
// tables name them.
BoundStatement statement(const Definition& report, const Query& query, const QVariant& key,
                         const SqlDialect& dialect);

// The columns a query's rows are held in: the offered fields, then the display fields. A
// field's kind is that of the first table the statement names that has a column of its name.
std::vector<ResultStore::Column> columns(const Query& query);

} // namespace ReportSources
