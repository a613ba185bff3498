/*
 * Decides whether an unknown column name stops the program or is logged. The default is taken once
 * from the build or environment, and setStrict overrides it for every later call.
 */
#include "engine/UnknownColumn.h"

#include <QMutex>
#include <QSet>
#include <optional>

namespace UnknownColumn {

namespace {

std::optional<bool>& overridden() {
    static std::optional<bool> value;
    return value;
}

bool strictByDefault() {
#ifndef QT_NO_DEBUG
    return true;
#else
    return qEnvironmentVariableIntValue("SKILLORY_STRICT_COLUMNS") == 1;
#endif
}

} // namespace

bool isStrict() {
    static const bool byDefault = strictByDefault();
    return overridden().value_or(byDefault);
}

void setStrict(bool strict) {
    overridden() = strict;
}

void report(const QString& owner, const QString& column, const char* operation) {
    const QString what =
        QStringLiteral("%1 has no column '%2' (%3)").arg(owner, column, QLatin1String(operation));
    if (isStrict())
        qFatal("%s", qPrintable(what));
    // qFatal does not return, so only non-strict runs get here; each distinct message is logged
    // once, with the mutex guarding the shared set.
    static QMutex mutex;
    static QSet<QString> warned;
    const QMutexLocker lock(&mutex);
    if (!warned.contains(what)) {
        warned.insert(what);
        qWarning("%s", qPrintable(what));
    }
}

} // namespace UnknownColumn
