// The training event as calendar text: what we write for which event.
#include "domain/Appointment.h"
#include "engine/ValueError.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

namespace {

// A fixed stamp in UTC, so DTSTAMP is the same on every run. The event times below have no zone
// and are written without Z.
const QDateTime Stamp(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);

// One event with every field set. It has two attendees, one without an address, and high
// importance, which the expected file shows as PRIORITY:1.
Appointment smallEvent() {
    Appointment a;
    a.uid = QStringLiteral("E-1001@0f3a.skillory");
    a.sequence = 2;
    a.summary = QStringLiteral("HS101  Safety: Spring");
    a.description = QStringLiteral("Bring boots");
    a.location = QStringLiteral("Dana Reed");
    a.start = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    a.end = QDateTime(QDate(2024, 3, 5), QTime(16, 0));
    a.highImportance = true;
    a.attendees = {{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com")},
                   {QStringLiteral("Bo"), QString()}};
    a.organizer = QStringLiteral("trainer@example.com");
    return a;
}

// The logical lines of a file, after checking that every line ends with CRLF.
QStringList unfold(const QByteArray& ics) {
    // Three checks: the text ends in CRLF, every LF has its CR, and every CR has its LF. Otherwise
    // a single marker line comes back, which no expected line can match.
    if (!ics.endsWith("\r\n") || ics.count('\n') != ics.count("\r\n") || ics.count('\r') != ics.count("\r\n"))
        return {QStringLiteral("<line ends are not CRLF>")};
    QByteArray joined = ics;
    // A CRLF followed by a blank is a fold, and removing all three joins the continuation to its
    // line. Chopping the final CRLF keeps split from giving an empty last entry.
    joined.replace("\r\n ", "");
    joined.chop(2);
    return QString::fromUtf8(joined).split(QStringLiteral("\r\n"));
}

// This is a plain prefix match, so "DTSTART" finds both "DTSTART:" and "DTSTART;VALUE=DATE:".
QStringList linesStartingWith(const QStringList& lines, const QString& prefix) {
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix))
            found << line;
    }
    return found;
}

} // namespace

class TestAppointment : public QObject {
    Q_OBJECT
private slots:
    // The whole file, byte for byte. The first ATTENDEE line fills exactly 75 octets up to
    // "RSVP=TRUE:", so the address goes on a continuation line. The attendee without an address
    // gets no line, and the alarm repeats the summary as its description.
    void wholeTextOfSmallEvent() {
        const QByteArray expected =
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//Zorvek//Skillory 3.5//EN\r\n"
            "METHOD:REQUEST\r\n"
            "BEGIN:VEVENT\r\n"
            "UID:E-1001@0f3a.skillory\r\n"
            "SEQUENCE:2\r\n"
            "DTSTAMP:20240301T080000Z\r\n"
            "DTSTART:20240305T093000\r\n"
            "DTEND:20240305T160000\r\n"
            "SUMMARY:HS101  Safety: Spring\r\n"
            "DESCRIPTION:Bring boots\r\n"
            "LOCATION:Dana Reed\r\n"
            "PRIORITY:1\r\n"
            "ORGANIZER:mailto:trainer@example.com\r\n"
            "ATTENDEE;CN=\"Ann Lee\";ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:\r\n"
            " mailto:ann@example.com\r\n"
            "BEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\n"
            "TRIGGER:-PT20M\r\n"
            "DESCRIPTION:HS101  Safety: Spring\r\n"
            "END:VALARM\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n";
        QCOMPARE(AppointmentWriter::toICalendar(smallEvent(), Stamp), expected);
    }

    void normalImportanceAndOrganizer() {
        Appointment a = smallEvent();
        a.highImportance = false;
        // The quotes are dropped from the CN value, since a quote would end the parameter, and the
        // address is taken from between the angle brackets.
        a.organizer = QStringLiteral("Miller, Jo \"JM\" <jo@example.com>");
        // A stamp in another zone is written in UTC.
        const QDateTime berlin(QDate(2024, 3, 1), QTime(10, 0), Qt::OffsetFromUTC, 7200);
        const QStringList lines = unfold(AppointmentWriter::toICalendar(a, berlin));
        // Normal importance writes no PRIORITY line at all.
        QVERIFY(linesStartingWith(lines, QStringLiteral("PRIORITY")).isEmpty());
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTSTAMP")),
                 QStringList{"DTSTAMP:20240301T080000Z"});
        QCOMPARE(linesStartingWith(lines, QStringLiteral("ORGANIZER")),
                 QStringList{"ORGANIZER;CN=\"Miller, Jo JM\":mailto:jo@example.com"});
    }

    // A scheduling request needs an organizer to answer to (RFC 5546); without one the file is a
    // plain calendar entry: no METHOD, no ORGANIZER, no ATTENDEE.
    void withoutOrganizerNoInvitation_data() {
        QTest::addColumn<QString>("organizer");
        // All three values fail plausibleAddress, as its cases further down show, so each one
        // counts as having no organizer.
        QTest::newRow("none") << "";
        QTest::newRow("a bare name") << "Jo Miller";
        QTest::newRow("an implausible address") << "jo@example.com;ROLE=CHAIR";
    }
    void withoutOrganizerNoInvitation() {
        QFETCH(QString, organizer);
        Appointment a = smallEvent();
        a.organizer = organizer;
        const QStringList lines = unfold(AppointmentWriter::toICalendar(a, Stamp));
        // Only the invitation properties go; UID and SEQUENCE are written as in the full file.
        for (const char* property : {"METHOD", "ORGANIZER", "ATTENDEE"})
            QVERIFY2(linesStartingWith(lines, QLatin1String(property)).isEmpty(), property);
        QCOMPARE(linesStartingWith(lines, QStringLiteral("UID")), QStringList{"UID:E-1001@0f3a.skillory"});
        QCOMPARE(linesStartingWith(lines, QStringLiteral("SEQUENCE")), QStringList{"SEQUENCE:2"});
    }

    void noStartIsRefused() {
        Appointment a = smallEvent();
        a.start = QDateTime();
        // An event with no start cannot be written: the writer throws ValueError instead of
        // returning a file.
        QVERIFY_THROWS_EXCEPTION(ValueError, AppointmentWriter::toICalendar(a, Stamp));
    }

    void summaryHelper() {
        // The summary is code, two blanks, title, a colon and a blank, then term. Trailing blanks
        // are trimmed from each part first.
        QCOMPARE(AppointmentWriter::summary("HS101", "Safety at work", "Spring"),
                 QStringLiteral("HS101  Safety at work: Spring"));
        QCOMPARE(AppointmentWriter::summary("HS101   ", "Safety   ", "Spring "),
                 QStringLiteral("HS101  Safety: Spring"));
    }

    void textEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // Backslash, semicolon and comma each get a backslash, every kind of line break becomes
        // \n, and a colon is left as it is. The C++ literals double every backslash.
        QTest::newRow("comma") << "Boots, gloves"
                               << "Boots\\, gloves";
        QTest::newRow("semicolon") << "Room 1;Room 2"
                                   << "Room 1\\;Room 2";
        QTest::newRow("backslash") << "C:\\Training\\new"
                                   << "C:\\\\Training\\\\new";
        QTest::newRow("LF") << "Day one\nDay two"
                            << "Day one\\nDay two";
        QTest::newRow("CRLF is one break") << "Day one\r\nDay two"
                                           << "Day one\\nDay two";
        QTest::newRow("lone CR") << "Day one\rDay two"
                                 << "Day one\\nDay two";
        // Backslash, semicolon, comma and LF in, four escaped pairs out.
        QTest::newRow("all together") << "\\;,\n"
                                      << "\\\\\\;\\,\\n";
        QTest::newRow("colon stays") << "Start: 9:30"
                                     << "Start: 9:30";
        // Control characters other than tab are removed rather than escaped. The literal is split
        // so that \x07 and \x1b do not take the following hex letters b and c into the escape.
        QTest::newRow("other control chars dropped") << QString("a\x07"
                                                                "b\x1b"
                                                                "c\td")
                                                     << "abc\td";
        // The CRLF becomes \n, so what follows it stays inside the same value and no new property
        // line starts.
        QTest::newRow("injected property stays text") << "x\r\nATTENDEE:mailto:evil@x.de"
                                                      << "x\\nATTENDEE:mailto:evil@x.de";
    }
    void textEscaping() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        // Each case runs for all three text properties. Attendees are cleared, so any ATTENDEE
        // line found could only come from the text.
        for (const char* property : {"SUMMARY", "DESCRIPTION", "LOCATION"}) {
            Appointment a = smallEvent();
            a.attendees.clear();
            const QString name = QLatin1String(property);
            (name == "SUMMARY" ? a.summary : name == "DESCRIPTION" ? a.description : a.location) = text;
            const QStringList lines = unfold(AppointmentWriter::toICalendar(a, Stamp));
            QVERIFY2(lines.contains(name + QLatin1Char(':') + written), qPrintable(lines.join('\n')));
            // Whatever the text, every line is still one property of ours.
            static const QRegularExpression propertyLine(QStringLiteral("^[A-Z-]+[;:]"));
            for (const QString& line : lines)
                QVERIFY2(propertyLine.match(line).hasMatch(), qPrintable(line));
            QVERIFY(linesStartingWith(lines, QStringLiteral("ATTENDEE")).isEmpty());
        }
    }

    void folding_data() {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("physicalLines");
        // The cycle mixes characters of one, two, three and four UTF-8 octets, so fold points meet
        // every character length.
        QList<char32_t> codePoints;
        const char32_t cycle[] = {U'\u00e4', U'\u20ac', U'\U0001F600', U'x', U'\u00df', U'\u4e2d'};
        for (int i = 0; i < 200; ++i)
            codePoints << cycle[i % 6];
        const QString multiByte = QString::fromUcs4(codePoints.constData(), codePoints.size());
        // "SUMMARY:" is 8 octets, so 67 ASCII letters fill the first line exactly.
        QTest::newRow("75 octets stay one line") << QString(67, QLatin1Char('a')) << 1;
        // One more letter makes 76 octets, so the last letter moves to a continuation line.
        QTest::newRow("76 octets fold once") << QString(68, QLatin1Char('a')) << 2;
        QTest::newRow("200 multi-byte characters") << multiByte << -1;
        // With 8 octets for "SUMMARY:", 33 two-octet letters make 74 octets and a 34th would make
        // 76. The first line therefore ends one octet short, and the other 7 letters go on a
        // second line.
        QTest::newRow("two-byte letters at the edge") << QString(40, QChar(0x00fc)) << 2;
    }
    void folding() {
        QFETCH(QString, summary);
        QFETCH(int, physicalLines);
        Appointment a = smallEvent();
        a.summary = summary;
        const QByteArray ics = AppointmentWriter::toICalendar(a, Stamp);

        // The text is split on LF and each piece then loses its CR. The empty piece after the
        // final LF is why the loop stops at i + 1 < size.
        const QList<QByteArray> lines = ics.split('\n');
        int summaryLines = 0;
        bool inSummary = false;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            QByteArray line = lines[i];
            line.chop(1); // the CR
            // Every physical line, counting the leading blank of a continuation, is at most 75
            // octets.
            QVERIFY2(line.size() <= 75, line.constData());
            // A line that starts or ends inside a character does not decode on its own.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString decoded = decoder.decode(line);
            QVERIFY2(!decoder.hasError() && !decoded.contains(QChar::ReplacementCharacter),
                     line.toHex().constData());
            const bool continuation = line.startsWith(' ');
            // A summary line is the SUMMARY: line or a continuation in an unbroken run right after
            // it.
            inSummary = line.startsWith("SUMMARY:") || (inSummary && continuation);
            if (inSummary) {
                ++summaryLines;
                // Folded lines are full up to the last character that fits.
                const bool folded = lines[i + 1].startsWith(' ');
                if (folded)
                    QVERIFY2(line.size() > 71, line.constData());
            }
        }
        // A value of -1 in the data asks only for more than one line.
        if (physicalLines > 0)
            QCOMPARE(summaryLines, physicalLines);
        else
            QVERIFY(summaryLines > 1);
        // Unfolding must give back the summary exactly, so no character was lost or doubled at a
        // fold.
        QVERIFY(unfold(ics).contains(QStringLiteral("SUMMARY:") + summary));
    }

    void plausibleAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        // As these rows show, blanks around the text, an angle-bracket wrapper and a mailto prefix
        // in any case are removed. The rest is kept only when one at sign has text on both sides
        // and there is no blank, control character, quote, colon or semicolon; otherwise the
        // result is empty.
        QTest::newRow("plain") << "ann@example.com"
                               << "ann@example.com";
        QTest::newRow("blanks around") << "  ann@example.com "
                                       << "ann@example.com";
        QTest::newRow("with name") << "Ann Lee <ann@example.com>"
                                   << "ann@example.com";
        QTest::newRow("mailto prefix") << "MAILTO:ann@example.com"
                                       << "ann@example.com";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no at sign") << "ann.example.com"
                                    << "";
        QTest::newRow("two at signs") << "ann@b@example.com"
                                      << "";
        QTest::newRow("nothing before at") << "@example.com"
                                           << "";
        QTest::newRow("nothing after at") << "ann@"
                                          << "";
        QTest::newRow("inner blank") << "ann lee@example.com"
                                     << "";
        QTest::newRow("line break") << "ann@example.com\r\nATTENDEE:mailto:evil@x"
                                    << "";
        QTest::newRow("tab") << "ann@exa\tmple.com"
                             << "";
        QTest::newRow("quote") << "ann\"@example.com"
                               << "";
        QTest::newRow("colon") << "x:ann@example.com"
                               << "";
        QTest::newRow("semicolon") << "ann@example.com;ROLE=CHAIR"
                                   << "";
        QTest::newRow("NUL") << QStringLiteral("ann@exa") + QChar(0) + QStringLiteral("mple.com") << "";
    }
    void plausibleAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(AppointmentWriter::plausibleAddress(text), address);
    }

    // Entries are split at semicolons, and each part must pass as an address. Blank, address-less,
    // line-broken and quote-bearing entries give no line. The semicolon pair gives two lines, the
    // ROLE part is dropped, and an upper-case repeat of an address already listed is left out.
    void attendees() {
        Appointment a = smallEvent();
        const QStringList entries{QString(),
                                  QStringLiteral("   "),
                                  QStringLiteral("no address"),
                                  QStringLiteral("ann@example.com"),
                                  QStringLiteral("Bob Miller <bob@example.com>"),
                                  QStringLiteral("dora@example.com\r\nATTENDEE:mailto:evil@x"),
                                  QStringLiteral("dora@example.com\nATTENDEE:mailto:evil@x"),
                                  QStringLiteral("\"evil@x\":mailto:evil@x"),
                                  QStringLiteral("eve@example.com; fay@example.com"),
                                  QStringLiteral("gus@example.com;ROLE=CHAIR"),
                                  QStringLiteral("ANN@example.com")};
        a.attendees.clear();
        for (const QString& entry : entries)
            a.attendees.push_back({QString(), entry});
        // A name on an entry that has no address still gives no line.
        a.attendees.front().name = QStringLiteral("Nobody");
        // The quotes and the line break are removed from the name inside the quoted CN, as the
        // expected line shows.
        a.attendees[4].name = QStringLiteral("Bob \"B\" Miller\r\nX:y");
        const QByteArray ics = AppointmentWriter::toICalendar(a, Stamp);
        const QString prefix =
            QStringLiteral(";ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:");
        QCOMPARE(
            linesStartingWith(unfold(ics), QStringLiteral("ATTENDEE")),
            (QStringList{"ATTENDEE" + prefix + "ann@example.com",
                         "ATTENDEE;CN=\"Bob B MillerX:y\"" + prefix + "bob@example.com",
                         "ATTENDEE" + prefix + "eve@example.com", "ATTENDEE" + prefix + "fay@example.com",
                         "ATTENDEE" + prefix + "gus@example.com"}));
        // The rejected text appears nowhere in the file, not only outside the ATTENDEE lines.
        QVERIFY(!ics.contains("evil"));
        QVERIFY(!ics.contains("CHAIR"));
    }

    // From the event's columns to DTSTART/DTEND. An empty expectation means no such line.
    void schedule_data() {
        QTest::addColumn<QDateTime>("startDate");
        QTest::addColumn<QDateTime>("endDate");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("dtStart");
        QTest::addColumn<QString>("dtEnd");
        // Dates arrive as date-times at midnight, and start and end times come as separate texts.
        const QDateTime d(QDate(2024, 3, 5), QTime(0, 0));
        const QString date = QStringLiteral("DTSTART;VALUE=DATE:");
        const QString dateEnd = QStringLiteral("DTEND;VALUE=DATE:");
        // All-day events use VALUE=DATE with an end one day past the last day. So 5 March alone
        // ends on 20240306, 5 to 7 March on 20240308, and 28 to 29 February 2024 on 20240301.
        QTest::newRow("one day, no times") << d << d << ""
                                           << "" << date + "20240305" << dateEnd + "20240306";
        QTest::newRow("three days") << d << d.addDays(2) << ""
                                    << "" << date + "20240305" << dateEnd + "20240308";
        QTest::newRow("leap day to March")
            << QDateTime(QDate(2024, 2, 28), QTime(0, 0)) << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << ""
            << "" << date + "20240228" << dateEnd + "20240301";
        // With no end date, or one before the start, only DTSTART is written.
        QTest::newRow("no end date") << d << QDateTime() << ""
                                     << "" << date + "20240305"
                                     << "";
        QTest::newRow("end date before start") << d << d.addDays(-2) << ""
                                               << "" << date + "20240305"
                                               << "";
        // When both times parse, each is combined with its date into a local time. The end uses
        // the start date when there is no end date.
        QTest::newRow("time texts") << d << d << "9:00 AM"
                                    << "3:30 PM"
                                    << "DTSTART:20240305T090000"
                                    << "DTEND:20240305T153000";
        QTest::newRow("24-hour texts over days") << d << d.addDays(1) << "14:00"
                                                 << "08:15"
                                                 << "DTSTART:20240305T140000"
                                                 << "DTEND:20240306T081500";
        QTest::newRow("no end date, time texts") << d << QDateTime() << "9:00 AM"
                                                 << "11:00 AM"
                                                 << "DTSTART:20240305T090000"
                                                 << "DTEND:20240305T110000";
        // An end that is not after the start is dropped, and DTSTART stands alone.
        QTest::newRow("end time equals start") << d << d << "9:00 AM"
                                               << "9:00 AM"
                                               << "DTSTART:20240305T090000"
                                               << "";
        QTest::newRow("end time before start") << d << d << "3:00 PM"
                                               << "9:00 AM"
                                               << "DTSTART:20240305T150000"
                                               << "";
        // A time is needed for both ends. When either one is missing or unreadable, the event
        // stays all-day.
        QTest::newRow("only the start time parses") << d << d << "9:00 AM"
                                                    << "later" << date + "20240305" << dateEnd + "20240306";
        QTest::newRow("only the end time given") << d << d.addDays(1) << ""
                                                 << "5:00 PM" << date + "20240305" << dateEnd + "20240307";
        // 12:00 AM is a time of midnight, not the untimed midnight of a stored date.
        QTest::newRow("midnight typed is a time") << d << d << "12:00 AM"
                                                  << "1:00 AM"
                                                  << "DTSTART:20240305T000000"
                                                  << "DTEND:20240305T010000";
        // A time stored in the date-time column wins over the text. Text only fills a side whose
        // stored value is at midnight.
        QTest::newRow("stored times win over texts")
            << QDateTime(d.date(), QTime(8, 0)) << QDateTime(d.date(), QTime(12, 0)) << "9:00 AM"
            << "3:30 PM"
            << "DTSTART:20240305T080000"
            << "DTEND:20240305T120000";
        QTest::newRow("stored start time, end text") << QDateTime(d.date(), QTime(8, 0)) << d << ""
                                                     << "4:00 PM"
                                                     << "DTSTART:20240305T080000"
                                                     << "DTEND:20240305T160000";
    }
    void schedule() {
        QFETCH(QDateTime, startDate);
        QFETCH(QDateTime, endDate);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QString, dtStart);
        QFETCH(QString, dtEnd);
        Appointment a = smallEvent();
        // The result is checked through the written file, so the DTSTART and DTEND forms are what
        // is compared.
        AppointmentWriter::schedule(a, startDate, endDate, startTime, endTime);
        const QStringList lines = unfold(AppointmentWriter::toICalendar(a, Stamp));
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTSTART")), QStringList{dtStart});
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTEND")),
                 dtEnd.isEmpty() ? QStringList() : QStringList{dtEnd});
    }

    void timeOfDay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time"); // invalid: not a time of day
        // 12 AM maps to hour 0 and 12 PM stays 12. With AM or PM the hour must be 1 to 12, so 0:30
        // AM and 13:00 PM are refused. Without them the text is read as 24-hour time with optional
        // seconds, and a bare number is not a time.
        QTest::newRow("morning") << "9:30 AM" << QTime(9, 30);
        QTest::newRow("noon") << "12:00 PM" << QTime(12, 0);
        QTest::newRow("late evening") << "11:45 PM" << QTime(23, 45);
        QTest::newRow("midnight") << "12:00 AM" << QTime(0, 0);
        QTest::newRow("after midnight") << "12:15 AM" << QTime(0, 15);
        QTest::newRow("after noon") << "12:40 PM" << QTime(12, 40);
        QTest::newRow("lower case") << "1:05 pm" << QTime(13, 5);
        QTest::newRow("no blank") << "9:30AM" << QTime(9, 30);
        QTest::newRow("dotted, padded") << "  7:00 p.m. " << QTime(19, 0);
        QTest::newRow("hour only with AM") << "9 AM" << QTime(9, 0);
        QTest::newRow("24-hour") << "14:30" << QTime(14, 30);
        QTest::newRow("24-hour midnight") << "0:00" << QTime(0, 0);
        QTest::newRow("with seconds") << "08:15:30" << QTime(8, 15, 30);
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("words") << "noon" << QTime();
        QTest::newRow("13 PM") << "13:00 PM" << QTime();
        QTest::newRow("0 AM") << "0:30 AM" << QTime();
        QTest::newRow("minutes too large") << "9:75 AM" << QTime();
        QTest::newRow("hour too large") << "25:00" << QTime();
        QTest::newRow("bare number") << "9" << QTime();
        QTest::newRow("trailing junk") << "9:30 AMX" << QTime();
    }
    void timeOfDay() {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const std::optional<QTime> read = AppointmentWriter::timeOfDay(text);
        // An invalid QTime in the data stands for no result, so presence is compared before the
        // value.
        QCOMPARE(read.has_value(), time.isValid());
        if (read)
            QCOMPARE(*read, time);
    }

    // Every event number its own UID and file name, in every database its own UID.
    void uidKeepsEveryCharacter_data() {
        QTest::addColumn<QString>("eventNo");
        QTest::addColumn<QString>("encoded");
        // Letters, digits, dash and underscore are kept, and every other UTF-8 octet becomes a
        // percent sign and two lower-case hex digits. The percent sign is encoded too, so EV%2f1
        // becomes EV%252f1 and cannot meet EV/1.
        QTest::newRow("number") << "1001"
                                << "1001";
        QTest::newRow("dashes and underscores stay") << "E-10_a"
                                                     << "E-10_a";
        QTest::newRow("slash") << "EV/1"
                               << "EV%2f1";
        QTest::newRow("colon") << "EV:1"
                               << "EV%3a1";
        QTest::newRow("underscore") << "EV_1"
                                    << "EV_1";
        QTest::newRow("percent") << "EV%2f1"
                                 << "EV%252f1";
        QTest::newRow("dot and tilde") << "..~"
                                       << "%2e%2e%7e";
        QTest::newRow("blank and at sign") << " E@1"
                                           << "%20E%401";
        QTest::newRow("non-ASCII") << "\u00e41"
                                   << "%c3%a41";
    }
    void uidKeepsEveryCharacter() {
        QFETCH(QString, eventNo);
        QFETCH(QString, encoded);
        QCOMPARE(AppointmentWriter::encodedName(eventNo), encoded);
        // The UID is the encoded number, an at sign, the database part and a fixed suffix.
        QCOMPARE(AppointmentWriter::uidFor(eventNo, QStringLiteral("ab12")), encoded + "@ab12.skillory");
    }
    void uidsNeverMeet() {
        // Seven numbers that a lossy encoding could merge, including case and trailing-blank
        // variants, across two databases must give fourteen different UIDs.
        const QStringList numbers{"EV/1", "EV:1", "EV_1", "EV 1", "EV%2f1", "ev/1", "EV/1 "};
        QSet<QString> uids;
        for (const QString& database : {QStringLiteral("aa"), QStringLiteral("bb")})
            for (const QString& number : numbers)
                uids.insert(AppointmentWriter::uidFor(number, database));
        QCOMPARE(uids.size(), 2 * numbers.size());
    }
};

// Runs on a QCoreApplication with no GUI. Every private slot runs as a test, and each _data slot
// feeds the slot of the same name.
QTEST_GUILESS_MAIN(TestAppointment)
#include "tst_appointment.moc"
