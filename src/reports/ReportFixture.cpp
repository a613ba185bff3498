/*
 * Reads a hand-written JSON fixture into ReportData and reports the first problem as one message
 * naming where it lies. A Reader walks the datasets in order, checks each name, column list and
 * row, and turns every value into a ResultStore cell of its column's kind. It records links
 * without resolving them. Only after every dataset is read are the links checked and applied, so a
 * link may name a dataset that comes later; the datasets then move into the result. Each check
 * throws a Fault, which read catches and turns into the error text and an empty result.
 */
#include "reports/ReportFixture.h"

#include "engine/DateTimeText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <stdexcept>

namespace ReportFixture {

namespace {

// A fault in the fixture, with where it lies ("dataset "_Employees", row 3, column "Age"").
struct Fault : std::runtime_error {
    // std::runtime_error keeps the message as UTF-8 bytes; read turns it back with fromStdString.
    explicit Fault(const QString& text) : std::runtime_error(text.toStdString()) {}
};

using Kind = ResultStore::Kind;

Kind kindNamed(const QString& type, const QString& where) {
    // Type names match exactly and in lower case, so "Text" is refused.
    if (type == QLatin1String("text"))
        return Kind::Text;
    if (type == QLatin1String("integer"))
        return Kind::Integer;
    if (type == QLatin1String("real"))
        return Kind::Real;
    if (type == QLatin1String("datetime"))
        return Kind::DateTime;
    throw Fault(QStringLiteral("%1: unknown type \"%2\" (text, integer, real or datetime)").arg(where, type));
}

QString requiredText(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    // A missing key, a non-text value and an empty text all fail alike.
    if (!value.isString() || value.toString().isEmpty())
        throw Fault(QStringLiteral("%1: \"%2\" must be a non-empty text").arg(where, key));
    return value.toString();
}

QJsonArray requiredArray(const QJsonObject& object, const QString& key, const QString& where) {
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        throw Fault(QStringLiteral("%1: \"%2\" must be an array").arg(where, key));
    return value.toArray();
}

QJsonObject objectAt(const QJsonValue& value, const QString& where) {
    if (!value.isObject())
        throw Fault(QStringLiteral("%1 must be an object").arg(where));
    return value.toObject();
}

// One value as its column keeps it; the text's bytes stay in `text` while the cell is used.
ResultStore::Cell cellOf(const QJsonValue& value, Kind kind, QByteArray& text, const QString& where) {
    ResultStore::Cell cell;
    if (value.isNull())
        return cell;
    cell.null = false;
    switch (kind) {
    case Kind::Integer: {
        // A non-number yields 0.5 here, which fails the whole-number test as well; 3 and 3.0 pass,
        // and 2.5 fails.
        const double number = value.toDouble(0.5);
        if (!value.isDouble() || number != std::floor(number))
            throw Fault(QStringLiteral("%1: expected a whole number").arg(where));
        cell.whole = std::int64_t(number);
        return cell;
    }
    case Kind::Real:
        if (!value.isDouble())
            throw Fault(QStringLiteral("%1: expected a number").arg(where));
        cell.real = value.toDouble();
        return cell;
    case Kind::DateTime:
        // The bytes go into text first so DateTimeText::read can parse them; it is given
        // cell.whole for its result, the same member an integer uses.
        text = value.toString().toUtf8();
        if (!value.isString() || !DateTimeText::read(text.constData(), int(text.size()), &cell.whole))
            throw Fault(
                QStringLiteral("%1: expected an ISO date-time text such as \"2024-03-01T08:30\"").arg(where));
        return cell;
    case Kind::Text:
        if (!value.isString())
            throw Fault(QStringLiteral("%1: expected a text").arg(where));
        // cell.text points into text rather than owning a copy, so text must not change while the
        // cell is in use.
        text = value.toString().toUtf8();
        cell.text = text.constData();
        cell.textBytes = int(text.size());
        return cell;
    }
    return cell;
}

struct PendingLink {
    size_t dataSet;
    QString master;
    QString masterField;
    QString field;
    QString where;
};

class Reader {
public:
    ReportData read(const QJsonObject& root) {
        const QJsonArray dataSets =
            requiredArray(root, QStringLiteral("datasets"), QStringLiteral("the fixture"));
        for (qsizetype i = 0; i < dataSets.size(); ++i)
            readDataSet(objectAt(dataSets[i], QStringLiteral("dataset %1").arg(i + 1)));
        for (const PendingLink& link : links_)
            applyLink(link);
        ReportData data;
        for (ReportDataSet& set : sets_)
            data.add(std::move(set));
        return data;
    }

private:
    void readDataSet(const QJsonObject& object) {
        const QString name =
            requiredText(object, QStringLiteral("name"), QStringLiteral("dataset %1").arg(index() + 1));
        const QString where = QStringLiteral("dataset \"%1\"").arg(name);
        // Names compare without letter case, so "_A" and "_a" clash.
        if (find(name))
            throw Fault(QStringLiteral("%1: a second dataset of this name").arg(where));
        auto rows = std::make_shared<ResultStore>(readColumns(object, where));
        readRows(object, *rows, where);
        if (object.contains(QStringLiteral("link")))
            links_.push_back(readLink(
                objectAt(object.value(QStringLiteral("link")), where + QStringLiteral(", link")), where));
        sets_.emplace_back(name, std::move(rows));
    }

    size_t index() const { return sets_.size(); }

    ReportDataSet* find(const QString& name) {
        for (ReportDataSet& set : sets_)
            if (set.userName().compare(name, Qt::CaseInsensitive) == 0)
                return &set;
        return nullptr;
    }

    std::vector<ResultStore::Column> readColumns(const QJsonObject& object, const QString& where) {
        std::vector<ResultStore::Column> columns;
        const QJsonArray array = requiredArray(object, QStringLiteral("columns"), where);
        for (qsizetype i = 0; i < array.size(); ++i) {
            // For example the second column of "_A" is placed as dataset "_A", column 2.
            const QString place = QStringLiteral("%1, column %2").arg(where).arg(i + 1);
            const QJsonObject column = objectAt(array[i], place);
            const QString name = requiredText(column, QStringLiteral("name"), place);
            // Column names also compare without letter case.
            for (const ResultStore::Column& earlier : columns)
                if (earlier.name.compare(name, Qt::CaseInsensitive) == 0)
                    throw Fault(QStringLiteral("%1: a second column \"%2\"").arg(place, name));
            columns.push_back({name, kindNamed(requiredText(column, QStringLiteral("type"), place), place)});
        }
        return columns;
    }

    void readRows(const QJsonObject& object, ResultStore& rows, const QString& where) {
        const auto& columns = rows.columns();
        const QJsonArray array = requiredArray(object, QStringLiteral("rows"), where);
        // cells and texts are reused for every row, and each text cell points into its column's
        // entry in texts, so each row goes to appendCells before the next row overwrites them.
        std::vector<ResultStore::Cell> cells(columns.size());
        std::vector<QByteArray> texts(columns.size());
        for (qsizetype r = 0; r < array.size(); ++r) {
            const QString place = QStringLiteral("%1, row %2").arg(where).arg(r + 1);
            if (!array[r].isArray())
                throw Fault(QStringLiteral("%1 must be an array of values").arg(place));
            const QJsonArray values = array[r].toArray();
            // Every row needs exactly one value per column, nulls included.
            if (values.size() != qsizetype(columns.size()))
                throw Fault(QStringLiteral("%1 has %2 values for %3 columns")
                                .arg(place)
                                .arg(values.size())
                                .arg(columns.size()));
            for (size_t c = 0; c < columns.size(); ++c)
                cells[c] = cellOf(values[qsizetype(c)], columns[c].kind, texts[c],
                                  QStringLiteral("%1, column \"%2\"").arg(place, columns[c].name));
            rows.appendCells(cells);
        }
    }

    PendingLink readLink(const QJsonObject& link, const QString& where) {
        // Later messages about the link name this place, for example dataset "_B", link.
        const QString place = where + QStringLiteral(", link");
        return {index(), requiredText(link, QStringLiteral("master"), place),
                requiredText(link, QStringLiteral("masterField"), place),
                requiredText(link, QStringLiteral("field"), place), place};
    }

    void applyLink(const PendingLink& link) {
        // The master is found without letter case, but linkTo receives the name as the fixture
        // wrote it.
        const ReportDataSet* master = find(link.master);
        if (!master)
            throw Fault(QStringLiteral("%1: no dataset \"%2\" in the fixture").arg(link.where, link.master));
        if (!master->offers(link.masterField))
            throw Fault(QStringLiteral("%1: the master \"%2\" has no column \"%3\"")
                            .arg(link.where, link.master, link.masterField));
        // Looked up by position; sets_ is not reordered between reading and linking.
        ReportDataSet& detail = sets_[link.dataSet];
        if (!detail.offers(link.field))
            throw Fault(QStringLiteral("%1: no column \"%2\" in this dataset").arg(link.where, link.field));
        detail.linkTo(link.master, link.masterField, link.field);
    }

    std::vector<ReportDataSet> sets_; // in the fixture's order
    std::vector<PendingLink> links_;
};

} // namespace

std::optional<ReportData> read(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    try {
        // The parse error is checked inside the try so that it reports through the same Fault
        // path.
        if (parseError.error != QJsonParseError::NoError)
            throw Fault(QStringLiteral("not JSON at character %1: %2")
                            .arg(parseError.offset)
                            .arg(parseError.errorString()));
        if (!document.isObject())
            throw Fault(QStringLiteral("the fixture must be an object with \"datasets\""));
        return Reader().read(document.object());
    } catch (const Fault& fault) {
        if (error)
            *error = QString::fromStdString(fault.what());
        return std::nullopt;
    }
}

std::optional<ReportData> readFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    std::optional<ReportData> data = read(file.readAll(), error);
    // Faults from read gain the path in front, as open failures do.
    if (!data && error)
        *error = QStringLiteral("%1: %2").arg(path, *error);
    return data;
}

} // namespace ReportFixture
