// The training event as a calendar invitation: the text we write and the sequence we count.
#include "domain/Appointment.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime Stamp(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);

Appointment smallEvent() {
    Appointment a;
    a.uid = QStringLiteral("E-1001@skillory");
    a.sequence = 2;
    a.summary = QStringLiteral("HS101  Safety: Spring");
    a.description = QStringLiteral("Bring boots");
    a.location = QStringLiteral("Dana Reed");
    a.start = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    a.end = QDateTime(QDate(2024, 3, 5), QTime(16, 0));
    a.highImportance = true;
    a.attendees = {QStringLiteral("ann@example.com"), QString()};
    return a;
}

// The logical lines of a file, after checking that every line ends with CRLF.
QStringList unfold(const QByteArray& ics) {
    if (!ics.endsWith("\r\n") || ics.count('\n') != ics.count("\r\n") || ics.count('\r') != ics.count("\r\n"))
        return {QStringLiteral("<line ends are not CRLF>")};
    QByteArray joined = ics;
    joined.replace("\r\n ", "");
    joined.chop(2);
    return QString::fromUtf8(joined).split(QStringLiteral("\r\n"));
}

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
    void wholeTextOfSmallEvent() {
        const QByteArray expected = "BEGIN:VCALENDAR\r\n"
                                    "VERSION:2.0\r\n"
                                    "PRODID:-//Zorvek//Skillory 3.5//EN\r\n"
                                    "METHOD:REQUEST\r\n"
                                    "BEGIN:VEVENT\r\n"
                                    "UID:E-1001@skillory\r\n"
                                    "SEQUENCE:2\r\n"
                                    "DTSTAMP:20240301T080000Z\r\n"
                                    "DTSTART:20240305T093000\r\n"
                                    "DTEND:20240305T160000\r\n"
                                    "SUMMARY:HS101  Safety: Spring\r\n"
                                    "DESCRIPTION:Bring boots\r\n"
                                    "LOCATION:Dana Reed\r\n"
                                    "PRIORITY:1\r\n"
                                    "ATTENDEE;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:ann@example.com\r\n"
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
        a.organizerName = QStringLiteral("Miller, Jo \"JM\" <jo@example.com>");
        // A stamp in another zone is written in UTC.
        const QDateTime berlin(QDate(2024, 3, 1), QTime(10, 0), Qt::OffsetFromUTC, 7200);
        const QStringList lines = unfold(AppointmentWriter::toICalendar(a, berlin));
        QVERIFY(linesStartingWith(lines, QStringLiteral("PRIORITY")).isEmpty());
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTSTAMP")),
                 QStringList{"DTSTAMP:20240301T080000Z"});
        QCOMPARE(linesStartingWith(lines, QStringLiteral("ORGANIZER")),
                 QStringList{"ORGANIZER;CN=\"Miller, Jo JM\":mailto:jo@example.com"});

        a.organizerName = QStringLiteral("Jo Miller"); // no address: nothing to write
        QVERIFY(linesStartingWith(unfold(AppointmentWriter::toICalendar(a, Stamp)), "ORGANIZER").isEmpty());
    }

    void summaryHelper() {
        QCOMPARE(AppointmentWriter::summary("HS101", "Safety at work", "Spring"),
                 QStringLiteral("HS101  Safety at work: Spring"));
        QCOMPARE(AppointmentWriter::summary("HS101   ", "Safety   ", "Spring "),
                 QStringLiteral("HS101  Safety: Spring"));
    }

    void textEscaping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("comma") << "Boots, gloves" << "Boots\\, gloves";
        QTest::newRow("semicolon") << "Room 1;Room 2" << "Room 1\\;Room 2";
        QTest::newRow("backslash") << "C:\\Training\\new" << "C:\\\\Training\\\\new";
        QTest::newRow("LF") << "Day one\nDay two" << "Day one\\nDay two";
        QTest::newRow("CRLF is one break") << "Day one\r\nDay two" << "Day one\\nDay two";
        QTest::newRow("lone CR") << "Day one\rDay two" << "Day one\\nDay two";
        QTest::newRow("all together") << "\\;,\n" << "\\\\\\;\\,\\n";
        QTest::newRow("colon stays") << "Start: 9:30" << "Start: 9:30";
        QTest::newRow("other control chars dropped") << QString("a\x07" "b\x1b" "c\td") << "abc\td";
        QTest::newRow("injected property stays text") << "x\r\nATTENDEE:mailto:evil@x.de"
                                                       << "x\\nATTENDEE:mailto:evil@x.de";
    }
    void textEscaping() {
        QFETCH(QString, text);
        QFETCH(QString, written);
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
        QList<char32_t> codePoints;
        const char32_t cycle[] = {U'\u00e4', U'\u20ac', U'\U0001F600', U'x', U'\u00df', U'\u4e2d'};
        for (int i = 0; i < 200; ++i)
            codePoints << cycle[i % 6];
        const QString multiByte = QString::fromUcs4(codePoints.constData(), codePoints.size());
        // "SUMMARY:" is 8 octets, so 67 ASCII letters fill the first line exactly.
        QTest::newRow("75 octets stay one line") << QString(67, QLatin1Char('a')) << 1;
        QTest::newRow("76 octets fold once") << QString(68, QLatin1Char('a')) << 2;
        QTest::newRow("200 multi-byte characters") << multiByte << -1;
        QTest::newRow("two-byte letters at the edge") << QString(40, QChar(0x00fc)) << 2;
    }
    void folding() {
        QFETCH(QString, summary);
        QFETCH(int, physicalLines);
        Appointment a = smallEvent();
        a.summary = summary;
        const QByteArray ics = AppointmentWriter::toICalendar(a, Stamp);

        const QList<QByteArray> lines = ics.split('\n');
        int summaryLines = 0;
        bool inSummary = false;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            QByteArray line = lines[i];
            line.chop(1); // the CR
            QVERIFY2(line.size() <= 75, line.constData());
            // A line that starts or ends inside a character does not decode on its own.
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString decoded = decoder.decode(line);
            QVERIFY2(!decoder.hasError() && !decoded.contains(QChar::ReplacementCharacter),
                     line.toHex().constData());
            const bool continuation = line.startsWith(' ');
            inSummary = line.startsWith("SUMMARY:") || (inSummary && continuation);
            if (inSummary) {
                ++summaryLines;
                // Folded lines are full up to the last character that fits.
                const bool folded = lines[i + 1].startsWith(' ');
                if (folded)
                    QVERIFY2(line.size() > 71, line.constData());
            }
        }
        if (physicalLines > 0)
            QCOMPARE(summaryLines, physicalLines);
        else
            QVERIFY(summaryLines > 1);
        QVERIFY(unfold(ics).contains(QStringLiteral("SUMMARY:") + summary));
    }

    void plausibleAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "ann@example.com" << "ann@example.com";
        QTest::newRow("blanks around") << "  ann@example.com " << "ann@example.com";
        QTest::newRow("with name") << "Ann Lee <ann@example.com>" << "ann@example.com";
        QTest::newRow("mailto prefix") << "MAILTO:ann@example.com" << "ann@example.com";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no at sign") << "ann.example.com" << "";
        QTest::newRow("two at signs") << "ann@b@example.com" << "";
        QTest::newRow("nothing before at") << "@example.com" << "";
        QTest::newRow("nothing after at") << "ann@" << "";
        QTest::newRow("inner blank") << "ann lee@example.com" << "";
        QTest::newRow("line break") << "ann@example.com\r\nATTENDEE:mailto:evil@x" << "";
        QTest::newRow("tab") << "ann@exa\tmple.com" << "";
        QTest::newRow("quote") << "ann\"@example.com" << "";
        QTest::newRow("colon") << "x:ann@example.com" << "";
        QTest::newRow("semicolon") << "ann@example.com;ROLE=CHAIR" << "";
        QTest::newRow("NUL") << QStringLiteral("ann@exa") + QChar(0) + QStringLiteral("mple.com") << "";
    }
    void plausibleAddresses() {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(AppointmentWriter::plausibleAddress(text), address);
    }

    void attendees() {
        Appointment a = smallEvent();
        a.attendees = {QString(),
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
        const QByteArray ics = AppointmentWriter::toICalendar(a, Stamp);
        const QString prefix = QStringLiteral("ATTENDEE;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:");
        QCOMPARE(linesStartingWith(unfold(ics), QStringLiteral("ATTENDEE")),
                 (QStringList{prefix + "ann@example.com", prefix + "bob@example.com",
                              prefix + "eve@example.com", prefix + "fay@example.com",
                              prefix + "gus@example.com"}));
        QVERIFY(!ics.contains("evil"));
        QVERIFY(!ics.contains("CHAIR"));
    }

    void allDayAndTimed_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("dtStart");
        QTest::addColumn<QString>("dtEnd");
        const QDate d(2024, 3, 5);
        const QTime midnight(0, 0);
        const QString date = QStringLiteral("DTSTART;VALUE=DATE:");
        const QString dateEnd = QStringLiteral("DTEND;VALUE=DATE:");
        QTest::newRow("one day") << QDateTime(d, midnight) << QDateTime(d, midnight) << date + "20240305"
                                 << dateEnd + "20240306";
        QTest::newRow("three days") << QDateTime(d, midnight) << QDateTime(d.addDays(2), midnight)
                                    << date + "20240305" << dateEnd + "20240308";
        QTest::newRow("leap day to March") << QDateTime(QDate(2024, 2, 28), midnight)
                                           << QDateTime(QDate(2024, 2, 29), midnight) << date + "20240228"
                                           << dateEnd + "20240301";
        QTest::newRow("no end") << QDateTime(d, midnight) << QDateTime() << date + "20240305"
                                << dateEnd + "20240306";
        QTest::newRow("end before start") << QDateTime(d, midnight) << QDateTime(d.addDays(-2), midnight)
                                          << date + "20240305" << dateEnd + "20240306";
        QTest::newRow("timed") << QDateTime(d, QTime(9, 30)) << QDateTime(d, QTime(16, 0))
                               << "DTSTART:20240305T093000" << "DTEND:20240305T160000";
        QTest::newRow("timed over days") << QDateTime(d, QTime(13, 0)) << QDateTime(d.addDays(1), midnight)
                                         << "DTSTART:20240305T130000" << "DTEND:20240306T000000";
        QTest::newRow("only end has time") << QDateTime(d, midnight) << QDateTime(d, QTime(12, 0))
                                           << "DTSTART:20240305T000000" << "DTEND:20240305T120000";
        QTest::newRow("timed end before start") << QDateTime(d, QTime(10, 0)) << QDateTime(d, QTime(9, 0))
                                                << "DTSTART:20240305T100000" << "DTEND:20240305T100000";
    }
    void allDayAndTimed() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, dtStart);
        QFETCH(QString, dtEnd);
        Appointment a = smallEvent();
        a.start = start;
        a.end = end;
        const QStringList lines = unfold(AppointmentWriter::toICalendar(a, Stamp));
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTSTART")), QStringList{dtStart});
        QCOMPARE(linesStartingWith(lines, QStringLiteral("DTEND")), QStringList{dtEnd});
    }

    void combine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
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
        QTest::newRow("with seconds") << "08:15:30" << QTime(8, 15, 30);
        QTest::newRow("empty") << "" << QTime(0, 0);
        QTest::newRow("words") << "noon" << QTime(0, 0);
        QTest::newRow("13 PM") << "13:00 PM" << QTime(0, 0);
        QTest::newRow("0 AM") << "0:30 AM" << QTime(0, 0);
        QTest::newRow("minutes too large") << "9:75 AM" << QTime(0, 0);
        QTest::newRow("hour too large") << "25:00" << QTime(0, 0);
        QTest::newRow("bare number") << "9" << QTime(0, 0);
        QTest::newRow("trailing junk") << "9:30 AMX" << QTime(0, 0);
    }
    void combine() {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const QDate date(2024, 11, 30);
        QCOMPARE(AppointmentWriter::combine(date, text), QDateTime(date, time));
    }

    void uidAndSafeName_data() {
        QTest::addColumn<QString>("eventNo");
        QTest::addColumn<QString>("uid");
        QTest::newRow("number") << "1001" << "1001@skillory";
        QTest::newRow("dashes and underscores stay") << "E-10_a" << "E-10_a@skillory";
        QTest::newRow("others replaced") << " 10/2 a:b\u00e4 " << "10_2_a_b_@skillory";
        QTest::newRow("empty") << "" << "event@skillory";
    }
    void uidAndSafeName() {
        QFETCH(QString, eventNo);
        QFETCH(QString, uid);
        QCOMPARE(AppointmentWriter::uidFor(eventNo), uid);
    }

    void sequenceCountsPerUidAndPersists() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("not/yet/there/appointments.ini"));
        const QString odd = QStringLiteral("a=b;[c]@x"); // INI syntax inside the UID
        {
            AppointmentSequence sequence(path);
            QCOMPARE(sequence.next(QStringLiteral("1001@skillory")), 0);
            QCOMPARE(sequence.next(QStringLiteral("1001@skillory")), 1);
            QCOMPARE(sequence.next(QStringLiteral("1002@skillory")), 0);
            QCOMPARE(sequence.next(QStringLiteral("1001@skillory")), 2);
            QCOMPARE(sequence.next(odd), 0);
            QCOMPARE(sequence.next(odd), 1);
        }
        AppointmentSequence first(path);
        AppointmentSequence second(path);
        QCOMPARE(first.next(QStringLiteral("1001@skillory")), 3);
        QCOMPARE(second.next(QStringLiteral("1001@skillory")), 4);
        QCOMPARE(second.next(QStringLiteral("1002@skillory")), 1);
        QCOMPARE(first.next(odd), 2);
        QCOMPARE(first.next(QStringLiteral("1003@skillory")), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppointment)
#include "tst_appointment.moc"
