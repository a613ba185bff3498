// What the program does at start, from the login window to a main window a person can use: the
// login window made (its connection, its tables), the user signed in, the data layer opened on
// a connection of its own, and TMainForm built, shown and painted with its first record. Taken
// on the large sample data next to the same steps on an empty database (only the tables and the
// user Admin); the two must cost about the same, as start-up reads what is shown.
//
//   build/bench/bench_startup [--large FILE | --postgres HOST:PORT]
//
// Without --large, bench/data/large.db is used; with --postgres, the server's database
// skillory_large. Both need the user Admin to sign in: it is added (password "bench") to a
// sample database that has no user yet.
#include "BenchFigure.h"
#include "BenchTarget.h"
#include "SilentPrompt.h"
#include "domain/FirstAdministrator.h"
#include "domain/TTrainingDataModule.h"
#include "engine/SchemaInstaller.h"
#include "i18n/BuiltInMessages.h"
#include "settings/TrainingDatabase.h"
#include "windows/TMainForm.h"
#include "windows/TSplashForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWindow>

namespace {

const QString password = QStringLiteral("bench");

// The settings file the program would find, naming the target as its data source.
QString writeSettings(const BenchTarget& target, const QString& folder) {
    const QString path = folder + QStringLiteral("/localsettings.dat");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QStringList server = target.hostPort.split(QLatin1Char(':'));
    file.write((target.postgres()
                    ? QStringLiteral("[SQLServer]\nloginName=postgres\n[DocumentSQL]\n"
                                     "Driver=postgresql\nServer=%1\nPort=%2\nDatabase=%3\n")
                          .arg(server.value(0), server.value(1), target.pgDatabase)
                    : QStringLiteral("[DocumentSQL]\nDriver=sqlite\nDatabase=%1\n").arg(target.sqliteFile))
                   .toUtf8());
    return path;
}

// The user Admin, when the database has no user yet.
void addAdministrator(const BenchTarget& target) {
    {
        const QSqlDatabase db = target.open(QStringLiteral("bench-admin"));
        if (!FirstAdministrator::usersExist(db, target.dialect()))
            FirstAdministrator::create(db, target.dialect(), password, BuiltInMessages::mainWindow());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
}

// A new database holding the tables only.
void makeEmpty(const BenchTarget& target) {
    if (target.postgres()) {
        dropBenchPostgresDatabase(target.hostPort, target.pgDatabase);
        createBenchPostgresDatabase(target.hostPort, target.pgDatabase);
    }
    {
        QSqlDatabase db = target.open(QStringLiteral("bench-empty"));
        SchemaInstaller::install(db, target.dialect());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-empty"));
}

void waitUntilPainted(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

struct Start {
    double signInMs = 0;     // login window made and shown until the user is signed in
    double mainWindowMs = 0; // from there until the main window is painted with its first record
};

// The program's start-up steps on the settings file, as StartUpSequence takes them.
Start startOnce(const QString& settingsPath) {
    Start start;
    QElapsedTimer timer;
    timer.start();
    SignedInUser user;
    {
        TSplashForm login(settingsPath);
        if (!login.FormCreate())
            qFatal("the login window could not be made");
        login.show();
        waitUntilPainted(login);
        login.userNameBox()->setCurrentText(FirstAdministrator::userName());
        login.passwordBox()->setText(password);
        login.okButton()->click();
        if (login.result() != QDialog::Accepted)
            qFatal("Admin could not sign in");
        user = login.signedInUser();
    }
    start.signInMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    {
        const MsgLangRes messages = BuiltInMessages::mainWindow();
        SilentPrompt prompt;
        TrainingDatabase connection(QStringLiteral("TrainingDM"), settingsPath);
        connection.open();
        TTrainingDataModule module(connection.database(), connection.dialect(), user, messages, prompt);
        module.setReadingConnections(TrainingDatabase::factory(settingsPath));
        TMainForm window(&module, user, messages);
        window.show();
        waitUntilPainted(window);
        start.mainWindowMs = timer.nsecsElapsed() / 1e6;
    }
    return start;
}

Start bestStart(const QString& settingsPath) {
    Start best{1e12, 1e12};
    for (int run = 0; run < BenchRuns; ++run) {
        const Start one = startOnce(settingsPath);
        best.signInMs = std::min(best.signInMs, one.signInMs);
        best.mainWindowMs = std::min(best.mainWindowMs, one.mainWindowMs);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::optional<BenchTarget> chosen = benchTargetArgument(app);
    if (!chosen)
        return 1;
    const BenchTarget& large = *chosen;
    QTemporaryDir work;
    const BenchTarget empty =
        large.with(work.filePath(QStringLiteral("empty.db")), QStringLiteral("skillory_startup_empty"));
    makeEmpty(empty);
    addAdministrator(empty);
    addAdministrator(large);
    QDir(work.path()).mkdir(QStringLiteral("large"));
    QDir(work.path()).mkdir(QStringLiteral("empty"));
    const QString largeSettings = writeSettings(large, work.filePath(QStringLiteral("large")));
    const QString emptySettings = writeSettings(empty, work.filePath(QStringLiteral("empty")));

    startOnce(emptySettings); // the program's own files and fonts read once, as any start finds them
    const Start onEmpty = bestStart(emptySettings);
    const Start onLarge = bestStart(largeSettings);
    const QString reference = QStringLiteral("empty database");
    reportFigure(QStringLiteral("start-up"), QStringLiteral("sign in to a painted main window"),
                 large.backendName(), onLarge.signInMs + onLarge.mainWindowMs,
                 onEmpty.signInMs + onEmpty.mainWindowMs, reference);
    reportFigure(QStringLiteral("start-up"), QStringLiteral("login window until signed in"),
                 large.backendName(), onLarge.signInMs, onEmpty.signInMs, reference,
                 QStringLiteral("the password's hash checked"));
    reportFigure(QStringLiteral("start-up"), QStringLiteral("data layer and main window painted"),
                 large.backendName(), onLarge.mainWindowMs, onEmpty.mainWindowMs, reference);
    return 0;
}
