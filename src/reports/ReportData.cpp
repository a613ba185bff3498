/*
 * Implements report datasets over shared ResultStore rows. Offered fields are resolved to columns
 * once, in the constructor, and every lookup by field name ignores letter case. A detail dataset
 * linked to a master builds, on first use, a hash from the printed value of its link field to its
 * row numbers, and rowsOf() looks each master row up in it. ReportData keeps the datasets in a
 * vector and finds them by name in any letter case.
 */
#include "reports/ReportData.h"

#include <numeric>
#include <stdexcept>

ReportDataSet::ReportDataSet(QString userName, std::shared_ptr<const ResultStore> rows, QStringList offered)
    : userName_(std::move(userName)), rows_(std::move(rows)) {
    if (offered.isEmpty())
        for (const ResultStore::Column& column : rows_->columns())
            offered << column.name;
    for (const QString& field : offered) {
        const int column = rows_->columnIndex(field);
        // An unknown field throws, so every entry of columns_ is a real column.
        if (column < 0)
            throw std::invalid_argument("a report field its rows do not hold: " + field.toStdString());
        // fields_ and columns_ grow together, so one index names the same field in both.
        fields_ << field;
        columns_.push_back(column);
    }
}

bool ReportDataSet::offers(const QString& field) const {
    return fields_.contains(field, Qt::CaseInsensitive);
}

int ReportDataSet::columnOf(const QString& field) const {
    // When two offered names differ only in case, the first one wins.
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return columns_[size_t(i)];
    return -1;
}

QVariant ReportDataSet::value(int row, const QString& field) const {
    const int column = columnOf(field);
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return rows_->value(row, column);
}

QByteArray ReportDataSet::bytes(int row, const QString& field) const {
    const int column = columnOf(field);
    if (row < 0 || row >= rowCount() || column < 0 || rows_->isNull(row, column))
        return {};
    // Only text columns are read as raw bytes; other kinds go through QVariant::toByteArray().
    if (rows_->columns()[size_t(column)].kind != ResultStore::Kind::Text)
        return rows_->value(row, column).toByteArray();
    const std::string_view raw = rows_->textBytes(row, column);
    return QByteArray(raw.data(), qsizetype(raw.size()));
}

void ReportDataSet::linkTo(const QString& master, const QString& masterField, const QString& field) {
    if (rows_->columnIndex(field) < 0)
        throw std::invalid_argument("a link by a field the rows do not hold: " + field.toStdString());
    link_ = Link{master, masterField, field};
    // The old index was built on the previous link field, so it is dropped and rebuilt on next
    // use.
    index_.reset();
}

const QString& ReportDataSet::master() const {
    static const QString none;
    return link_ ? link_->master : none;
}

// Values compared as the report prints them: a whole number 7 and a text "7" are the same key.
QString ReportDataSet::key(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

const QHash<QString, std::vector<int>>& ReportDataSet::index() const {
    // Built on the first call; index_ is mutable so a const caller can build it. Rows that are
    // NULL in the link field are left out and belong to no master row.
    if (!index_) {
        index_.emplace();
        const int column = rows_->columnIndex(link_->field);
        for (int row = 0; row < rowCount(); ++row)
            if (!rows_->isNull(row, column))
                (*index_)[key(rows_->value(row, column))].push_back(row);
    }
    return *index_;
}

std::vector<int> ReportDataSet::rowsOf(const ReportDataSet& master, int masterRow) const {
    if (!link_) {
        // An unlinked dataset gives every row, 0 to rowCount() - 1.
        std::vector<int> all(static_cast<size_t>(rowCount()));
        std::iota(all.begin(), all.end(), 0);
        return all;
    }
    const QVariant masterValue = master.value(masterRow, link_->masterField);
    // A NULL or missing master value matches no rows, just as NULL detail values are absent from
    // the index.
    if (masterValue.isNull() || !masterValue.isValid())
        return {};
    // A key that is not in the index gives an empty vector; a master value of 7 finds detail rows
    // whose field prints as "7".
    return index().value(key(masterValue));
}

ReportDataSet& ReportData::add(ReportDataSet dataSet) {
    dataSets_.push_back(std::move(dataSet));
    return dataSets_.back();
}

const ReportDataSet* ReportData::find(const QString& userName) const {
    for (const ReportDataSet& dataSet : dataSets_)
        if (dataSet.userName().compare(userName, Qt::CaseInsensitive) == 0)
            return &dataSet;
    return nullptr;
}
