// The local pages: read from the program folder at run time, with a notice when missing.
#include "settings/ProgramFolder.h"
#include "widgets/LocalPageView.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Truncate makes a second write replace the page instead of extending it, which
// reloadFollowsTheFile relies on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestLocalPageView : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    // Each test points the program folder at the temporary folder. cleanup clears the path and
    // deletes the files written, so no page carries over into the next test.
    void init() { ProgramFolder::setPath(folder_.path()); }
    void cleanup() {
        ProgramFolder::setPath(QString());
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
            QFile::remove(folder_.filePath(name));
    }

    void pageInTheProgramFolderIsShown() {
        writeFile(folder_.filePath(QStringLiteral("tasks.html")),
                  "<html><body><h1>Our tasks</h1><p>Water the plants.</p>"
                  "<p><a href=\"https://example.org/\">out</a></p></body></html>");
        LocalPageView view(QStringLiteral("tasks.html"));
        QVERIFY(view.pageFound());
        // The view's object name is the file name without its extension, followed by PageView:
        // tasks.html gives tasksPageView.
        QCOMPARE(view.objectName(), QStringLiteral("tasksPageView"));
        QCOMPARE(view.source(), QUrl::fromLocalFile(folder_.filePath(QStringLiteral("tasks.html"))));
        QVERIFY(view.toPlainText().contains(QStringLiteral("Water the plants.")));
        QVERIFY(!view.toPlainText().contains(QStringLiteral("not found")));
        // The page's link leads to an outside site, so the view must be set to open external
        // links.
        QVERIFY(view.openExternalLinks());
    }

    void missingPageShowsANotice_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("calendar") << QStringLiteral("calendar.html");
        QTest::newRow("tasks") << QStringLiteral("tasks.html");
    }
    void missingPageShowsANotice() {
        QFETCH(QString, fileName);
        // A folder of the page's name exists but still counts as missing. It is removed at the end
        // because cleanup deletes only files.
        QDir(folder_.path()).mkdir(fileName); // a folder by that name is no page either
        LocalPageView view(fileName);
        QVERIFY(!view.pageFound());
        // The notice names the folder with native separators, so on Windows it shows backslashes.
        QCOMPARE(view.toPlainText(), QStringLiteral("The page %1 was not found in %2.")
                                         .arg(fileName, QDir::toNativeSeparators(folder_.path())));
        QDir(folder_.path()).rmdir(fileName);
    }

    // reloadPage reads the file again each time. New content replaces the old, a deleted file
    // brings back the notice, and a restored file clears it.
    void reloadFollowsTheFile() {
        const QString path = folder_.filePath(QStringLiteral("calendar.html"));
        writeFile(path, "<p>March</p>");
        LocalPageView view(QStringLiteral("calendar.html"));
        QVERIFY(view.toPlainText().contains(QStringLiteral("March")));

        writeFile(path, "<p>April</p>");
        view.reloadPage();
        QVERIFY(view.toPlainText().contains(QStringLiteral("April")));
        QVERIFY(!view.toPlainText().contains(QStringLiteral("March")));

        QFile::remove(path);
        view.reloadPage();
        QVERIFY(!view.pageFound());
        QVERIFY(view.toPlainText().startsWith(QStringLiteral("The page calendar.html was not found")));

        writeFile(path, "<p>May</p>");
        view.reloadPage();
        QVERIFY(view.pageFound());
        QVERIFY(view.toPlainText().contains(QStringLiteral("May")));
    }

    // The program places no page of its own beside itself: the panels are live unless an
    // administrator puts a page there.
    void buildPlacesNoPagesBesideTheProgram_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("tasks") << QStringLiteral("tasks.html");
        QTest::newRow("calendar") << QStringLiteral("calendar.html");
    }
    // Checks the real program folder named by the macro: it must be a folder and must hold no file
    // of the page's name.
    void buildPlacesNoPagesBesideTheProgram() {
        QFETCH(QString, fileName);
        const QString programDir = QStringLiteral(SKILLORY_PROGRAM_DIR_FOR_TESTS);
        QVERIFY(QFileInfo(programDir).isDir());
        QVERIFY(!QFileInfo::exists(programDir + QLatin1Char('/') + fileName));
    }
};

QTEST_MAIN(TestLocalPageView)
#include "tst_localpageview.moc"
