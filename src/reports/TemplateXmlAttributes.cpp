/*
 * Reads typed values out of one element's attributes by name, through take(), which marks the name
 * as asked for whether or not the element has it. A missing attribute yields the caller's fallback
 * silently; a present value that does not read yields the fallback and a note in problems_.
 * problems() adds every attribute never taken, so it belongs after all reads of the element.
 */
#include "reports/TemplateXmlAttributes.h"

QString TemplateXmlAttributes::text(const QString& name, const QString& fallback) {
    // Any text reads, even an empty one.
    return take(name).value_or(fallback);
}

int TemplateXmlAttributes::integer(const QString& name, int fallback) {
    const std::optional<QString> value = take(name);
    if (!value)
        return fallback;
    bool ok = false;
    // Blanks around the number are allowed: " 12 " gives 12, while "12pt" gives the fallback and a
    // note.
    const int result = value->trimmed().toInt(&ok);
    if (ok)
        return result;
    noteBadValue(name, *value, QStringLiteral("a whole number"));
    return fallback;
}

bool TemplateXmlAttributes::boolean(const QString& name, bool fallback) {
    const std::optional<QString> value = take(name);
    if (!value)
        return fallback;
    // Exact and case-sensitive: "True" or " true" is noted as a bad value.
    if (*value == QLatin1String("true"))
        return true;
    if (*value == QLatin1String("false"))
        return false;
    noteBadValue(name, *value, QStringLiteral("true or false"));
    return fallback;
}

QColor TemplateXmlAttributes::color(const QString& name, const QColor& fallback) {
    const std::optional<QString> value = take(name);
    if (!value)
        return fallback;
    if (const std::optional<QColor> result = TemplateXmlWords::colorOf(*value))
        return *result;
    noteBadValue(name, *value, QStringLiteral("a colour such as #rrggbb, or none"));
    return fallback;
}

QStringList TemplateXmlAttributes::problems() const {
    QStringList result = problems_;
    // Value problems come first, then the unknown attributes in the element's order.
    for (const QXmlStreamAttribute& attribute : attributes_) {
        if (!read_.contains(attribute.qualifiedName().toString()))
            result << QStringLiteral("unknown attribute \"%1\"").arg(attribute.qualifiedName());
    }
    return result;
}

std::optional<QString> TemplateXmlAttributes::take(const QString& name) {
    read_.insert(name);
    if (!attributes_.hasAttribute(name))
        return std::nullopt;
    return attributes_.value(name).toString();
}

void TemplateXmlAttributes::noteUnknownWord(const QString& name, const QString& value) {
    problems_ << QStringLiteral("unknown value \"%1\" of attribute \"%2\"").arg(value, name);
}

void TemplateXmlAttributes::noteBadValue(const QString& name, const QString& value, const QString& expected) {
    problems_ << QStringLiteral("attribute \"%1\" is \"%2\", not %3").arg(name, value, expected);
}
