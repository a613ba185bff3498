// The start of the program as a person sees it: the first start on a new embedded
// database, the repair dialog, and the login window.
#include "FailureScreenshots.h"
#include "Modal.h"
#include "TestDatabase.h"
#include "domain/FirstAdministrator.h"
#include "domain/PasswordHasher.h"
#include "domain/ScreenKeys.h"
#include "engine/SchemaInstaller.h"
#include "engine/Sql.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/IniFile.h"
#include "settings/ProgramFolder.h"
#include "widgets/DesktopAlert.h"
#include "windows/TCheckDBConnection.h"
#include "windows/TFirstAdminDialog.h"
#include "windows/TSplashForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

// Returns a handler that clicks the given button on the next modal QMessageBox. Callers store the
// handler in a variable declared outside their dialog callback, so it still exists when the
// sample-data question opens after that callback has returned.
[[nodiscard]] std::unique_ptr<ModalHandler> answerSampleDataQuestion(QMessageBox::StandardButton answer) {
    return whenModal<QMessageBox>([answer](QMessageBox* box) { box->button(answer)->click(); });
}

// Reads the whole file. A file that is missing or cannot be opened gives an empty array, so a
// comparison with expected bytes fails as a mismatch rather than stopping the test.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each private slot is one Qt Test case. cleanup runs after every case, so adminDb and login never
// carry over from one case to the next.
class TestStartUp : public QObject {
    Q_OBJECT

    // A database with the tables and one user "Admin" whose password is "pw".
    // A database with the tables and one user "Admin" whose password is "pw", and the login
    // window on it, created (and shown unless told otherwise).
    std::unique_ptr<TestDatabase> adminDb;
    // Opened on adminDb's settings file, so cleanup resets it before adminDb.
    std::unique_ptr<TSplashForm> login;

    // Builds a fresh database with the schema and an administrator whose password is "pw", then
    // creates the login window on its settings file. It returns false if FormCreate fails. With
    // show false it returns true without showing or waiting, so a test can check the geometry
    // first.
    bool openLoginWindow(bool show = true) {
        adminDb = std::make_unique<TestDatabase>();
        adminDb->installSchema();
        {
            // The setup connection lives only inside this block, so it is gone before the login
            // window opens the same database.
            auto conn = adminDb->connect(QStringLiteral("setup"));
            FirstAdministrator::create(conn->database(), conn->dialect(), QStringLiteral("pw"),
                                       BuiltInMessages::mainWindow());
        }
        login = std::make_unique<TSplashForm>(adminDb->settingsPath());
        if (!login->FormCreate())
            return false;
        if (show)
            login->show();
        return !show || QTest::qWaitForWindowExposed(login.get());
    }

private slots:
    // Called once before any case runs, so every password hashed or checked in these tests uses
    // the cheapest limits.
    void initTestCase() { PasswordHasher::useCheapestLimitsForTests(); }
    // Destroys objects in the reverse order of creation: the window first, then the database it
    // was opened on.
    void cleanup() {
        login.reset();
        adminDb.reset();
    }

    // On a missing embedded file, FormCreate runs the whole first start synchronously: it creates
    // the file, asks for the administrator's password, then asks about sample data. The new
    // administrator must then be able to sign in with every screen right.
    void firstStartCreatesDatabaseAndAdministrator() {
        FailureScreenshots shots;
        TestDatabase testDb;
        // Precondition: no file yet, so FormCreate takes the first-start path.
        QVERIFY(!QFileInfo::exists(testDb.sqliteFile()));

        bool okWasDisabledWhileDifferent = false;
        std::unique_ptr<ModalHandler> sampleAnswer;
        // The passwords first differ in their last character ("N3w'pass" against "N3w'pas"). The
        // handler records whether OK was disabled and a hint was shown at that point. It then
        // types the missing "s" so both match, clicks OK, and arms the answer No for the
        // sample-data question that follows.
        const auto modal2 = whenModal<TFirstAdminDialog>([&](TFirstAdminDialog* dialog) {
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTest::keyClicks(dialog->passwordBox(), QStringLiteral("N3w'pass"));
            QTest::keyClicks(dialog->repeatBox(), QStringLiteral("N3w'pas"));
            okWasDisabledWhileDifferent = !ok->isEnabled() && !dialog->hintLabel()->text().isEmpty();
            shots.take(dialog, QStringLiteral("first-administrator"));
            QTest::keyClicks(dialog->repeatBox(), QStringLiteral("s"));
            ok->click();
            sampleAnswer = answerSampleDataQuestion(QMessageBox::No);
        });
        TSplashForm splash(testDb.settingsPath());
        QVERIFY(splash.FormCreate());
        // The flag can only be set inside the handler, so this also proves the first-administrator
        // dialog appeared.
        QVERIFY(okWasDisabledWhileDifferent);
        QVERIFY(QFileInfo::exists(testDb.sqliteFile()));

        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // The only user sits at index 0 and is preselected, with focus already in the password box
        // so the user can type at once.
        QCOMPARE(splash.userNameBox()->findText(QStringLiteral("Admin")), 0);
        QCOMPARE(splash.userNameBox()->currentText(), QStringLiteral("Admin"));
        QVERIFY(splash.passwordBox()->hasFocus());
        QTest::keyClicks(splash.passwordBox(), QStringLiteral("N3w'pass"));
        QTest::keyClick(splash.passwordBox(), Qt::Key_Return);
        QCOMPARE(splash.result(), int(QDialog::Accepted));
        QCOMPARE(splash.signedInUser().UserName, QStringLiteral("Admin"));
        // The first administrator holds "Insert/Delete" on each screen key the program knows.
        for (const QString& key : ScreenKeys::all())
            QCOMPARE(splash.signedInUser().right(key), QStringLiteral("Insert/Delete"));
    }

    // Answering Yes fills sample employees, yet the users table still holds exactly the one
    // administrator.
    void firstStartCanFillSampleData() {
        TestDatabase testDb;
        std::unique_ptr<ModalHandler> sampleAnswer;
        const auto modal3 = whenModal<TFirstAdminDialog>([&](TFirstAdminDialog* dialog) {
            // setText and accept go straight past the typing checks covered by the previous case.
            dialog->passwordBox()->setText(QStringLiteral("pw"));
            dialog->repeatBox()->setText(QStringLiteral("pw"));
            dialog->accept();
            sampleAnswer = answerSampleDataQuestion(QMessageBox::Yes);
        });
        TSplashForm splash(testDb.settingsPath());
        QVERIFY(splash.FormCreate());
        auto conn = testDb.connect(QStringLiteral("check"));
        QVERIFY(Sql::scalar(conn->database(), QStringLiteral("SELECT count(*) FROM dbo.Employee")).toInt() >
                0);
        QCOMPARE(Sql::scalar(conn->database(), QStringLiteral("SELECT count(*) FROM dbo.User")).toInt(), 1);
    }

    // A zero-byte file counts as an empty database. Rejecting the administrator dialog makes
    // FormCreate fail, yet every catalogue table exists afterwards. So the tables are installed
    // before the password is asked for.
    void emptyEmbeddedFileGetsTheTables() {
        TestDatabase testDb;
        QDir().mkpath(QFileInfo(testDb.sqliteFile()).absolutePath());
        // The temporary QFile is destroyed at the end of this statement, leaving an empty file on
        // disk.
        QFile(testDb.sqliteFile()).open(QIODevice::WriteOnly); // zero bytes: a valid, empty database
        bool asked = false;
        const auto modal4 = whenModal<TFirstAdminDialog>([&](TFirstAdminDialog* dialog) {
            asked = true;
            dialog->reject();
        });
        TSplashForm splash(testDb.settingsPath());
        QVERIFY(!splash.FormCreate());
        QVERIFY(asked);
        auto conn = testDb.connect(QStringLiteral("check"));
        QCOMPARE(SchemaInstaller::existingTables(conn->database(), conn->dialect()).size(),
                 qsizetype(TableCatalogue::tables().size()));
    }

    // Rejecting leaves no administrator behind. A second form on the same settings therefore asks
    // again, and exit code 0 marks a cancelled first start as not an error.
    void cancelledFirstStartAsksAgainNextTime() {
        TestDatabase testDb;
        const auto modal5 = whenModal<TFirstAdminDialog>([](TFirstAdminDialog* dialog) { dialog->reject(); });
        {
            TSplashForm splash(testDb.settingsPath());
            QVERIFY(!splash.FormCreate());
            QCOMPARE(splash.exitCode(), 0);
        }
        bool askedAgain = false;
        const auto modal6 = whenModal<TFirstAdminDialog>([&](TFirstAdminDialog* dialog) {
            askedAgain = true;
            dialog->reject();
        });
        TSplashForm again(testDb.settingsPath());
        QVERIFY(!again.FormCreate());
        QVERIFY(askedAgain);
    }

    // A file that is not a database leads to the repair dialog. Closing it makes FormCreate fail
    // with exit code 1, and the file keeps every byte it had.
    void unusableDatabaseShowsAdviceAndEndsWithOne() {
        FailureScreenshots shots;
        TestDatabase testDb;
        QDir().mkpath(QFileInfo(testDb.sqliteFile()).absolutePath());
        // 100 copies of a 25-byte line: 2500 bytes that are not a database.
        const QByteArray notes = QByteArray("my notes, not a database\n").repeated(100);
        {
            QFile file(testDb.sqliteFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(notes);
        }
        QString advice, title;
        bool closeHadFocus = false;
        // The dialog is gone once FormCreate returns, so its title, text and focus are captured
        // inside the handler.
        const auto modal7 = whenModal<TCheckDBConnection>([&](TCheckDBConnection* dialog) {
            title = dialog->windowTitle();
            advice = dialog->adviceBox()->toPlainText();
            closeHadFocus =
                dialog->focusWidget() == dialog->closeButton(); // the focus while the dialog is active
            shots.take(dialog, QStringLiteral("repair-dialog"));
            dialog->closeButton()->click();
        });
        TSplashForm splash(testDb.settingsPath());
        QVERIFY(!splash.FormCreate());
        QCOMPARE(splash.exitCode(), 1);
        QCOMPARE(title, QStringLiteral("Database Connection Error"));
        QVERIFY(advice.startsWith(TCheckDBConnection::adviceText()));
        QVERIFY(advice.contains(QStringLiteral("to \"Run as administrator\".")));
        QVERIFY(advice.contains(testDb.sqliteFile())); // the details say which file
        QVERIFY(closeHadFocus);
        // Byte-for-byte equality shows that the failed open wrote nothing into the user's file.
        QCOMPARE(fileBytes(testDb.sqliteFile()), notes);
    }

    // A wrong password shows the desktop alert and keeps the window, the typed password and the
    // chosen name. A second failure reuses the same alert window, and the exact stored name with
    // "pw" then signs in.
    void failedLoginShowsOneReusedAlert() {
        QVERIFY(openLoginWindow());
        TSplashForm& splash = *login;

        QTest::keyClicks(splash.passwordBox(), QStringLiteral("wrong"));
        splash.okButton()->click();
        DesktopAlert* alert = splash.desktopAlert();
        QVERIFY(alert->isShowing());
        QWidget* first = alert->window();
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("titleLabel"))->text(),
                 QStringLiteral("Login Error"));
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("messageLabel"))->text(),
                 QStringLiteral("User name or password is not valid !"));
        QVERIFY(splash.isVisible());
        QCOMPARE(splash.passwordBox()->text(), QStringLiteral("wrong"));
        QCOMPARE(splash.userNameBox()->currentText(), QStringLiteral("Admin"));

        // "admin" with the right password still fails, so the name match tells upper from lower
        // case.
        splash.userNameBox()->setEditText(QStringLiteral("admin")); // stored as "Admin"
        splash.passwordBox()->setText(QStringLiteral("pw"));
        splash.okButton()->click();
        // The same top-level window means the alert was reused, not stacked.
        QCOMPARE(alert->window(), first);
        QVERIFY(splash.isVisible());

        splash.userNameBox()->setEditText(QStringLiteral("Admin"));
        splash.okButton()->click();
        QCOMPARE(splash.result(), int(QDialog::Accepted));
    }

    // Return and Escape typed in the user-name box neither sign in nor close the window. Escape in
    // the password box rejects the dialog without a signed-in user.
    void enterAndEscapeActOnlyInThePasswordBox() {
        QVERIFY(openLoginWindow());
        TSplashForm& splash = *login;
        splash.passwordBox()->setText(QStringLiteral("pw"));

        splash.userNameBox()->setFocus();
        QTest::keyClick(splash.userNameBox(), Qt::Key_Return);
        QTest::keyClick(splash.userNameBox(), Qt::Key_Escape);
        QVERIFY(splash.isVisible());
        QVERIFY(!splash.desktopAlert()->isShowing());
        // An editable combo box would normally add its text as an item on Return; a count of 1
        // shows that it did not.
        QCOMPARE(splash.userNameBox()->count(), 1); // Enter added nothing to the list

        splash.passwordBox()->setFocus();
        QTest::keyClick(splash.passwordBox(), Qt::Key_Escape);
        QVERIFY(!splash.isVisible());
        QCOMPARE(splash.result(), int(QDialog::Rejected));
        QVERIFY(splash.signedInUser().isEmpty());
    }

    // Cancel rejects the dialog even when a valid password has been typed.
    void cancelButtonLeavesWithoutSigningIn() {
        QVERIFY(openLoginWindow());
        TSplashForm& splash = *login;
        splash.passwordBox()->setText(QStringLiteral("pw"));
        splash.cancelButton()->click();
        QCOMPARE(splash.result(), int(QDialog::Rejected));
        QVERIFY(splash.signedInUser().isEmpty());
    }

    // Under another language the login window shows its texts, and compares the screen names
    // stored with the rights in that language: rows written in it count, rows in English do not.
    void theLoginWindowSpeaksTheLanguage() {
        // Test mode points the writable locations at a test folder, which is emptied here and at
        // the end so earlier runs leave no language files behind.
        QStandardPaths::setTestModeEnabled(true);
        const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(userFolder).removeRecursively();
        QTemporaryDir programFolder;
        // Writes one file into the temporary program folder. A failing QVERIFY inside the lambda
        // returns only from the lambda.
        const auto ship = [&](const char* name, const QByteArray& text) {
            QFile file(programFolder.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        // The constants file translates StrAuthCourses and holds a marked "<Quiz>"; the forms file
        // translates only the password label.
        ship("Training.Constants.German", "[TSplashForm]\r\nStrAuthCourses=Kurse\r\nStrAuthQuiz=<Quiz>\r\n");
        ship("Training.Forms.German", "[TSplashForm]\r\nPasswordLabel_Caption=Kennwort\r\n");
        // The real program folder is saved so it can be restored once the window is up.
        const QString shippedFolder = ProgramFolder::path();
        ProgramFolder::setPath(programFolder.path());

        adminDb = std::make_unique<TestDatabase>();
        adminDb->installSchema();
        {
            // Only StrAuthCourses gets the German text, so the administrator's rights row for that
            // screen is stored under the German name.
            MsgLangRes german = BuiltInMessages::mainWindow();
            german.setText(QStringLiteral("StrAuthCourses"), QStringLiteral("Kurse"));
            auto conn = adminDb->connect(QStringLiteral("setup"));
            FirstAdministrator::create(conn->database(), conn->dialect(), QStringLiteral("pw"), german);
        }
        // The settings select German, which FormCreate reads along with the language files.
        adminDb->writeSettings(QStringLiteral("[ProgramSettings]\r\nLanguage=German\r\n"));
        login = std::make_unique<TSplashForm>(adminDb->settingsPath());
        QVERIFY(login->FormCreate());
        login->show();
        QVERIFY(QTest::qWaitForWindowExposed(login.get()));
        // Restored before the checks; they pass only because FormCreate already read the German
        // files.
        ProgramFolder::setPath(shippedFolder);

        QCOMPARE(login->findChild<QLabel*>(QStringLiteral("PasswordLabel"))->text(),
                 QStringLiteral("Kennwort"));
        login->passwordBox()->setText(QStringLiteral("pw"));
        login->okButton()->click();
        QCOMPARE(login->result(), int(QDialog::Accepted));
        const SignedInUser user = login->signedInUser();
        QCOMPARE(user.right(QStringLiteral("StrAuthCourses")), QStringLiteral("Insert/Delete"));
        QCOMPARE(user.right(QStringLiteral("StrAuthEmployee")), QStringLiteral("Insert/Delete"));
        QCOMPARE(user.right(QStringLiteral("StrAuthQuiz")), QStringLiteral("Insert/Delete"));

        // The texts still to translate are written marked, the translated ones stay as they were.
        const IniFile forms(QDir(userFolder).filePath(QStringLiteral("Training.Forms.German")));
        // A text missing from the German forms file is written to the user's copy in angle
        // brackets, next to the translated one.
        QCOMPARE(forms.value(QStringLiteral("TSplashForm"), QStringLiteral("UserNameLabel_Caption")),
                 QStringLiteral("<User name>"));
        QCOMPARE(forms.value(QStringLiteral("TSplashForm"), QStringLiteral("PasswordLabel_Caption")),
                 QStringLiteral("Kennwort"));
        QVERIFY(!forms.hasKey(QStringLiteral("TSplashForm"), QStringLiteral("ProductLabel_Caption")));
        const IniFile constants(QDir(userFolder).filePath(QStringLiteral("Training.Constants.German")));
        QCOMPARE(constants.value(QStringLiteral("TSplashForm"), QStringLiteral("StrTitle")),
                 QStringLiteral("Login Error"));
        // Removes the user files this case wrote, so no other case sees German texts.
        QDir(userFolder).removeRecursively();
    }

    // Geometry, flags and focus order are checked before the window is shown, then it is shown for
    // the screenshot.
    void loginWindowLayout() {
        FailureScreenshots shots;
        QVERIFY(openLoginWindow(false));
        TSplashForm& splash = *login;
        // Fixed pixel sizes and positions; changing the form's layout must change these numbers.
        QCOMPARE(splash.size(), QSize(344, 344));
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash.passwordBox()->geometry(), QRect(206, 268, 130, 18));
        QCOMPARE(splash.userNameBox()->pos(), QPoint(206, 231));
        QCOMPARE(splash.okButton()->geometry(), QRect(223, 292, 41, 33));
        QCOMPARE(splash.cancelButton()->geometry(), QRect(266, 292, 41, 33));
        QCOMPARE(splash.passwordBox()->echoMode(), QLineEdit::Password);
        // Tab from the password box goes to the user-name box.
        QCOMPARE(splash.passwordBox()->nextInFocusChain(), static_cast<QWidget*>(splash.userNameBox()));
        // The cursor over the whole window is a pointing hand.
        QCOMPARE(splash.cursor().shape(), Qt::PointingHandCursor);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        shots.take(&splash, QStringLiteral("login-window"));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
