#include "domain/Appointment.h"

#include "i18n/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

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

// Attendee fields sometimes hold several addresses in one ("a@x.de; b@y.de").
QStringList addressesOf(const QStringList& entries) {
    QStringList result;
    QSet<QString> seen;
    for (const QString& entry : entries) {
        for (const QString& part : entry.split(QRegularExpression(QStringLiteral("[;,]")))) {
            const QString address = AppointmentWriter::plausibleAddress(part);
            if (!address.isEmpty() && !seen.contains(address.toLower())) {
                seen.insert(address.toLower());
                result << address;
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

QString AppointmentWriter::safeName(const QString& text) {
    QString name;
    for (const QChar c : text.trimmed()) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
                           c == QLatin1Char('_');
        name += plain ? c : QLatin1Char('_');
    }
    return name.isEmpty() ? QStringLiteral("event") : name;
}

QString AppointmentWriter::uidFor(const QString& eventNo) {
    return safeName(eventNo) + QStringLiteral("@skillory");
}

QString AppointmentWriter::summary(const QString& courseCode, const QString& courseName,
                                   const QString& title) {
    // Fixed-width text columns come back padded; the padding would show in the calendar.
    return courseCode.trimmed() + QStringLiteral("  ") + courseName.trimmed() + QStringLiteral(": ") +
           title.trimmed();
}

QDateTime AppointmentWriter::combine(const QDate& date, const QString& timeText) {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2})(?::(\\d{2}))?)?\\s*(?:([ap])\\.?\\s*m\\.?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QTime time(0, 0);
    const QRegularExpressionMatch m = pattern.match(timeText.trimmed());
    if (m.hasMatch()) {
        int hour = m.captured(1).toInt();
        const int minute = m.captured(2).toInt();
        const int second = m.captured(3).toInt();
        const QString half = m.captured(4).toLower();
        bool ok = minute < 60 && second < 60;
        if (half.isEmpty()) {
            // A bare number is more likely a typo than a time of day.
            ok = ok && !m.captured(2).isEmpty() && hour < 24;
        } else {
            ok = ok && hour >= 1 && hour <= 12;
            hour = hour % 12 + (half == QLatin1String("p") ? 12 : 0);
        }
        if (ok)
            time = QTime(hour, minute, second);
    }
    return QDateTime(date, time);
}

QByteArray AppointmentWriter::toICalendar(const Appointment& a, const QDateTime& stamp) {
    // Floating times are wall-clock times where the training happens, so a value given in
    // another zone is first brought to ours.
    auto local = [](const QDateTime& dt) { return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime(); };
    const QDateTime start = local(a.start);
    QDateTime end = a.end.isValid() ? local(a.end) : start;
    const bool allDay = start.time() == QTime(0, 0) && end.time() == QTime(0, 0);
    if (allDay ? end.date() < start.date() : end < start)
        end = start;
    const QDateTime utcStamp = (stamp.isValid() ? stamp : QDateTime::currentDateTimeUtc()).toUTC();

    QByteArray out;
    auto line = [&out](const QString& text) { appendFolded(out, text); };
    auto text = [&line](const char* name, const QString& value) {
        line(QLatin1String(name) + QLatin1Char(':') + escapeText(value));
    };

    line(QStringLiteral("BEGIN:VCALENDAR"));
    line(QStringLiteral("VERSION:2.0"));
    line(QStringLiteral("PRODID:-//Zorvek//Skillory 3.5//EN"));
    line(QStringLiteral("METHOD:REQUEST"));
    line(QStringLiteral("BEGIN:VEVENT"));
    text("UID", a.uid);
    line(QStringLiteral("SEQUENCE:%1").arg(qMax(0, a.sequence)));
    line(QStringLiteral("DTSTAMP:") + utcStamp.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    if (allDay) {
        // An all-day DTEND is exclusive: the event covers the end date itself.
        line(QStringLiteral("DTSTART;VALUE=DATE:") + dateOnly(start.date()));
        line(QStringLiteral("DTEND;VALUE=DATE:") + dateOnly(end.date().addDays(1)));
    } else {
        line(QStringLiteral("DTSTART:") + floating(start));
        line(QStringLiteral("DTEND:") + floating(end));
    }
    text("SUMMARY", a.summary);
    if (!a.description.isEmpty())
        text("DESCRIPTION", a.description);
    if (!a.location.isEmpty())
        text("LOCATION", a.location);
    if (a.highImportance)
        line(QStringLiteral("PRIORITY:1"));
    // ORGANIZER needs an address; a bare name has nowhere to go.
    const QString organizerAddress = plausibleAddress(a.organizerName);
    if (!organizerAddress.isEmpty()) {
        const qsizetype open = a.organizerName.lastIndexOf(QLatin1Char('<'));
        const QString name = open > 0 ? a.organizerName.left(open).trimmed() : QString();
        line(QStringLiteral("ORGANIZER") +
             (name.isEmpty() ? QString() : QStringLiteral(";CN=") + quotedParameter(name)) +
             QStringLiteral(":mailto:") + organizerAddress);
    }
    for (const QString& address : addressesOf(a.attendees))
        line(QStringLiteral("ATTENDEE;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:") + address);
    line(QStringLiteral("BEGIN:VALARM"));
    line(QStringLiteral("ACTION:DISPLAY"));
    line(QStringLiteral("TRIGGER:-PT20M"));
    text("DESCRIPTION", a.summary.isEmpty() ? QStringLiteral("Reminder") : a.summary);
    line(QStringLiteral("END:VALARM"));
    line(QStringLiteral("END:VEVENT"));
    line(QStringLiteral("END:VCALENDAR"));
    return out;
}

AppointmentSequence::AppointmentSequence(const QString& path) : path_(path) {}

QString AppointmentSequence::defaultPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return folder + QStringLiteral("/Skillory/appointments.ini");
}

int AppointmentSequence::next(const QString& uid) {
    static const QString section = QStringLiteral("Sequence");
    // A UID may hold '=', ';' or '[' which the INI reader would take for syntax.
    const QString key = QString::fromLatin1(QUrl::toPercentEncoding(uid));
    QDir().mkpath(QFileInfo(path_).absolutePath());

    // Two programs sending at once must not hand out the same number; when the lock cannot
    // be had we still count, since a repeated number only costs a duplicate in a calendar.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.tryLock(2000);

    IniFile file(path_);
    bool known = false;
    const int last = file.value(section, key).toInt(&known);
    const int number = known && last >= 0 ? last + 1 : 0;
    file.setValue(section, key, QString::number(number));
    if (!file.save(path_))
        qWarning("Could not record the appointment sequence in %s", qPrintable(path_));
    return number;
}
