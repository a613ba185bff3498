/*
 * Writes a layout as a compact JSON object: columns as field and width pairs, sort as field and
 * descending pairs, the list of group fields, and the groupByBox flag. fromText reads it back. The
 * text is stored in the personal settings section "GridLayouts" under a key built by keyFor.
 * forget stores an empty string, which load treats as no layout.
 */
#include "widgets/GridLayout.h"

#include "settings/PersonalSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
const QString Section = QStringLiteral("GridLayouts");
}

QString GridLayout::toText() const {
    QJsonArray columns;
    for (qsizetype i = 0; i < order.size(); ++i)
        columns.append(
            QJsonObject{{QStringLiteral("field"), order[i]},
                        {QStringLiteral("width"), i < qsizetype(widths.size()) ? widths[size_t(i)] : 0}});
    QJsonArray sorted;
    for (const auto& [field, descending] : sort)
        sorted.append(
            QJsonObject{{QStringLiteral("field"), field}, {QStringLiteral("descending"), descending}});
    const QJsonObject all{{QStringLiteral("columns"), columns},
                          {QStringLiteral("sort"), sorted},
                          {QStringLiteral("groups"), QJsonArray::fromStringList(groups)},
                          {QStringLiteral("groupByBox"), groupByBox}};
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

// Text that does not parse as a JSON object gives nothing. Missing members give empty lists, empty
// field names and zero widths, while groupByBox defaults to true.
std::optional<GridLayout> GridLayout::fromText(const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject all = document.object();
    GridLayout layout;
    for (const QJsonValue& column : all.value(QStringLiteral("columns")).toArray()) {
        layout.order << column[QStringLiteral("field")].toString();
        layout.widths.push_back(column[QStringLiteral("width")].toInt());
    }
    for (const QJsonValue& key : all.value(QStringLiteral("sort")).toArray())
        layout.sort.emplace_back(key[QStringLiteral("field")].toString(),
                                 key[QStringLiteral("descending")].toBool());
    for (const QJsonValue& group : all.value(QStringLiteral("groups")).toArray())
        layout.groups << group.toString();
    layout.groupByBox = all.value(QStringLiteral("groupByBox")).toBool(true);
    return layout;
}

QString GridLayout::keyFor(const QString& user, const QString& grid) {
    // The user name is lowercased, so names that differ only in case share a key. Both parts are
    // percent-encoded and the result is ASCII. Example: user "Ann Lee" and grid "Trainees" give
    // "ann%20lee.Trainees".
    return QString::fromLatin1(QUrl::toPercentEncoding(user.toLower()) + '.' + QUrl::toPercentEncoding(grid));
}

std::optional<GridLayout> GridLayout::load(const QString& key) {
    const std::optional<QString> text = PersonalSettings::value(Section, key);
    // An empty stored text counts as no layout, which is how forget takes effect.
    return text && !text->isEmpty() ? fromText(*text) : std::nullopt;
}

void GridLayout::save(const QString& key, const GridLayout& layout) {
    PersonalSettings::setValue(Section, key, layout.toText());
}

void GridLayout::forget(const QString& key) {
    PersonalSettings::setValue(Section, key, QString());
}
