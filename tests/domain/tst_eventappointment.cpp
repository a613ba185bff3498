// "Create Appointment" without any window: what is written for which event, what the user is
// told, and what the database keeps, on the run's backend. Every written file is read back by
// python3-icalendar, a calendar reader nobody here wrote.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "domain/AppointmentFile.h"
#include "domain/EventAppointment.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "settings/PersonalSettings.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// Midnight on 5 March 2024, used as both start and end in event(): with no time texts, a start and
// end of Day reads back as an all-day event from 2024-03-05 with DTEND 2024-03-06, the day after.
const QDateTime Day(QDate(2024, 3, 5), QTime(0, 0));
const QString Organizer = QStringLiteral("Dana Reed <dana@example.com>");

// Flattens attendees into "name|address" so that one QCOMPARE checks the order and both fields; a
// trainee with no address shows as "name|".
QStringList names(const std::vector<Attendee>& attendees) {
    QStringList list;
    for (const Attendee& a : attendees)
        list << a.name + QLatin1Char('|') + a.address;
    return list;
}

} // namespace

// Each test gets a fresh database, connection, settings file and output folder from init(), so
// sequence counters, the DatabaseId and written files never carry over from one test to the next.
class TestEventAppointment : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> testDb;
    // The connection that both the tests' own queries and every EventAppointment made here run on,
    // unless a test opens a second one.
    std::unique_ptr<TrainingDatabase> conn;
    // Holds personal.ini, where the Organizer setting lives, so a setting made by one test is gone
    // in the next.
    std::unique_ptr<QTemporaryDir> personal;
    // The output folder, new for each test, so QDir(out->path()).isEmpty() means that this test
    // wrote nothing.
    std::unique_ptr<QTemporaryDir> out;
    // Records every message in shown, prefixed "warning: " or "ask: ", and answers questions from
    // the textAnswers queue; init() replaces it with a new one for each test.
    ScriptedPrompt prompt;

    QSqlDatabase db() const { return conn->database(); }
    const SqlDialect& dialect() const { return conn->dialect(); }

    // Values are bound, so names with quotes, commas and semicolons go in as they are, and an
    // empty QString is passed for the address of a trainee who has no mail.
    void addEmployee(const QString& no, const QString& name, const QString& email) {
        Sql::run(db(),
                 QStringLiteral("INSERT INTO dbo.Employee (EmployeeNo, FullName, EMail) VALUES (?, ?, ?)"),
                 {no, name, email});
    }
    // Inserts only the TrainingEventTrainee row, so a trainee with no Employee row (GHOST below)
    // can be added through it.
    void addTrainee(const QString& eventNo, const QString& employeeNo) {
        Sql::run(db(),
                 QStringLiteral("INSERT INTO dbo.TrainingEventTrainee (EventNo, Trainee) VALUES (?, ?)"),
                 {eventNo, employeeNo});
    }
    // Gives -1 when the scalar is not valid, which the tests read as no counter row for the event,
    // as opposed to a stored 0.
    int storedSequence(const QString& eventNo) {
        const QVariant n = Sql::scalar(
            db(), QStringLiteral("SELECT SequenceNo FROM dbo.AppointmentSequence WHERE EventNo = ?"),
            {eventNo});
        return n.isValid() ? n.toInt() : -1;
    }
    // The value that every UID embeds; the tests expect it to be 32 characters long.
    QString databaseId() {
        return Sql::scalar(
                   db(),
                   QStringLiteral("SELECT PropertyValue FROM dbo.DatabaseProperty WHERE PropertyName = ?"),
                   {QStringLiteral("DatabaseId")})
            .toString();
    }
    // A one-day, all-day event: start and end are both Day and there are no time texts. The
    // expected summary is the course code, two spaces, the course name, a colon and the title.
    static EventDetails event(const QString& eventNo) {
        EventDetails e;
        e.eventNo = eventNo;
        e.courseCode = QStringLiteral("HS101");
        e.courseName = QStringLiteral("Safety at work");
        e.title = QStringLiteral("Spring");
        e.instructorName = QStringLiteral("Dana Reed");
        e.scheduledStart = Day;
        e.scheduledEnd = Day;
        return e;
    }
    // Counts the shown lines containing "ask: ", that is, all questions asked since init() reset
    // the prompt; it is not a count per call.
    int asked() const { return int(prompt.shown.filter(QStringLiteral("ask: ")).size()); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The schema is installed before the connection is made, and the settings path is redirected
    // before any EventAppointment reads the Organizer from it.
    void init() {
        SKILLORY_REQUIRE_BACKEND();
        testDb = std::make_unique<TestDatabase>(QStringLiteral("appointment"));
        testDb->installSchema();
        conn = testDb->connect(QStringLiteral("Appointment"));
        personal = std::make_unique<QTemporaryDir>();
        out = std::make_unique<QTemporaryDir>();
        PersonalSettings::setPath(personal->filePath(QStringLiteral("personal.ini")));
        prompt = ScriptedPrompt();
    }
    // Releases the connection before the database it was opened on, and clears the settings path
    // so nothing later writes into this test's temporary settings folder.
    void cleanup() {
        conn.reset();
        testDb.reset();
        PersonalSettings::setPath({});
    }

    // A start time alone is not enough. The warning is the only message, so there is no question
    // about the organizer either (none is set here), and since no counter row is stored, no
    // sequence number is used up.
    void noStartDateWritesNothing() {
        EventDetails e = event(QStringLiteral("E1"));
        e.scheduledStart = QDateTime();
        e.startTime = QStringLiteral("9:00 AM");
        QVERIFY(EventAppointment(db(), dialect(), prompt).write(e, out->path()).isEmpty());
        QCOMPARE(prompt.shown.size(), 1); // the reason only, no question about the organizer first
        QVERIFY2(prompt.shown.first().startsWith(QStringLiteral("warning: ")) &&
                     prompt.shown.first().contains(QStringLiteral("no scheduled start date")),
                 qPrintable(prompt.shown.first()));
        QVERIFY(QDir(out->path()).isEmpty());
        QCOMPARE(storedSequence(QStringLiteral("E1")), -1);
    }

    // The event number "EV/1" becomes the file name "EV%2f1.ics", so a folder of that name blocks
    // the file. A plain file called "docs" blocks creating the folder docs/calendar.
    void failedSaveIsAWarning_data() {
        QTest::addColumn<QString>("blocker"); // a file or folder in the way, inside the output folder
        QTest::addColumn<bool>("blockerIsFolder");
        QTest::addColumn<QString>("subfolder"); // where the file goes, below the output folder
        QTest::newRow("a file where the folder should be") << "docs" << false << "docs/calendar";
        QTest::newRow("a folder where the file should be") << "EV%2f1.ics" << true << "";
    }
    // The Organizer is set beforehand, so the warning is the only message. It has three lines: the
    // fixed text, the full path in native separators, and a non-empty reason.
    void failedSaveIsAWarning() {
        QFETCH(QString, blocker);
        QFETCH(bool, blockerIsFolder);
        QFETCH(QString, subfolder);
        PersonalSettings::setValue(QStringLiteral("Appointment"), QStringLiteral("Organizer"), Organizer);
        const QDir folder(out->path());
        if (blockerIsFolder) {
            QVERIFY(folder.mkpath(blocker));
        } else {
            QFile file(folder.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // In the folder case the file goes straight into out, next to the folder that blocks it.
        const QString target = subfolder.isEmpty() ? out->path() : folder.filePath(subfolder);
        QVERIFY(
            EventAppointment(db(), dialect(), prompt).write(event(QStringLiteral("EV/1")), target).isEmpty());
        QCOMPARE(prompt.shown.size(), 1);
        const QStringList lines = prompt.shown.first().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("warning: The appointment could not be saved as"));
        QCOMPARE(lines[1], QDir::toNativeSeparators(QDir(target).filePath(QStringLiteral("EV%2f1.ics"))));
        QVERIFY(!lines[2].trimmed().isEmpty()); // the reason
    }

    void sequenceAndUidAreTheDatabases() {
        PersonalSettings::setValue(QStringLiteral("Appointment"), QStringLiteral("Organizer"), Organizer);
        const auto second = testDb->connect(QStringLiteral("SecondWorkstation"));
        EventAppointment here(db(), dialect(), prompt);
        EventAppointment there(second->database(), second->dialect(), prompt);
        const EventDetails e = event(QStringLiteral("E1"));
        const std::optional<Appointment> first = here.prepare(e);
        QVERIFY(first);
        QCOMPARE(first->sequence, 0);
        // The count is 1, not 0: the second connection continues the counter that the first one
        // started.
        QCOMPARE(there.prepare(e)->sequence, 1); // the other workstation goes on counting
        QCOMPARE(here.prepare(e)->sequence, 2);
        // A different event starts its own counter at 0.
        QCOMPARE(there.prepare(event(QStringLiteral("E2")))->sequence, 0);
        QCOMPARE(storedSequence(QStringLiteral("E1")), 2);
        // The UID stays the same across connections and sequence numbers.
        QCOMPARE(there.prepare(e)->uid, first->uid);
        QCOMPARE(first->uid, QStringLiteral("E1@") + databaseId() + QStringLiteral(".skillory"));
        QCOMPARE(databaseId().size(), 32);

        // Another database, same event number: another UID.
        TestDatabase otherDb(QStringLiteral("otherappointment"));
        // A second database gets its own DatabaseId, so the same event number E1 yields a
        // different UID there and starts again at sequence 0.
        otherDb.installSchema();
        const auto other = otherDb.connect(QStringLiteral("OtherDatabase"));
        const std::optional<Appointment> elsewhere =
            EventAppointment(other->database(), other->dialect(), prompt).prepare(e);
        QCOMPARE(elsewhere->sequence, 0);
        QVERIFY(elsewhere->uid != first->uid);
    }

    // Both tables are dropped first. The first prepare() has to create them and a new 32-character
    // DatabaseId, and the counter still goes 0, then 1.
    void tablesCreatedWhenMissing() {
        PersonalSettings::setValue(QStringLiteral("Appointment"), QStringLiteral("Organizer"), Organizer);
        for (const QString& table :
             {QStringLiteral("AppointmentSequence"), QStringLiteral("DatabaseProperty")})
            Sql::execDirect(db(), QStringLiteral("DROP TABLE ") + dialect().table(table));
        QVERIFY(!SchemaInstaller::existingTables(db(), dialect())
                     .contains(QStringLiteral("AppointmentSequence")));
        EventAppointment appointment(db(), dialect(), prompt);
        QCOMPARE(appointment.prepare(event(QStringLiteral("E1")))->sequence, 0);
        QCOMPARE(appointment.prepare(event(QStringLiteral("E1")))->sequence, 1);
        const QStringList tables = SchemaInstaller::existingTables(db(), dialect());
        QVERIFY(tables.contains(QStringLiteral("AppointmentSequence")));
        QVERIFY(tables.contains(QStringLiteral("DatabaseProperty")));
        QCOMPARE(databaseId().size(), 32);
    }

    // An empty answer counts as an answer: it is stored and never asked again. Cancel, or text
    // that is not an address, leaves the organizer empty and asks again on the next prepare();
    // only the non-address gives a warning.
    void organizerAskedOnce_data() {
        QTest::addColumn<QVariant>("answer"); // invalid: Cancel
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<bool>("askedAgain");
        QTest::addColumn<bool>("warned");
        QTest::newRow("address") << QVariant(Organizer) << Organizer << false << false;
        QTest::newRow("empty answer") << QVariant(QString()) << "" << false << false;
        QTest::newRow("cancel") << QVariant() << "" << true << false;
        QTest::newRow("not an address") << QVariant("dana at example") << "" << true << true;
    }
    void organizerAskedOnce() {
        QFETCH(QVariant, answer);
        QFETCH(QString, organizer);
        QFETCH(bool, askedAgain);
        QFETCH(bool, warned);
        // std::nullopt queued as the answer is how ScriptedPrompt plays Cancel.
        if (answer.isValid())
            prompt.textAnswers.push_back(answer.toString());
        else
            prompt.textAnswers.push_back(std::nullopt);
        EventAppointment appointment(db(), dialect(), prompt);
        QCOMPARE(appointment.prepare(event(QStringLiteral("E1")))->organizer, organizer);
        QCOMPARE(asked(), 1);
        QCOMPARE(prompt.shown.filter(QStringLiteral("warning: ")).size() == 1, warned);
        // The same EventAppointment prepares again; whether a second question comes depends only
        // on what the first answer left stored.
        appointment.prepare(event(QStringLiteral("E1")));
        QCOMPARE(asked(), askedAgain ? 2 : 1);
    }

    // The trainees are inserted as E3, E2, GHOST, E1, but expected as E1, E2, E3. GHOST has no
    // Employee row and is left out, E3 is kept with an empty address, and event B's trainee does
    // not appear. The apostrophe in the event number has to be matched as text.
    void traineesWithNamesAndAddresses() {
        addEmployee(QStringLiteral("E1"), QStringLiteral("Zo\u00eb \u011e\u00fcne\u015f"),
                    QStringLiteral("zoe@example.com"));
        addEmployee(QStringLiteral("E2"), QStringLiteral("\u5317\u4eac Li"),
                    QStringLiteral("li@example.com"));
        addEmployee(QStringLiteral("E3"), QStringLiteral("No Mail"), QString());
        const QString event = QStringLiteral("A'1");
        for (const char* employee : {"E3", "E2", "GHOST", "E1"})
            addTrainee(event, QLatin1String(employee));
        addTrainee(QStringLiteral("B"), QStringLiteral("E2"));
        const std::vector<Attendee> trainees = EventAppointment(db(), dialect(), prompt).trainees(event);
        QCOMPARE(names(trainees), (QStringList{"Zo\u00eb \u011e\u00fcne\u015f|zoe@example.com",
                                               "\u5317\u4eac Li|li@example.com", "No Mail|"}));
    }

    // What a calendar reader finds in the files we write.
    void writtenFilesReadBack_data() {
        QTest::addColumn<QString>("eventNo");
        QTest::addColumn<QString>("encoded");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("text"); // title, explanation and instructor
        QTest::addColumn<int>("trainees");
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<int>("sends");
        // Written as "kind:value", which moment() below turns into {"kind": "value"}; an empty
        // dtStart means no file is written at all.
        QTest::addColumn<QString>("dtStart"); // "date:..." or "datetime:..."; empty: nothing written
        QTest::addColumn<QString>("dtEnd");   // empty: no DTEND
        const QString longText =
            QStringLiteral("Bring boots, gloves; and a helmet.\nRoom 2\\East, \"B\" wing;\r\nZo\u00eb "
                           "\u011e\u00fcne\u015f meets you in \u5317\u4eac \U0001F600. ")
                .repeated(6);
        // An end date without a start date writes nothing.
        QTest::newRow("no start") << "EV1"
                                  << "EV1" << QDateTime() << Day << "9:00 AM"
                                  << "3:30 PM"
                                  << "Spring" << 2 << Organizer << 1 << ""
                                  << "";
        // "/" in an event number is written in the file name as "%2f". With no end date, no DTEND
        // is written.
        QTest::newRow("no end") << "EV/2"
                                << "EV%2f2" << Day << QDateTime() << ""
                                << ""
                                << "Spring" << 2 << Organizer << 1 << "date:2024-03-05"
                                << "";
        // An end date earlier than the start date is dropped, so there is no DTEND.
        QTest::newRow("end before start") << "EV:3"
                                          << "EV%3a3" << Day << Day.addDays(-1) << ""
                                          << ""
                                          << "Spring" << 2 << Organizer << 1 << "date:2024-03-05"
                                          << "";
        // The start time is kept, but an end time of 9:00 AM before a start time of 3:00 PM on the
        // same day is dropped.
        QTest::newRow("timed end before start")
            << "EV_4"
            << "EV_4" << Day << Day << "3:00 PM"
            << "9:00 AM"
            << "Spring" << 2 << Organizer << 1 << "datetime:2024-03-05T15:00:00"
            << "";
        // DTEND is exclusive: an event from 5 to 7 March ends on 2024-03-08.
        QTest::newRow("all-day, three days") << "EV 5"
                                             << "EV%205" << Day << Day.addDays(2) << ""
                                             << ""
                                             << "Spring" << 2 << Organizer << 1 << "date:2024-03-05"
                                             << "date:2024-03-08";
        // 12-hour texts: 3:30 PM on Day becomes 2024-03-05T15:30:00.
        QTest::newRow("time texts") << "6"
                                    << "6" << Day << Day << "9:00 AM"
                                    << "3:30 PM"
                                    << "Spring" << 2 << Organizer << 1 << "datetime:2024-03-05T09:00:00"
                                    << "datetime:2024-03-05T15:30:00";
        // 24-hour texts combine with each date: an end one day later at "08:15" becomes
        // 2024-03-06T08:15:00.
        QTest::newRow("24-hour texts over days")
            << "7"
            << "7" << Day << Day.addDays(1) << "14:00"
            << "08:15"
            << "Spring" << 2 << Organizer << 1 << "datetime:2024-03-05T14:00:00"
            << "datetime:2024-03-06T08:15:00";
        // "Ä8" is written as "%c3%848": each UTF-8 byte of Ä is percent-encoded, and the 8 stays
        // as it is. The long text, repeated six times, carries CR LF, a backslash, quotes and
        // characters outside the BMP.
        QTest::newRow("long texts") << "\u00c48"
                                    << "%c3%848" << Day << Day << ""
                                    << "" << longText << 3 << Organizer << 1 << "date:2024-03-05"
                                    << "date:2024-03-06";
        QTest::newRow("forty trainees") << "9"
                                        << "9" << Day << Day << "9:00 AM"
                                        << "5:00 PM"
                                        << "Spring" << 40 << Organizer << 1 << "datetime:2024-03-05T09:00:00"
                                        << "datetime:2024-03-05T17:00:00";
        // An empty stored organizer is not asked again (no message at all is expected), and the
        // file has no ORGANIZER.
        QTest::newRow("no organizer") << "10"
                                      << "10" << Day << Day << ""
                                      << ""
                                      << "Spring" << 3 << "" << 1 << "date:2024-03-05"
                                      << "date:2024-03-06";
        // Three writes of the same event: the file read back carries SEQUENCE 2.
        QTest::newRow("third send") << "11"
                                    << "11" << Day << Day << ""
                                    << ""
                                    << "Spring" << 1 << Organizer << 3 << "date:2024-03-05"
                                    << "date:2024-03-06";
    }
    void writtenFilesReadBack() {
        QFETCH(QString, eventNo);
        QFETCH(QString, encoded);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QString, text);
        QFETCH(int, trainees);
        QFETCH(QString, organizer);
        QFETCH(int, sends);
        QFETCH(QString, dtStart);
        QFETCH(QString, dtEnd);
        PersonalSettings::setValue(QStringLiteral("Appointment"), QStringLiteral("Organizer"), organizer);

        // The expected attendee names drop the double quotes of the stored names but keep the
        // comma and the semicolon.
        QJsonArray attendees;
        for (int i = 0; i < trainees; ++i) {
            const QString no = QStringLiteral("T%1").arg(i);
            const QString name = QStringLiteral("\u5317\u4eac Zo\u00eb, %1; \"x\"").arg(i);
            const QString address = QStringLiteral("trainee%1@example.com").arg(i);
            addEmployee(no, name, address);
            addTrainee(eventNo, no);
            attendees.append(QJsonArray{QStringLiteral("\u5317\u4eac Zo\u00eb, %1; x").arg(i), address});
        }
        // A trainee with no address is stored for the event but is absent from the expected
        // attendees.
        addEmployee(QStringLiteral("NOMAIL"), QStringLiteral("No Mail"), QString());
        addTrainee(eventNo, QStringLiteral("NOMAIL"));

        EventDetails e = event(eventNo);
        // One text serves as title, explanation and instructor, so every text property of the file
        // has to carry it whole.
        e.title = e.explanation = e.instructorName = text;
        e.scheduledStart = start;
        e.scheduledEnd = end;
        e.startTime = startTime;
        e.endTime = endTime;
        QString path;
        // A new EventAppointment for each send still continues the database's counter; path keeps
        // the last file written.
        for (int i = 0; i < sends; ++i)
            path = EventAppointment(db(), dialect(), prompt).write(e, out->path());
        if (dtStart.isEmpty()) {
            QVERIFY(path.isEmpty());
            QVERIFY(QDir(out->path()).isEmpty());
            return;
        }
        // The file lies directly in out, named with the encoded event number plus ".ics".
        QCOMPARE(path, QDir(out->path()).filePath(encoded + QStringLiteral(".ics")));
        // No warning and no question: the organizer (possibly empty) was already stored.
        QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.shown.join('\n')));

        // Line breaks come back as the one break RFC 5545 text knows.
        const QString readBack = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // "datetime:2024-03-05T15:00:00" becomes {"datetime": "2024-03-05T15:00:00"}; section 1 to
        // -1 keeps the colons of the time. An empty value becomes null, meaning the property is
        // absent.
        auto moment = [](const QString& value) -> QJsonValue {
            if (value.isEmpty())
                return QJsonValue::Null;
            return QJsonObject{
                {value.section(QLatin1Char(':'), 0, 0), value.section(QLatin1Char(':'), 1, -1)}};
        };
        const QJsonObject expected{
            {QStringLiteral("uid"), encoded + QLatin1Char('@') + databaseId() + QStringLiteral(".skillory")},
            {QStringLiteral("sequence"), sends - 1},
            {QStringLiteral("summary"), QStringLiteral("HS101  Safety at work: ") + readBack.trimmed()},
            {QStringLiteral("description"), readBack},
            {QStringLiteral("location"), readBack},
            {QStringLiteral("dtstart"), moment(dtStart)},
            {QStringLiteral("dtend"), moment(dtEnd)},
            {QStringLiteral("organizer"), organizer.isEmpty()
                                              ? QJsonValue(QJsonValue::Null)
                                              : QJsonValue(QStringLiteral("dana@example.com"))},
            {QStringLiteral("attendees"), attendees}};
        // Runs the checker script with the file's path and the compact expected JSON; exit code 0
        // means the reader found what was expected, and otherwise its standard error says what
        // differed.
        QProcess checker;
        checker.start(QStringLiteral(SKILLORY_PYTHON),
                      {QStringLiteral(CHECK_ICS), path,
                       QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact))});
        // Allows the interpreter up to 60 seconds.
        QVERIFY(checker.waitForFinished(60000));
        const QString complaints = QString::fromUtf8(checker.readAllStandardError());
        QVERIFY2(checker.exitStatus() == QProcess::NormalExit && checker.exitCode() == 0,
                 qPrintable(complaints));
    }
};

// Runs the tests with no GUI application object.
QTEST_GUILESS_MAIN(TestEventAppointment)
#include "tst_eventappointment.moc"
