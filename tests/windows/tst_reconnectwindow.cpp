// The database goes away under the open main window: Post tells the user, the typed values stay
// in the editors, and once the database is back the same Post stores them.
#include "DatabaseOutage.h"
#include "FailureScreenshots.h"
#include "Modal.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "engine/ConnectionLoss.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "windows/RecordPage.h"
#include "windows/RecordToolbar.h"
#include "windows/TMainForm.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QtTest>

// Each private slot runs as a Qt Test function; the one DatabaseOutage is shared by all of them,
// built once in initTestCase and released in cleanupTestCase.
class TestReconnectWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<DatabaseOutage> outage;

private slots:
    void initTestCase() {
        outage = std::make_unique<DatabaseOutage>();
        // A non-empty reason means the outage cannot be staged here, so the run fails at start
        // instead of each test failing later on an unexplained error.
        if (!outage->unavailableReason().isEmpty())
            QFAIL(qPrintable(outage->unavailableReason()));
    }
    void cleanupTestCase() { outage.reset(); }

    void postKeepsTheTypedRecordUntilTheDatabaseIsBack() {
        FailureScreenshots shots;
        TestDatabase testDb(QStringLiteral("reconnectui"));
        testDb.installSchema();
        const auto conn = testDb.connect(QStringLiteral("TrainingDM"));
        MsgLangRes messages = BuiltInMessages::mainWindow();
        ScriptedPrompt prompt;
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        // The module works on the test connection and sends any question it asks to the
        // ScriptedPrompt, which is checked at the end to have shown nothing.
        TTrainingDataModule module(conn->database(), conn->dialect(), user, messages, prompt);
        TMainForm window(&module, user, messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        RecordPage* page = window.recordPage(QStringLiteral("InstructorPage"));
        QVERIFY(page);
        // The Descriptions dock is raised and the instructor page made current so the toolbar acts
        // on the page the user would see.
        window.dock(TMainForm::Panel::Descriptions)->raise();
        window.pages(TMainForm::Panel::Descriptions)->setCurrentWidget(page);
        // Insert puts InstructorTable into Insert state, which the test expects to survive the
        // failed Post.
        page->toolbar()->action(RecordToolbar::Insert)->trigger();
        auto* code = page->findChild<QLineEdit*>(QStringLiteral("InstructorCodeEdit"));
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("InstructorNameEdit"));
        QVERIFY(code && name);
        QTest::keyClicks(code, QStringLiteral("I7"));
        QTest::keyClicks(name, QStringLiteral("Typed while away"));

        // The outage starts only after the typing, so the editors were filled while the database
        // was up and only Post meets the loss.
        outage->begin(testDb);
        QString told;
        {
            // The handler runs when the message box appears: it keeps the text and accepts the box
            // so Post can return; the enclosing block ends the watcher before the checks.
            auto modal = whenModal<QMessageBox>([&told](QMessageBox* box) {
                told = box->text();
                box->accept();
            });
            page->toolbar()->action(RecordToolbar::Post)->trigger();
        }
        shots.take(&window, QStringLiteral("after-lost-post"));
        // Only the start is compared, so the message may add detail after the connection-loss
        // text.
        QVERIFY2(told.startsWith(ConnectionLoss::text()), qPrintable(told));
        // Still in Insert: the failed Post neither stored nor cancelled the new record.
        QCOMPARE(module.InstructorTable->state(), DataSet::State::Insert);
        QCOMPARE(code->text(), QStringLiteral("I7"));
        QCOMPARE(name->text(), QStringLiteral("Typed while away"));
        outage->end(testDb);

        // The same record is posted again with no new Insert, so the values must have stayed in
        // the dataset.
        page->toolbar()->action(RecordToolbar::Post)->trigger();
        QCOMPARE(module.InstructorTable->state(), DataSet::State::Browse);
        QCOMPARE(name->text(), QStringLiteral("Typed while away"));
        // A second connection under another name reads the row from the database, not through the
        // module's connection.
        const auto fresh = testDb.connect(QStringLiteral("skillory-test-check"));
        QCOMPARE(
            Sql::scalar(
                fresh->database(),
                QStringLiteral("SELECT InstructorName FROM dbo.TrainingInstructor WHERE InstructorCode = ?"),
                {QStringLiteral("I7")})
                .toString(),
            QStringLiteral("Typed while away"));
        // No question went through the ScriptedPrompt; the only dialog was the message box
        // answered above.
        QVERIFY(prompt.shown.isEmpty());
    }
};

// QTEST_MAIN supplies main, which creates the application and runs every private slot in order.
QTEST_MAIN(TestReconnectWindow)
#include "tst_reconnectwindow.moc"
