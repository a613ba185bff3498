// A column name the data layer does not know: a strict run stops at once and names it; a
// release run goes on with an empty value and logs the name once.
#include "engine/DataSet.h"
#include "engine/LookupTable.h"
#include "engine/UnknownColumn.h"
#include "engine/ValueError.h"

#include <QProcess>
#include <QtTest>

namespace {

// The slips the test makes, one per way a name reaches the data layer.
void makeSlip(const QString& slip) {
    // No database is opened: each object gets a default QSqlDatabase. Each branch misspells
    // exactly one name, as EventTitel, CourseCod or CourseTitel, so the data layer's name check is
    // what fails.
    const SqlDialect& dialect = SqlDialect::of(Backend::Sqlite);
    const TableDef& events = TableCatalogue::get(QStringLiteral("TrainingEvent"));
    const TableDef& courses = TableCatalogue::get(QStringLiteral("TrainingCourse"));
    LookupTable lookup(QStringLiteral("CourseLookup"), courses, QStringLiteral("CourseCode"),
                       {QStringLiteral("CourseCode"), QStringLiteral("CourseName")}, QSqlDatabase(), dialect);
    DataSet dataSet(QStringLiteral("EventTable"), events, QSqlDatabase(), dialect);
    if (slip == QLatin1String("read"))
        dataSet.value(QStringLiteral("EventTitel"));
    else if (slip == QLatin1String("write"))
        dataSet.setValue(QStringLiteral("EventTitel"), QStringLiteral("x"));
    else if (slip == QLatin1String("display column")) {
        // In this display column the source column CourseCod is misspelled, while in "display
        // result" the looked-up column CourseTitel is the wrong one.
        dataSet.addDisplayColumn({QStringLiteral("CourseName"), QStringLiteral("CourseCod"), &lookup,
                                  QStringLiteral("CourseName"), 0});
        dataSet.open();
    } else if (slip == QLatin1String("display result")) {
        dataSet.addDisplayColumn({QStringLiteral("CourseName"), QStringLiteral("CourseCode"), &lookup,
                                  QStringLiteral("CourseTitel"), 0});
        dataSet.open();
    } else if (slip == QLatin1String("look-up")) {
        // Building a lookup table with an unknown column is enough to trigger the slip.
        LookupTable wrong(QStringLiteral("CourseLookup"), courses, QStringLiteral("CourseCode"),
                          {QStringLiteral("CourseCode"), QStringLiteral("CourseTitel")}, QSqlDatabase(),
                          dialect);
    }
}

} // namespace

class TestUnknownColumns : public QObject {
    Q_OBJECT
private slots:
    // Run by strictRunsStop in a child process of this program.
    void child() {
        const QString slip = qEnvironmentVariable("SKILLORY_TEST_SLIP");
        // An ordinary run of the suite skips this slot; it acts only when started with a slip.
        if (slip.isEmpty())
            QSKIP("run as a child only");
        // A ValueError is caught, so only a strict stop can end the child abnormally.
        try {
            makeSlip(slip);
        } catch (const ValueError&) {
        }
    }

    void strictRunsStop_data() {
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("named");
        QTest::newRow("read") << "read"
                              << "EventTable has no column 'EventTitel'";
        QTest::newRow("write") << "write"
                               << "EventTable has no column 'EventTitel'";
        QTest::newRow("display column") << "display column"
                                        << "EventTable has no column 'CourseCod'";
        QTest::newRow("display result") << "display result"
                                        << "CourseLookup has no column 'CourseTitel'";
        QTest::newRow("look-up") << "look-up"
                                 << "CourseLookup has no column 'CourseTitel'";
    }
    // This program runs itself again with only the child slot, passing the slip through the
    // environment.
    void strictRunsStop() {
        QFETCH(QString, slip);
        QFETCH(QString, named);
        QVERIFY(UnknownColumn::isStrict()); // every test runs strict
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SKILLORY_TEST_SLIP"), slip);
        environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"),
                           QStringLiteral("1")); // an expected stop
        environment.insert(QStringLiteral("QTEST_DISABLE_CORE_DUMP"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
        // Channels are merged so that the stop's message is read whatever stream it goes to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
        // The child has 30 seconds to finish, and it must end by crashing rather than exiting
        // normally.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY2(process.readAll().contains(named.toUtf8()), qPrintable(named));
    }

    void releaseRunsGoOnAndLogOnce() {
        UnknownColumn::setStrict(false);
        const SqlDialect& dialect = SqlDialect::of(Backend::Sqlite);
        DataSet dataSet(QStringLiteral("EventTable"), TableCatalogue::get(QStringLiteral("TrainingEvent")),
                        QSqlDatabase(), dialect);
        // The first read of an unknown name logs one warning and returns an invalid value.
        QTest::ignoreMessage(QtWarningMsg, "EventTable has no column 'Nonesuch' (read)");
        QVERIFY(!dataSet.value(QStringLiteral("Nonesuch")).isValid());
        // From here on, any further warning naming Nonesuch fails the test, so a second use of the
        // same name must log nothing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Nonesuch")));
        QCOMPARE(dataSet.text(QStringLiteral("Nonesuch")), QString());
        QTest::ignoreMessage(QtWarningMsg, "EventTable has no column 'Other' (write)");
        // A write to an unknown name still throws ValueError in a release run, after logging its
        // own warning.
        QVERIFY_THROWS_EXCEPTION(ValueError, dataSet.setValue(QStringLiteral("Other"), 1)); // as before
        // Strict mode is restored so later tests run strict again.
        UnknownColumn::setStrict(true);
    }
};

QTEST_GUILESS_MAIN(TestUnknownColumns)
#include "tst_unknowncolumns.moc"
