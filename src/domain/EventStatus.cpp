/*
 * Maps status kinds to message keys and texts of the current language, and back again. kindOf
 * trims the stored status and compares it, ignoring case, with each kind's text in the order of
 * all. It returns Other when none matches, including for Other itself, whose text is empty.
 */
#include "domain/EventStatus.h"

#include "i18n/MsgLangRes.h"

namespace EventStatus {

QString messageKey(Kind kind) {
    switch (kind) {
    case Kind::Planned:
        return QStringLiteral("StrPlanned");
    case Kind::Delayed:
        return QStringLiteral("StrDelayed");
    case Kind::Completed:
        return QStringLiteral("StrCompleted");
    case Kind::Canceled:
        return QStringLiteral("StrCanceled");
    case Kind::Other:
        break;
    }
    return {};
}

QString text(Kind kind, const MsgLangRes& messages) {
    const QString key = messageKey(kind);
    return key.isEmpty() ? QString() : messages.text(key);
}

Kind kindOf(const QString& status, const MsgLangRes& messages) {
    const QString trimmed = status.trimmed();
    for (Kind kind : all)
        if (trimmed.compare(text(kind, messages), Qt::CaseInsensitive) == 0)
            return kind;
    return Kind::Other;
}

} // namespace EventStatus
