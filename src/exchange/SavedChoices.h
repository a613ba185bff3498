#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// A person's saved sets of wizard choices, each under a name, kept in their personal settings
// (one section per wizard, one entry per user name) as JSON texts.
class SavedChoiceTexts {
public:
    SavedChoiceTexts(QString section, QString userName)
        : section_(std::move(section)), userName_(std::move(userName)) {}

    QStringList names() const;
    std::optional<QByteArray> load(const QString& name) const;
    // False when the settings could not be written.
    bool save(const QString& name, const QByteArray& json);
    bool remove(const QString& name);

private:
    QMap<QString, QByteArray> all() const;
    bool write(const QMap<QString, QByteArray>& texts);

    QString section_;
    QString userName_;
};

// The same for one kind of choices: Choices gives its section (savedSection), toJson() and
// fromJson() (nothing for text that is not such choices).
template <class Choices> class SavedChoices {
public:
    explicit SavedChoices(QString userName)
        : texts_(QString::fromLatin1(Choices::savedSection), std::move(userName)) {}

    QStringList names() const { return texts_.names(); }
    std::optional<Choices> load(const QString& name) const {
        const std::optional<QByteArray> json = texts_.load(name);
        return json ? Choices::fromJson(*json) : std::nullopt;
    }
    bool save(const QString& name, const Choices& choices) { return texts_.save(name, choices.toJson()); }
    bool remove(const QString& name) { return texts_.remove(name); }

private:
    SavedChoiceTexts texts_;
};
