#include "domain/Appointment.h"

#include "engine/ValueError.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// RFC 5545 3.1: at most 75 octets per line, continuation lines start with one blank. We only
// cut before a UTF-8 lead byte, so no character is ever split across lines.
void appendFolded(QByteArray& out, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    qsizetype pos = 0;
    qsizetype room = 75;
    while (bytes.size() - pos > room) {
        qsizetype cut = pos + room;
        while ((static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(pos, cut - pos);
        out += Crlf;
        out += ' ';
        pos = cut;
        room = 74; // the leading blank counts
    }
    out += bytes.mid(pos);
    out += Crlf;
}

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control;
}

// Parameter values may not hold quotes or control characters at all; quoting covers ':' ';' ','.
QString quotedParameter(const QString& text) {
    QString value;
    for (const QChar c : text) {
        if (!isControl(c) && c != QLatin1Char('"'))
            value += c;
    }
    return QLatin1Char('"') + value.simplified() + QLatin1Char('"');
}

QString floating(const QDateTime& dateTime) {
    return dateTime.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}
QString dateOnly(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

// ";CN=..." for a name, nothing for none.
QString commonName(const QString& name) {
    const QString quoted = quotedParameter(name);
    return quoted.size() > 2 ? QStringLiteral(";CN=") + quoted : QString();
}

// Address fields sometimes hold several addresses in one ("a@x.de; b@y.de"); each is
// invited once, under the name of the first entry that holds it.
std::vector<Attendee> addressesOf(const std::vector<Attendee>& entries) {
    std::vector<Attendee> result;
    QSet<QString> seen;
    for (const Attendee& entry : entries) {
        for (const QString& part : entry.address.split(QRegularExpression(QStringLiteral("[;,]")))) {
            const QString address = AppointmentWriter::plausibleAddress(part);
            if (!address.isEmpty() && !seen.contains(address.toLower())) {
                seen.insert(address.toLower());
                result.push_back({entry.name, address});
            }
        }
    }
    return result;
}

} // namespace

QString AppointmentWriter::escapeText(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case ';':
            out += QStringLiteral("\\;");
            break;
        case ',':
            out += QStringLiteral("\\,");
            break;
        case '\r':
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\\n");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += c;
            break;
        default:
            // TEXT allows no other control characters; a stray one would end the line in some readers.
            if (!isControl(c))
                out += c;
        }
    }
    return out;
}

QString AppointmentWriter::plausibleAddress(const QString& text) {
    QString address = text.trimmed();
    const qsizetype open = address.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && address.endsWith(QLatin1Char('>')))
        address = address.mid(open + 1, address.size() - open - 2).trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    // Everything that could end the value, start a parameter or another line rules the text out:
    // we would rather not invite someone than write a broken or forged invitation.
    static const QString forbidden = QStringLiteral("\"'<>()[]\\,;:");
    for (const QChar c : address) {
        if (isControl(c) || c.isSpace() || forbidden.contains(c))
            return {};
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return {};
    return address;
}

QString AppointmentWriter::encodedName(const QString& eventNo) {
    // Lower-case hex: some readers take "%2C", "%3A", "%3B" and "%5C" in any value for their own
    // escapes of ',', ':', ';' and '\\' and would hand back another UID than we wrote.
    static const char digits[] = "0123456789abcdef";
    QString name;
    for (const char byte : eventNo.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_') {
            name += QLatin1Char(byte);
        } else {
            name += QLatin1Char('%');
            name += QLatin1Char(digits[c >> 4]);
            name += QLatin1Char(digits[c & 0xF]);
        }
    }
    return name;
}

QString AppointmentWriter::uidFor(const QString& eventNo, const QString& databaseId) {
    return encodedName(eventNo) + QLatin1Char('@') + databaseId + QStringLiteral(".skillory");
}

QString AppointmentWriter::summary(const QString& courseCode, const QString& courseName,
                                   const QString& title) {
    // Fixed-width text columns come back padded; the padding would show in the calendar.
    return courseCode.trimmed() + QStringLiteral("  ") + courseName.trimmed() + QStringLiteral(": ") +
           title.trimmed();
}

std::optional<QTime> AppointmentWriter::timeOfDay(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2})(?::(\\d{2}))?)?\\s*(?:([ap])\\.?\\s*m\\.?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    const QString half = m.captured(4).toLower();
    if (minute >= 60 || second >= 60)
        return std::nullopt;
    if (half.isEmpty()) {
        // A bare number is more likely a typo than a time of day.
        if (m.captured(2).isEmpty() || hour >= 24)
            return std::nullopt;
    } else {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
    }
    return QTime(hour, minute, second);
}

void AppointmentWriter::schedule(Appointment& a, const QDateTime& startDate, const QDateTime& endDate,
                                 const QString& startTime, const QString& endTime) {
    // Dates without a time of day come back at midnight; those take the typed time.
    auto at = [](const QDateTime& date, const QString& text) -> std::optional<QDateTime> {
        if (!date.isValid())
            return std::nullopt;
        if (date.time() != QTime(0, 0))
            return date;
        if (const std::optional<QTime> time = timeOfDay(text))
            return QDateTime(date.date(), *time);
        return std::nullopt;
    };
    const QDateTime lastDay = endDate.isValid() ? endDate : QDateTime(startDate.date(), QTime(0, 0));
    const std::optional<QDateTime> start = at(startDate, startTime);
    const std::optional<QDateTime> end = at(lastDay, endTime);
    a.allDay = !start || !end;
    if (a.allDay) {
        a.start = startDate.isValid() ? QDateTime(startDate.date(), QTime(0, 0)) : QDateTime();
        a.end = endDate.isValid() ? QDateTime(endDate.date(), QTime(0, 0)) : QDateTime();
    } else {
        a.start = *start;
        a.end = *end;
    }
}

QByteArray AppointmentWriter::toICalendar(const Appointment& a, const QDateTime& stamp) {
    if (!a.start.isValid())
        throw ValueError(QCoreApplication::translate("Appointment", "A calendar entry needs a start."));
    // Floating times are wall-clock times where the training happens, so a value given in
    // another zone is first brought to ours.
    auto local = [](const QDateTime& dt) { return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime(); };
    const QDateTime start = local(a.start);
    const QDateTime end = a.end.isValid() ? local(a.end) : QDateTime();
    const QDateTime utcStamp = (stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc()).toUTC();
    // RFC 5546 lets a scheduling message name attendees only beside an organizer they can
    // answer to; without one the file is a plain calendar entry for whoever opens it.
    const QString organizerAddress = plausibleAddress(a.organizer);
    const bool scheduling = !organizerAddress.isEmpty();

    QByteArray out;
    auto line = [&out](const QString& text) { appendFolded(out, text); };
    auto text = [&line](const char* name, const QString& value) {
        line(QLatin1String(name) + QLatin1Char(':') + escapeText(value));
    };

    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Zorvek//Skillory 3.5//EN"));
    if (scheduling)
        line(QStringLiteral("METHOD:REQUEST"));
    line(QStringLiteral("BEGIN:VEVENT"));
    text("UID", a.uid);
    line(QStringLiteral("SEQUENCE:%1").arg(qMax(0, a.sequence)));
    line(QStringLiteral("DTSTAMP:") + utcStamp.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    // An end not after the start is invalid in RFC 5545; without DTEND a timed event is a
    // moment and an all-day event one day.
    if (a.allDay) {
        line(QStringLiteral("DTSTART;VALUE=DATE:") + dateOnly(start.date()));
        // An all-day DTEND is exclusive: the event covers its last day itself.
        if (end.isValid() && end.date() >= start.date())
            line(QStringLiteral("DTEND;VALUE=DATE:") + dateOnly(end.date().addDays(1)));
    } else {
        line(QStringLiteral("DTSTART:") + floating(start));
        if (end.isValid() && end > start)
            line(QStringLiteral("DTEND:") + floating(end));
    }
    text("SUMMARY", a.summary);
    if (!a.description.isEmpty())
        text("DESCRIPTION", a.description);
    if (!a.location.isEmpty())
        text("LOCATION", a.location);
    if (a.highImportance)
        line(QStringLiteral("PRIORITY:1"));
    if (scheduling) {
        const qsizetype open = a.organizer.lastIndexOf(QLatin1Char('<'));
        const QString name = open > 0 ? a.organizer.left(open).trimmed() : QString();
        line(QStringLiteral("ORGANIZER") + commonName(name) + QStringLiteral(":mailto:") + organizerAddress);
        for (const Attendee& attendee : addressesOf(a.attendees))
            line(QStringLiteral("ATTENDEE") + commonName(attendee.name) +
                 QStringLiteral(";ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:") +
                 attendee.address);
    }
    line(QStringLiteral("BEGIN:VALARM"));
    line(QStringLiteral("ACTION:DISPLAY"));
    line(QStringLiteral("TRIGGER:-PT20M"));
    text("DESCRIPTION", a.summary.isEmpty() ? QStringLiteral("Reminder") : a.summary);
    line(QStringLiteral("END:VALARM"));
    line(QStringLiteral("END:VEVENT"));
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}
