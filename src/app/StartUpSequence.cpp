/*
 * Runs the program's start-up. The sign-in dialog comes first, then the database connection is
 * opened from the same settings file, and then the placeholder main window is shown and the event
 * loop runs. There are three early exits: if the dialog cannot set itself up, its own exit code is
 * returned; if the user leaves without signing in, the result is 0; if the connection fails, an
 * error box is shown and the result is 1.
 */
#include "StartUpSequence.h"

#include "PlaceholderMainWindow.h"
#include "ProgramFolder.h"
#include "TSplashForm.h"

#include <QApplication>
#include <QMessageBox>

int StartUpSequence::run() {
    QApplication::setApplicationName(QStringLiteral("Skillory"));
    QApplication::setApplicationDisplayName(QStringLiteral("Skillory"));
    const QString settingsPath = ProgramFolder::settingsFile();

    {
        TSplashForm splash(settingsPath);
        if (!splash.FormCreate())
            return splash.exitCode();
        if (splash.exec() != QDialog::Accepted)
            return 0; // left without signing in: nothing more reaches the database
        signedInUser_ = splash.signedInUser();
    }

    dataLayerConnection_ = std::make_unique<TrainingDatabase>(QStringLiteral("TrainingDM"), settingsPath);
    try {
        dataLayerConnection_->open();
    } catch (const ConnectionError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Skillory"), e.text());
        return 1;
    }

    const DataSourceSettings& source = dataLayerConnection_->dataSource();
    // An embedded SQLite database is described by its name alone; the other backends add the
    // server.
    const QString where = source.backend == Backend::Sqlite
                              ? QStringLiteral("Embedded database %1").arg(source.database)
                              : QStringLiteral("Database %1 on %2").arg(source.database, source.server);
    // The window lives on the stack of run(), so it stays alive until the event loop returns.
    PlaceholderMainWindow mainWindow(signedInUser_, where);
    mainWindow.show();
    return QApplication::exec();
}
