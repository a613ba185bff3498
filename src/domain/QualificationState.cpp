/*
 * Gives each qualification state its name and its one-letter code, turns a name back into a state,
 * and builds the legend text; all() fixes the order that fromName and legend walk.
 */
#include "domain/QualificationState.h"

#include <QStringList>

namespace QualificationStates {

std::vector<QualificationState> all() {
    using S = QualificationState;
    // The order of this list is the order of the legend and of the fromName search.
    return {S::Current, S::Expiring, S::Expired, S::Missing, S::Planned};
}

QString name(QualificationState state) {
    switch (state) {
    case QualificationState::Current:
        return QStringLiteral("Current");
    case QualificationState::Expiring:
        return QStringLiteral("Expiring");
    case QualificationState::Expired:
        return QStringLiteral("Expired");
    case QualificationState::Missing:
        return QStringLiteral("Missing");
    case QualificationState::Planned:
        // Planned breaks to the return after the switch, so every value yields a name, even one
        // outside the five.
        break;
    }
    return QStringLiteral("Planned");
}

QChar letter(QualificationState state) {
    // Expired takes X: E already stands for expiring.
    switch (state) {
    case QualificationState::Current:
        return QLatin1Char('C');
    case QualificationState::Expiring:
        return QLatin1Char('E');
    case QualificationState::Expired:
        return QLatin1Char('X');
    case QualificationState::Missing:
        return QLatin1Char('M');
    case QualificationState::Planned:
        break;
    }
    return QLatin1Char('P');
}

// Matches without regard to case, so "expired" gives Expired; text that names no state gives
// nullopt.
std::optional<QualificationState> fromName(const QString& text) {
    for (QualificationState state : all())
        if (name(state).compare(text, Qt::CaseInsensitive) == 0)
            return state;
    return std::nullopt;
}

bool isCompliant(QualificationState state) {
    return state == QualificationState::Current || state == QualificationState::Expiring;
}

// Walks all() in order and yields "C = Current, E = Expiring, X = Expired, M = Missing, P =
// Planned".
QString legend() {
    QStringList parts;
    for (QualificationState state : all())
        parts << QStringLiteral("%1 = %2").arg(letter(state)).arg(name(state));
    return parts.join(QStringLiteral(", "));
}

} // namespace QualificationStates
