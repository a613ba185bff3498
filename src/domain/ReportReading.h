#pragma once

#include "domain/ReportSources.h"
#include "engine/ResultStore.h"
#include "engine/SqlDialect.h"

#include <QSqlDatabase>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

// The rows of one report dataset, read for one key.
struct ReportRows {
    QString userName; // "_EmployeeDataSet"
    // One column per offered field, then one per display field, in the query's order. A text
    // field's textBytes are its value as stored, so a picture's bytes come through unchanged.
    std::shared_ptr<const ResultStore> rows;
    std::optional<ReportSources::MasterLink> link; // set on a detail dataset
};

// Runs a report's queries for one key on the shared connection, in the report's order, every
// row read before it returns. A display field's name is looked up once per distinct code; a
// code without a match, or no code, leaves the name blank. Throws DatabaseError with the
// database's text when a query or a look-up is refused.
class ReportReading {
public:
    ReportReading(const QSqlDatabase& db, const SqlDialect& dialect) : db_(db), dialect_(dialect) {}

    std::vector<ReportRows> read(ReportSources::Report report, const QVariant& key) const;

private:
    std::shared_ptr<const ResultStore> readQuery(const ReportSources::Definition& report,
                                                 const ReportSources::Query& query,
                                                 const QVariant& key) const;
    // The named code's display values, one per row of `rows`.
    std::vector<QVariant> displayValues(const ResultStore& rows,
                                        const ReportSources::DisplayField& field) const;

    QSqlDatabase db_;
    const SqlDialect& dialect_;
};
