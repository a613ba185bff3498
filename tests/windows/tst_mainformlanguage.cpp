// The main window in another language: its texts, the message table the rights tests and the
// status update read, the grids' texts for the languages the program carries, and the dialogs
// shown afterwards.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "engine/ConnectionLoss.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/GridTexts.h"
#include "i18n/IniFile.h"
#include "i18n/LanguageSession.h"
#include "widgets/SecondaryWindowTranslator.h"
#include "windows/TAboutBox.h"
#include "windows/TMainForm.h"

#include <QDockWidget>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Each test function starts from a fresh demo database and empty program and user folders. open()
// then builds the data module, the language session and the main window, in that order.
class TestMainFormLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir scratch_;
    std::unique_ptr<TestDatabase> testDb;
    std::unique_ptr<TrainingDatabase> conn;
    // The one message table handed to the module, the window and setLanguageSession. The tests
    // read it afterwards to see what the language made of it, so init rebuilds it from the
    // built-in English texts each time.
    MsgLangRes messages;
    ScriptedPrompt prompt;
    std::unique_ptr<TTrainingDataModule> module;
    // cleanup resets the window before the session, because the window was given the raw pointer
    // session.get().
    std::unique_ptr<LanguageSession> session;
    std::unique_ptr<TMainForm> window;

    // The program folder receives the shipped language files. The user folder is where the tests
    // read the files written back. The English test expects the user folder never to be created.
    QString programFolder() const { return scratch_.filePath(QStringLiteral("program")); }
    QString userFolder() const { return scratch_.filePath(QStringLiteral("user")); }
    // Writes the bytes exactly as given. A failed QVERIFY here returns only from this helper, so
    // the calling test keeps running.
    void ship(const QString& fileName, const QByteArray& text) const {
        QVERIFY(QDir().mkpath(programFolder()));
        QFile file(QDir(programFolder()).filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Ships two files per language. The Constants file holds message keys under the window's
    // section. The Forms file holds captions keyed by object name plus a TAboutBox section for the
    // dialog test. Most keys are left out on purpose, so the tests can see which texts get written
    // back in English.
    void shipTranslations(const QString& language) const {
        ship(QStringLiteral("Training.Constants.") + language,
             "[TMainForm]\r\nStrPlanned=Geplant\r\nStrDelayed=Verz\xC3\xB6gert\r\n"
             "StrscxGridNoDataInfoText=<Keine Daten>\r\nStrConnectionLost=Verbindung verloren.\r\n");
        ship(QStringLiteral("Training.Forms.") + language,
             "[TMainForm]\r\nTrainingEventsDock_Caption=Schulungen\r\nTasksDock_Caption=Aufgaben\r\n"
             "[TAboutBox]\r\nVersionLabel_Caption=Fassung 3.5\r\n");
    }
    // Each event is scheduled three days before today at 8:00, so it has already passed its start
    // when the status update runs.
    void insertEvent(const char* no, const char* status) const {
        Sql::run(conn->database(),
                 QStringLiteral(
                     "INSERT INTO dbo.TrainingEvent (EventNo, Status, ScheduledStartDate) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(no), QString::fromUtf8(status),
                  QDateTime(QDate::currentDate().addDays(-3), QTime(8, 0))});
    }
    QString status(const char* no) const {
        return Sql::scalar(conn->database(),
                           QStringLiteral("SELECT Status FROM dbo.TrainingEvent WHERE EventNo = ?"),
                           {QString::fromLatin1(no)})
            .toString();
    }
    // The user has the Insert/Delete level. A window that never gets exposed only logs a warning,
    // and the checks still run.
    TMainForm& open(const QString& language) {
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        module =
            std::make_unique<TTrainingDataModule>(conn->database(), conn->dialect(), user, messages, prompt);
        session = std::make_unique<LanguageSession>(LanguageName(language),
                                                    LanguageFiles(programFolder(), userFolder()));
        window = std::make_unique<TMainForm>(module.get(), user, messages);
        window->setLanguageSession(session.get(), &messages);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("main window not exposed");
        return *window;
    }

private slots:
    // The scratch folder lives as long as the test object, so both subfolders are emptied here.
    // Otherwise files written by one test function would be read by the next. GridTexts is reset
    // because it is reached through static calls and keeps its texts between functions.
    void init() {
        QDir(programFolder()).removeRecursively();
        QDir(userFolder()).removeRecursively();
        testDb = TestDatabase::withDemoData(QStringLiteral("lang"));
        conn = testDb->connect(QStringLiteral("TrainingDM"));
        messages = BuiltInMessages::mainWindow();
        GridTexts::reset();
    }
    // ConnectionLoss is also static. Its text is cleared so a translated text set by one test does
    // not reach the next.
    void cleanup() {
        window.reset();
        session.reset();
        module.reset();
        conn.reset();
        testDb.reset();
        GridTexts::reset();
        ConnectionLoss::setText({});
    }

    // The window's texts and its message table take the language when the window shows; the
    // status update then works with the translated status texts.
    void theWindowAndItsMessagesSpeakTheLanguage() {
        shipTranslations(QStringLiteral("German"));
        // One event carries the German status text and one the English. The update is expected to
        // change only the German one (108 and 109), because it matches on the translated text.
        insertEvent("ZZ-GERMAN", "Geplant");
        insertEvent("ZZ-ENGLISH", "Planned");
        TMainForm& form = open(QStringLiteral("German"));
        QCOMPARE(form.dock(TMainForm::Panel::TrainingEvents)->windowTitle(), QStringLiteral("Schulungen"));
        QCOMPARE(messages.text(QStringLiteral("StrPlanned")), QStringLiteral("Geplant"));
        // A key the shipped file lacks keeps its built-in English text.
        QCOMPARE(messages.text(QStringLiteral("StrAccessdenied")), QStringLiteral("Access denied!"));
        QCOMPARE(status("ZZ-GERMAN"), QStringLiteral("Verzögert"));
        QCOMPARE(status("ZZ-ENGLISH"), QStringLiteral("Planned"));
        // The file says "<Keine Daten>". The grid texts, and the message table at 146, give it
        // without the angle brackets.
        QCOMPARE(GridTexts::text(QStringLiteral("StrscxGridNoDataInfoText")), QStringLiteral("Keine Daten"));
        // A lost connection is told in the language, whichever statement meets it.
        QCOMPARE(ConnectionLoss::text(), QStringLiteral("Verbindung verloren."));

        // Both files now hold every text of the window and every key of the table.
        const IniFile constants(QDir(userFolder()).filePath(QStringLiteral("Training.Constants.German")));
        // The message table's keys are written to the user's copy even though the shipped file had
        // only four of them.
        for (const QString& key : messages.keys())
            QVERIFY2(constants.hasKey(QStringLiteral("TMainForm"), key), qPrintable(key));
        // A key that was not shipped is written with its English text.
        QCOMPARE(constants.value(QStringLiteral("TMainForm"), QStringLiteral("StrEmployeeList")),
                 QStringLiteral("Employee List"));
        const IniFile forms(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.German")));
        QCOMPARE(forms.value(QStringLiteral("TMainForm"), QStringLiteral("CoursesDock_Caption")),
                 QStringLiteral("Courses"));
        // Only two captions were shipped for the window. More than 50 in the written file shows
        // every caption of the window was added.
        QVERIFY(forms.keys(QStringLiteral("TMainForm")).size() > 50);
        // The texts dialogs ask for are there before any dialog was shown, from the catalogue.
        QCOMPARE(constants.value(QStringLiteral("TExportWizard"), QStringLiteral("Comma")),
                 QStringLiteral("Comma"));
        QCOMPARE(constants.value(QStringLiteral("TImportWizard"), QStringLiteral("Double quote (\")")),
                 QStringLiteral("Double quote (\")"));
        // The Tasks tab keeps its count after the translated caption.
        QVERIFY(QRegularExpression(QStringLiteral("^Aufgaben \\(\\d+\\)$"))
                    .match(form.dock(TMainForm::Panel::Tasks)->windowTitle())
                    .hasMatch());
    }

    // A language the program carries no texts for translates what its files say, but the grids
    // keep their English texts.
    void gridsKeepEnglishUnderAnotherLanguage() {
        // The Forms file is shipped and then overwritten with an empty window section. No Tasks
        // caption is supplied, so the one written back must be the English caption.
        shipTranslations(QStringLiteral("Klingon"));
        ship(QStringLiteral("Training.Forms.Klingon"), "[TMainForm]\r\n");
        TMainForm& form = open(QStringLiteral("Klingon"));
        // The Tasks tab's caption is written without the count it shows.
        const IniFile forms(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.Klingon")));
        QCOMPARE(forms.value(QStringLiteral("TMainForm"), QStringLiteral("TasksDock_Caption")),
                 QStringLiteral("Tasks"));
        // The count is appended to the caption on screen, but the file at 143 holds the caption
        // without it.
        QVERIFY(form.dock(TMainForm::Panel::Tasks)->windowTitle().startsWith(QStringLiteral("Tasks (")));
        // Both lines read the same key. The message table takes the file's text, while the grids
        // keep English for a language they have no texts for.
        QCOMPARE(messages.text(QStringLiteral("StrscxGridNoDataInfoText")), QStringLiteral("Keine Daten"));
        QCOMPARE(GridTexts::text(QStringLiteral("StrscxGridNoDataInfoText")),
                 QStringLiteral("<No data to display>"));
    }

    // Dialogs shown after the main window take their texts from their own section of its file.
    void dialogsShownLaterFollowTheMainWindow() {
        shipTranslations(QStringLiteral("German"));
        TMainForm& form = open(QStringLiteral("German"));
        // The translator is installed application-wide before the dialog is built, so it sees the
        // dialog being shown. It is removed at 162, before it goes out of scope.
        SecondaryWindowTranslator translator(*session);
        qApp->installEventFilter(&translator);
        TAboutBox about(&form);
        about.show();
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(),
                 QStringLiteral("Fassung 3.5"));
        about.close();
        qApp->removeEventFilter(&translator);
        const IniFile forms(QDir(userFolder()).filePath(QStringLiteral("Training.Forms.German")));
        // A caption the shipped section lacks is written into the dialog's section with its
        // English text.
        QCOMPARE(forms.value(QStringLiteral("TAboutBox"), QStringLiteral("OKButton_Caption")),
                 QStringLiteral("OK"));
    }

    // German texts are shipped under the English name, yet the caption stays English and no user
    // folder appears. The status update still runs against the English texts and turns "Planned"
    // into "Delayed".
    void englishTouchesNoFile() {
        shipTranslations(QStringLiteral("English"));
        insertEvent("ZZ-ENGLISH", "Planned");
        TMainForm& form = open(QStringLiteral("English"));
        QCOMPARE(form.dock(TMainForm::Panel::TrainingEvents)->windowTitle(),
                 QStringLiteral("Training Events"));
        QCOMPARE(status("ZZ-ENGLISH"), QStringLiteral("Delayed"));
        QVERIFY(!QDir(userFolder()).exists());
    }
};

QTEST_MAIN(TestMainFormLanguage)
#include "tst_mainformlanguage.moc"
