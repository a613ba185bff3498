#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A training event as a calendar invitation. The desktop's calendar client opens the file
// we write, so the text must hold up in any RFC 5545 reader.
struct Appointment {
    QString uid;          // stable per event, see AppointmentWriter::uidFor()
    int sequence = 0;     // raised on every new send of the same event, see AppointmentSequence
    QString summary;      // see AppointmentWriter::summary()
    QString description;  // the event's explanation
    QString location;     // the instructor's name
    QDateTime start, end; // floating local times; both at 00:00 makes an all-day event
    bool highImportance = false;
    QStringList attendees; // e-mail addresses; empty and implausible ones are skipped
    QString organizerName; // optional: "Name <address>" or an address; a bare name is not written
};

class AppointmentWriter {
public:
    static QByteArray toICalendar(const Appointment& appointment, const QDateTime& stamp);

    // "<code>  <name>: <title>", the way the event reads in every list of the program.
    static QString summary(const QString& courseCode, const QString& courseName, const QString& title);

    // The date at the time of day typed into the event ("9:30 AM", "12:00 PM", "14:30");
    // text that is not a time of day gives midnight.
    static QDateTime combine(const QDate& date, const QString& timeText);

    // "<event no>@skillory", with the event number reduced to safeName().
    static QString uidFor(const QString& eventNo);

    // Only ASCII letters, digits, '-' and '_'; anything else becomes '_'. Never empty.
    static QString safeName(const QString& text);

    // The address part of a plausible e-mail address ("Name <a@b.c>", "mailto:a@b.c", "a@b.c"),
    // or an empty string when nothing in the text may safely follow "mailto:".
    static QString plausibleAddress(const QString& text);

    // RFC 5545 TEXT escaping: backslash, semicolon, comma and line breaks.
    static QString escapeText(const QString& text);
};

// The last sequence number sent per event, kept in a small INI file so that a second send of
// the same event replaces the first in the attendees' calendars instead of doubling it.
class AppointmentSequence {
public:
    explicit AppointmentSequence(const QString& path = defaultPath());

    // <user data folder>/Skillory/appointments.ini
    static QString defaultPath();
    QString path() const { return path_; }

    // 0 for an event never sent, then 1, 2, ... The file is read on every call, so two
    // instances (or two running programs) on one file continue each other's counting.
    int next(const QString& uid);

private:
    QString path_;
};
