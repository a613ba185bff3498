/*
 * Keeps a person's named texts for one section as a single JSON object in their personal settings,
 * mapping name to text. Every call reads the whole object through all(), and save and remove
 * rewrite it whole through write().
 */
#include "exchange/SavedChoices.h"

#include "settings/PersonalSettings.h"

#include <QJsonDocument>
#include <QJsonObject>

QMap<QString, QByteArray> SavedChoiceTexts::all() const {
    QMap<QString, QByteArray> texts;
    // A missing setting, or text that is not a JSON object, reads as an empty object, so names()
    // is then empty.
    const QJsonObject stored =
        QJsonDocument::fromJson(PersonalSettings::value(section_, userName_).value_or(QString()).toUtf8())
            .object();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        texts.insert(it.key(), it.value().toString().toUtf8());
    return texts;
}

bool SavedChoiceTexts::write(const QMap<QString, QByteArray>& texts) {
    QJsonObject stored;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        stored.insert(it.key(), QString::fromUtf8(it.value()));
    return PersonalSettings::setValue(
        section_, userName_, QString::fromUtf8(QJsonDocument(stored).toJson(QJsonDocument::Compact)));
}

QStringList SavedChoiceTexts::names() const {
    // Names come back sorted, in QMap key order.
    return all().keys();
}

std::optional<QByteArray> SavedChoiceTexts::load(const QString& name) const {
    const QMap<QString, QByteArray> texts = all();
    if (!texts.contains(name))
        return std::nullopt;
    return texts.value(name);
}

bool SavedChoiceTexts::save(const QString& name, const QByteArray& json) {
    QMap<QString, QByteArray> texts = all();
    texts.insert(name, json);
    return write(texts);
}

bool SavedChoiceTexts::remove(const QString& name) {
    QMap<QString, QByteArray> texts = all();
    // Removing a name that is not stored succeeds without writing.
    if (texts.remove(name) == 0)
        return true;
    return write(texts);
}
