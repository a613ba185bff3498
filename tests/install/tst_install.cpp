// The program as `cmake --install` lays it out: installed into a scratch root (DESTDIR), it finds its
// report layouts and pages beside itself through the links in its program folder, keeps its database
// in the user's folders, starts on a fresh embedded database, and the desktop's own tools accept the
// menu entry, the software-centre description and the file type of prepared reports.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString appId = QStringLiteral("org.skillory.Skillory");

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
        const QByteArray& input = {}, int timeoutMs = 30000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    const bool started = process.waitForStarted(10000);
    process.write(input);
    process.closeWriteChannel();
    result.finished = started && process.waitForFinished(timeoutMs);
    if (!result.finished)
        process.kill();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString describe(const Run& r) {
    return QStringLiteral("exit %1\n%2\n%3").arg(r.exitCode).arg(r.out, r.err);
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QTemporaryDir home_;

    QString installed(const QString& path) const { return root_.filePath(path); }
    QString programFolder() const { return installed(QStringLiteral("usr/lib/skillory")); }

    // A user with nothing yet: empty home and XDG folders, the program's display offscreen.
    QProcessEnvironment freshUser() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("SKILLORY_PROGRAM_DIR"));
        return environment;
    }
    QString userDatabase() const { return home_.filePath(QStringLiteral("data/Skillory/training.db")); }

    static QString tool(const QString& name) {
        const QString path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            qWarning("%s is missing: scripts/install-deps --tests installs it", qPrintable(name));
        return path;
    }

private slots:
    void initTestCase() {
        QVERIFY(root_.isValid() && home_.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), root_.path());
        const Run install = run(QStringLiteral(CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(SKILLORY_BUILD_DIR),
                                 QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                environment, {}, 50000);
        QVERIFY2(install.finished && install.exitCode == 0, qPrintable(describe(install)));
    }

    void installsWhereTheDesktopLooks_data() {
        QTest::addColumn<QString>("path");
        for (const char* name : {"skillory", "skillory-report", "skillory-create-db", "skillory-sample-data",
                                 "skillory-protect-password"})
            QTest::newRow(name) << QStringLiteral("usr/bin/%1").arg(QLatin1String(name));
        QTest::newRow("help book") << QStringLiteral("usr/share/doc/skillory/training-help.html");
        QTest::newRow("copyright") << QStringLiteral("usr/share/doc/skillory/copyright");
        QTest::newRow("menu entry") << QStringLiteral("usr/share/applications/%1.desktop").arg(appId);
        QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId);
        QTest::newRow("file type") << QStringLiteral("usr/share/mime/packages/%1.xml").arg(appId);
        QTest::newRow("scalable icon")
            << QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(appId);
    }
    void installsWhereTheDesktopLooks() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(installed(path)).isFile(), qPrintable(path));
    }

    // The program folder is where the executable really lies (bin/ only links to it); what the
    // program reads beside itself (report layouts, the shipped languages' files) is found there, and every
    // link stays inside the installed tree.
    void programFolderHoldsWhatTheProgramReads_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Reports/Employee.English.fr3", "Reports/TrainingCourse.English.fr3",
              "Reports/TrainingEvent.English.fr3", "Reports/TrainingQuiz.English.fr3",
              "Reports/TrainingRequest.English.fr3", "Reports/Employee.German.fr3",
              "Reports/TrainingQuiz.Russian.fr3", "Training.Forms.Turkish", "Training.Constants.Spanish",
              "Training.Forms.French", "Training.Constants.Italian"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void programFolderHoldsWhatTheProgramReads() {
        QFETCH(QString, name);
        const QString executableFolder =
            QFileInfo(QFileInfo(installed(QStringLiteral("usr/bin/skillory"))).canonicalFilePath()).path();
        QCOMPARE(executableFolder, QFileInfo(programFolder()).canonicalFilePath());
        const QFileInfo file(QDir(executableFolder).filePath(name));
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QVERIFY2(file.canonicalFilePath().startsWith(QFileInfo(root_.path()).canonicalFilePath() + u'/'),
                 qPrintable(file.canonicalFilePath()));
    }

    void iconsHaveTheSizeTheirFolderSays_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void iconsHaveTheSizeTheirFolderSays() {
        QFETCH(int, size);
        const QImage icon(
            installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(size, size));
    }

    // Started through bin/, the set-up tool makes a fresh embedded database in the user's data folder,
    // not beside the program, and the report tool prints from it with the English layout it finds in
    // the program folder (a missing one would print an empty report).
    void installedToolsFindTemplatesAndKeepDataWithTheUser() {
        const Run create =
            run(installed(QStringLiteral("usr/bin/skillory-create-db")), {}, freshUser(), "Adm1n\n");
        QVERIFY2(create.exitCode == 0, qPrintable(describe(create)));
        QVERIFY(QFileInfo(userDatabase()).isFile());
        const Run report = run(installed(QStringLiteral("usr/bin/skillory-report")),
                               {QStringLiteral("--report"), QStringLiteral("employee"),
                                QStringLiteral("--key"), QStringLiteral("NOBODY"), QStringLiteral("--dump")},
                               freshUser());
        QVERIFY2(report.exitCode == 0, qPrintable(describe(report)));
        QVERIFY2(report.out.contains(QStringLiteral("DETAILED TRAINING HISTORY")),
                 qPrintable(report.out.left(2000)));
        QVERIFY(QFileInfo(userDatabase()).isFile());
        const QStringList besideTheProgram =
            QDir(programFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        QVERIFY2(!besideTheProgram.contains(QStringLiteral("training.db")),
                 qPrintable(besideTheProgram.join(u' ')));
    }

    void installedTemplatesLintClean() {
        const QDir reports(QDir(programFolder()).filePath(QStringLiteral("Reports")));
        const QStringList templates = reports.entryList({QStringLiteral("*.fr3")}, QDir::Files);
        QCOMPARE(templates.size(), 5);
        for (const QString& name : templates) {
            const Run lint = run(installed(QStringLiteral("usr/bin/skillory-report")),
                                 {QStringLiteral("--lint"), reports.filePath(name)}, freshUser());
            QVERIFY2(lint.exitCode == 0, qPrintable(name + QLatin1Char('\n') + describe(lint)));
        }
    }

    // The program itself, started from bin/ on a fresh embedded database: it creates the database
    // in the user's folder and waits at its first window (asking for the administrator's password)
    // instead of ending on a missing library, plugin or file.
    void installedProgramStartsOnAFreshDatabase() {
        QDir(home_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(home_.path()));
        QProcess program;
        program.setProcessEnvironment(freshUser());
        program.start(installed(QStringLiteral("usr/bin/skillory")), {});
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(userDatabase()).isFile() || program.state() == QProcess::NotRunning, 20000);
        QTest::qWait(1500);
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished(5000);
        QVERIFY2(running, qPrintable(QString::fromUtf8(program.readAllStandardError())));
        QVERIFY(QFileInfo(userDatabase()).isFile());
    }

    void desktopToolsAcceptTheDesktopFiles_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate")
            << QStringLiteral("desktop-file-validate")
            << QStringList{installed(QStringLiteral("usr/share/applications/%1.desktop").arg(appId))};
        QTest::newRow("appstreamcli validate")
            << QStringLiteral("appstreamcli")
            << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                           installed(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId))};
    }
    void desktopToolsAcceptTheDesktopFiles() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString program = TestInstall::tool(tool);
        QVERIFY(!program.isEmpty());
        const Run check = run(program, arguments, QProcessEnvironment::systemEnvironment());
        QVERIFY2(check.exitCode == 0, qPrintable(describe(check)));
        QVERIFY2(!check.out.contains(QStringLiteral("error"), Qt::CaseInsensitive) &&
                     !check.err.contains(QStringLiteral("error"), Qt::CaseInsensitive),
                 qPrintable(describe(check)));
    }

    // The desktop's MIME database, built from the installed file, knows prepared reports by
    // their suffix and gives them to the program.
    void preparedReportsBelongToTheProgram() {
        const QString update = tool(QStringLiteral("update-mime-database"));
        QVERIFY(!update.isEmpty());
        const QString mimeFolder = installed(QStringLiteral("usr/share/mime"));
        const Run build = run(update, {mimeFolder}, QProcessEnvironment::systemEnvironment());
        QVERIFY2(build.exitCode == 0, qPrintable(describe(build)));
        QFile globs(QDir(mimeFolder).filePath(QStringLiteral("globs2")));
        QVERIFY(globs.open(QIODevice::ReadOnly));
        QVERIFY(globs.readAll().contains(":application/x-skillory-report:*.skr"));

        QFile entry(installed(QStringLiteral("usr/share/applications/%1.desktop").arg(appId)));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QVERIFY(entry.readAll().contains("\nMimeType=application/x-skillory-report;"));
    }
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
