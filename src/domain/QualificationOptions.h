#pragma once

#include <QStringList>

class DatabaseProperties;

// The options of the qualification rule, shared by every workstation of a database and changed
// by the administrator only: how many days ahead a qualification counts as expiring, whether a
// final score at or above a pass mark is needed, and which event statuses count as held, as
// planned and as called off.
class QualificationOptions {
public:
    int expiringDays = 60;
    bool passMarkRequired = false;
    double passMark = 0;
    QStringList completedStatuses{QStringLiteral("Completed")};
    QStringList plannedStatuses{QStringLiteral("Planned"), QStringLiteral("Delayed")};
    QStringList canceledStatuses{QStringLiteral("Canceled")};

    // The stored options; the defaults above where none are stored.
    static QualificationOptions load(const DatabaseProperties& properties);
    void save(const DatabaseProperties& properties) const;

    // A list as the options box shows it ("Completed, Closed") and back.
    static QString listText(const QStringList& list);
    static QStringList parseList(const QString& text);

    static const QString ExpiringDaysName;
    static const QString PassMarkRequiredName;
    static const QString PassMarkName;
    static const QString CompletedStatusesName;
    static const QString PlannedStatusesName;
    static const QString CanceledStatusesName;
};
