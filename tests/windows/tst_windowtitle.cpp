// The main window's caption as the desktop shows it, read back from a real X server: the
// program's name must not be added a second time.
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "TestUsers.h"
#include "domain/TTrainingDataModule.h"
#include "i18n/BuiltInMessages.h"
#include "windows/StartUpSequence.h"
#include "windows/TMainForm.h"

#include <QProcess>
#include <QtTest>

// A single case that reads the main window's caption from the X server rather than from Qt.
class TestWindowTitle : public QObject {
    Q_OBJECT
private slots:
    // Skipped on any platform but xcb, because xprop reads a property of an X window by its id.
    void captionStandsOnce() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (the test run starts one with xvfb-run)");
        // Named as the program names itself, so a caption that appended the application name would
        // show it twice.
        StartUpSequence::nameApplication();
        auto testDb = TestDatabase::withDemoData(QStringLiteral("title"));
        auto conn = testDb->connect(QStringLiteral("TrainingDM"));
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        ScriptedPrompt prompt;
        const SignedInUser user = userWith(QStringLiteral("Admin"), QStringLiteral("Insert/Delete"));
        TTrainingDataModule module(conn->database(), conn->dialect(), user, messages, prompt);
        TMainForm window(&module, user, messages);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // xprop prints _NET_WM_NAME for the window's id; the test waits at most 10 seconds for it.
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_NAME")});
        QVERIFY(xprop.waitForFinished(10000));
        // The exact line holds the name and version once; a doubled suffix would differ.
        QCOMPARE(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Zorvek Skillory 3.5\""));
    }
};

QTEST_MAIN(TestWindowTitle)
#include "tst_windowtitle.moc"
