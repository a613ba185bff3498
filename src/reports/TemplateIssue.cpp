/*
 * Joins an issue's place, its object when a kind is set, and its message into one line.
 */
#include "reports/TemplateIssue.h"

QString TemplateIssue::text() const {
    QString result = QStringLiteral("%1:%2:%3: ").arg(file).arg(line).arg(column);
    if (!kind.isEmpty())
        result += QStringLiteral("%1 \"%2\": ").arg(kind, object);
    return result + message;
}
