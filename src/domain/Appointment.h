#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Someone the invitation goes to. The address field may hold several addresses ("a@x; b@y").
struct Attendee {
    QString name;
    QString address;
};

// A training event as a calendar invitation. The desktop's calendar client opens the file
// we write, so the text must hold up in any RFC 5545 reader.
struct Appointment {
    QString uid;          // stable per event and database, see AppointmentWriter::uidFor()
    int sequence = 0;     // raised on every new send of the same event, see AppointmentSequence
    QString summary;      // see AppointmentWriter::summary()
    QString description;  // the event's explanation
    QString location;     // the instructor's name
    QDateTime start, end; // floating local times; no end, or one not after the start, writes no DTEND
    bool allDay = false;  // then only the dates count, and `end` is the last day of the event
    bool highImportance = false;
    std::vector<Attendee> attendees; // empty and implausible addresses are skipped
    // "Name <address>" or an address. Without a usable address the file is no invitation at all
    // (no METHOD, no attendees), since a scheduling message needs someone to answer to.
    QString organizer;
};

class AppointmentWriter {
public:
    // Throws ValueError for an appointment without a start: no calendar takes an event without one.
    static QByteArray toICalendar(const Appointment& appointment, const QDateTime& stamp);

    // "<code>  <name>: <title>", the way the event reads in every list of the program.
    static QString summary(const QString& courseCode, const QString& courseName, const QString& title);

    // The time of day typed into the event ("9:30 AM", "12:00 PM", "14:30"); nothing for text
    // that is not a time of day.
    static std::optional<QTime> timeOfDay(const QString& text);

    // Sets start, end and allDay from the event's scheduled dates and its time texts. A date
    // stored with a time of day keeps it; a bare date takes the time text. The event is timed
    // only when both ends have a time of day, else it covers whole days. An empty end date
    // means the event ends on its start day.
    static void schedule(Appointment& appointment, const QDateTime& startDate, const QDateTime& endDate,
                         const QString& startTime, const QString& endTime);

    // "<event no>@<database id>.skillory". The event number is percent-encoded, so every
    // character stays distinct, and the database id keeps two databases' events apart.
    static QString uidFor(const QString& eventNo, const QString& databaseId);

    // The event number with every character but ASCII letters, digits, '-' and '_' as %xx of
    // its UTF-8 bytes: distinct numbers give distinct names, and the name is safe in a UID
    // and as a file name.
    static QString encodedName(const QString& eventNo);

    // The address part of a plausible e-mail address ("Name <a@b.c>", "mailto:a@b.c", "a@b.c"),
    // or an empty string when nothing in the text may safely follow "mailto:".
    static QString plausibleAddress(const QString& text);

    // RFC 5545 TEXT escaping: backslash, semicolon, comma and line breaks.
    static QString escapeText(const QString& text);
};
