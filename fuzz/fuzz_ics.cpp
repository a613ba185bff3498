// Calendar invitations: any texts as an event's summary, description and location. Every line
// of the file is at most 75 octets, ends with CR LF and holds whole UTF-8 characters; unfolded
// and unescaped, each text reads back as written, less the control characters TEXT cannot hold.
#include "FuzzCheck.h"

#include "domain/Appointment.h"

#include <QStringDecoder>

namespace {

// What an event's text becomes in the file: line breaks as LF, other control characters but
// tab left out.
QString expectedText(const QString& text) {
    QString expected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            expected += QLatin1Char('\n');
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            expected += c;
        } else if (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.category() != QChar::Other_Control) {
            expected += c;
        }
    }
    return expected;
}

// RFC 5545 TEXT unescaped; a character that should have been escaped and was not fails.
QString unescaped(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        FUZZ_CHECK(c != QLatin1Char(';') && c != QLatin1Char(','), QStringLiteral("unescaped in ") + value);
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        FUZZ_CHECK(i + 1 < value.size(), QStringLiteral("a lone backslash ends ") + value);
        const QChar next = value.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('\\') || next == QLatin1Char(';') || next == QLatin1Char(','))
            text += next;
        else
            FUZZ_CHECK(false, QStringLiteral("an unknown escape in ") + value);
    }
    return text;
}

// The file's logical lines, checking its physical ones on the way.
QStringList unfoldedLines(const QByteArray& file) {
    FUZZ_CHECK(file.endsWith("\r\n"), QString::fromUtf8(file));
    QStringList lines;
    for (const QByteArray& physical : file.chopped(1).split('\n')) {
        FUZZ_CHECK(physical.endsWith('\r'),
                   QStringLiteral("a line without CR LF: ") + QString::fromUtf8(physical));
        const QByteArray line = physical.chopped(1);
        FUZZ_CHECK(!line.contains('\r'), QStringLiteral("a bare CR in ") + QString::fromUtf8(line));
        FUZZ_CHECK(line.size() <= 75,
                   QStringLiteral("%1 octets: %2").arg(line.size()).arg(QString::fromUtf8(line)));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(line);
        FUZZ_CHECK(!decoder.hasError(), QStringLiteral("a character cut by folding: ") + text);
        if (line.startsWith(' ')) {
            FUZZ_CHECK(!lines.isEmpty(), QStringLiteral("the file starts with a continuation line"));
            lines.last() += text.mid(1);
        } else {
            lines << text;
        }
    }
    return lines;
}

// The unescaped value of the first line of this property.
QString propertyText(const QStringList& lines, const QString& name) {
    const QString prefix = name + QLatin1Char(':');
    for (const QString& line : lines)
        if (line.startsWith(prefix))
            return unescaped(line.mid(prefix.size()));
    FUZZ_CHECK(false, QStringLiteral("no ") + name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    Appointment appointment;
    appointment.uid = QStringLiteral("E1@fuzz.skillory");
    appointment.start = QDateTime(QDate(2024, 1, 1).addDays(input.below(3000)), QTime(9, 0));
    appointment.end = appointment.start.addSecs(3600);
    appointment.allDay = input.below(2) == 1;
    appointment.summary = input.text(300);
    appointment.description = input.text(300);
    appointment.location = input.text(120);
    appointment.organizer = input.text(60);
    appointment.attendees.push_back({input.text(60), input.text(60)});

    const QByteArray file =
        AppointmentWriter::toICalendar(appointment, QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC));
    const QStringList lines = unfoldedLines(file);
    FUZZ_CHECK(lines.first() == QLatin1String("BEGIN:VCALENDAR") &&
                   lines.last() == QLatin1String("END:VCALENDAR"),
               QString::fromUtf8(file));
    FUZZ_CHECK(lines.count(QStringLiteral("BEGIN:VEVENT")) == 1 &&
                   lines.count(QStringLiteral("END:VEVENT")) == 1,
               QStringLiteral("a text started or ended an event:\n") + QString::fromUtf8(file));
    FUZZ_CHECK(propertyText(lines, QStringLiteral("SUMMARY")) == expectedText(appointment.summary),
               QStringLiteral("summary %1 read back as %2")
                   .arg(appointment.summary, propertyText(lines, QStringLiteral("SUMMARY"))));
    if (!appointment.description.isEmpty())
        FUZZ_CHECK(propertyText(lines, QStringLiteral("DESCRIPTION")) ==
                       expectedText(appointment.description),
                   QStringLiteral("description ") + appointment.description);
    if (!appointment.location.isEmpty())
        FUZZ_CHECK(propertyText(lines, QStringLiteral("LOCATION")) == expectedText(appointment.location),
                   QStringLiteral("location ") + appointment.location);
    // A parameter value is quoted, so nothing in it may be a quote or start another line.
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("ORGANIZER")) && !line.startsWith(QLatin1String("ATTENDEE")))
            continue;
        const qsizetype open = line.indexOf(QLatin1String("CN=\""));
        if (open >= 0) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), open + 4);
            FUZZ_CHECK(close > 0 && line.mid(close + 1).startsWith(QLatin1Char(';')) ==
                                        line.startsWith(QLatin1String("ATTENDEE")),
                       line);
        }
    }
    return 0;
}
