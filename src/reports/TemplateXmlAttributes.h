#pragma once

#include "reports/TemplateXmlWords.h"

#include <QColor>
#include <QSet>
#include <QStringList>
#include <QXmlStreamAttributes>
#include <optional>

// The attributes of one element of a template file, read by name. An absent attribute gives the
// caller's default; a value that does not read gives the default too and is noted, as is any
// attribute nobody asked for, so that the reader can report them with the element's place.
class TemplateXmlAttributes {
public:
    explicit TemplateXmlAttributes(const QXmlStreamAttributes& attributes) : attributes_(attributes) {}

    QString text(const QString& name, const QString& fallback = {});
    int integer(const QString& name, int fallback);
    bool boolean(const QString& name, bool fallback);
    QColor color(const QString& name, const QColor& fallback);

    // One word of the table; nullopt when absent or unknown.
    template <typename E, std::size_t N>
    std::optional<E> word(const QString& name, const std::array<TemplateXmlWords::Word<E>, N>& words) {
        const std::optional<QString> value = take(name);
        if (!value)
            return std::nullopt;
        const std::optional<E> result = TemplateXmlWords::valueOf(words, *value);
        if (!result)
            noteUnknownWord(name, *value);
        return result;
    }
    template <typename E, std::size_t N>
    E word(const QString& name, const std::array<TemplateXmlWords::Word<E>, N>& words, E fallback) {
        return word(name, words).value_or(fallback);
    }

    // A list of words of the table, separated by blanks; unknown ones are noted and left out.
    template <typename E, std::size_t N>
    std::vector<E> words(const QString& name, const std::array<TemplateXmlWords::Word<E>, N>& words) {
        std::vector<E> result;
        const std::optional<QString> value = take(name);
        if (!value)
            return result;
        for (const QString& text : value->split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (const std::optional<E> known = TemplateXmlWords::valueOf(words, text))
                result.push_back(*known);
            else
                noteUnknownWord(name, text);
        }
        return result;
    }

    bool has(const QString& name) const { return attributes_.hasAttribute(name); }

    // What was wrong with the values read so far, and the attributes never asked for.
    QStringList problems() const;

private:
    std::optional<QString> take(const QString& name);
    void noteUnknownWord(const QString& name, const QString& value);
    void noteBadValue(const QString& name, const QString& value, const QString& expected);

    QXmlStreamAttributes attributes_;
    QSet<QString> read_;
    QStringList problems_;
};
