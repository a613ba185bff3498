#pragma once

#include "engine/ResultStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// One dataset of a report, read once: its user name ("_EmployeeDataSet"), the fields it offers
// to templates, and its rows in the query's order. A detail dataset may be linked to its master
// by a field of each; the rows belonging to one master row are then found through an index
// built once, so a layout can look ahead ("print if detail empty") without reading anything.
class ReportDataSet {
public:
    // offered: the fields templates may name; empty offers every column of the rows.
    ReportDataSet(QString userName, std::shared_ptr<const ResultStore> rows, QStringList offered = {});

    const QString& userName() const { return userName_; }
    const QStringList& fields() const { return fields_; }
    int rowCount() const { return rows_->rowCount(); }
    // Any letter case.
    bool offers(const QString& field) const;
    // A field's value in a row; invalid when the field is not offered or the row not there.
    QVariant value(int row, const QString& field) const;
    // A field's stored bytes as they are (a picture kept in a text column stays undecoded);
    // empty when the field is not offered, the row not there or the value NULL.
    QByteArray bytes(int row, const QString& field) const;

    // Links this dataset to its master: its rows belong to the master row whose masterField
    // equals their own field.
    void linkTo(const QString& master, const QString& masterField, const QString& field);
    bool isDetail() const { return link_.has_value(); }
    const QString& master() const;
    // This dataset's rows that belong to the master's row, in their order; every row when it
    // has no master.
    std::vector<int> rowsOf(const ReportDataSet& master, int masterRow) const;

private:
    struct Link {
        QString master;
        QString masterField;
        QString field;
    };
    static QString key(const QVariant& value);
    // The column in the rows of an offered field, any letter case; -1 when it is not offered.
    int columnOf(const QString& field) const;
    const QHash<QString, std::vector<int>>& index() const;

    QString userName_;
    std::shared_ptr<const ResultStore> rows_;
    QStringList fields_;
    std::vector<int> columns_; // of each offered field, in the rows
    std::optional<Link> link_;
    mutable std::optional<QHash<QString, std::vector<int>>> index_;
};

// The datasets of one report, in the order they were registered.
class ReportData {
public:
    ReportDataSet& add(ReportDataSet dataSet);
    // Any letter case; null when the report has no such dataset.
    const ReportDataSet* find(const QString& userName) const;
    const std::vector<ReportDataSet>& dataSets() const { return dataSets_; }

private:
    std::vector<ReportDataSet> dataSets_;
};
