#include "exchange/ImportValue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace ImportValue {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ImportValue", text);
}

std::optional<QDateTime> dateOf(const QString& text) {
    static const QRegularExpression fixed(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    if (const QRegularExpressionMatch m = fixed.match(text); m.hasMatch()) {
        const QDate day(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        const QTime time = m.captured(4).isEmpty()
                               ? QTime(0, 0)
                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (day.isValid() && time.isValid())
            return QDateTime(day, time);
        return std::nullopt;
    }
    for (const Qt::DateFormat format : {Qt::ISODate, Qt::ISODateWithMs}) {
        const QDateTime moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return moment;
    }
    const QDate day = QDate::fromString(text, Qt::ISODate);
    if (day.isValid())
        return QDateTime(day, QTime(0, 0));
    return std::nullopt;
}

std::optional<double> numberOf(QString text) {
    text.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

Result of(const QString& raw, ColumnType type) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Identity: {
        const std::optional<double> number = numberOf(text);
        if (!number || *number != qint64(*number))
            return {{}, tr("\"%1\" is not a whole number").arg(text)};
        return {qint64(*number), {}};
    }
    case ColumnType::Float:
    case ColumnType::Money: {
        const std::optional<double> number = numberOf(text);
        if (!number)
            return {{}, tr("\"%1\" is not a number").arg(text)};
        return {*number, {}};
    }
    case ColumnType::DateTime: {
        const std::optional<QDateTime> moment = dateOf(text);
        if (!moment)
            return {{}, tr("\"%1\" is not a date (M/D/YYYY or YYYY-MM-DD)").arg(text)};
        return {*moment, {}};
    }
    case ColumnType::Boolean:
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
            return {true, {}};
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            return {false, {}};
        return {{}, tr("\"%1\" is neither True nor False").arg(text)};
    case ColumnType::Text:
    case ColumnType::Memo:
    case ColumnType::Blob:
        return {raw, {}};
    }
    return {raw, {}};
}

} // namespace ImportValue
