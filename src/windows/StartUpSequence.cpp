#include "windows/StartUpSequence.h"

#include "engine/DatabaseError.h"
#include "i18n/BuiltInMessages.h"
#include "i18n/LanguageSession.h"
#include "settings/ProgramFolder.h"
#include "widgets/SecondaryWindowTranslator.h"
#include "windows/TMainForm.h"
#include "windows/TSplashForm.h"

#include <QApplication>
#include <QMessageBox>

void StartUpSequence::nameApplication() {
    QApplication::setApplicationName(QStringLiteral("Skillory"));
}

int StartUpSequence::run() {
    nameApplication();
    const QString settingsPath = ProgramFolder::settingsFile();

    {
        TSplashForm splash(settingsPath);
        if (!splash.FormCreate())
            return splash.exitCode();
        if (splash.exec() != QDialog::Accepted)
            return 0; // left without signing in: nothing more reaches the database
        signedInUser_ = splash.signedInUser();
    }

    if (!createDataLayer(settingsPath))
        return 1;

    std::unique_ptr<TMainForm> mainWindow;
    try {
        mainWindow = std::make_unique<TMainForm>(dataModule_.get(), signedInUser_, messages_);
    } catch (const DatabaseError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Skillory"), e.text());
        return 1;
    }
    languageSession_ = std::make_unique<LanguageSession>(
        LanguageName(dataLayerConnection_->settingsTable().current().Language),
        LanguageFiles(ProgramFolder::path()));
    mainWindow->setLanguageSession(languageSession_.get(), &messages_);
    // The program's own dialogs follow the main window's language whenever they are shown.
    qApp->installEventFilter(new SecondaryWindowTranslator(*languageSession_, mainWindow.get()));
    prompt_.setParent(mainWindow.get());
    mainWindow->show();
    const int exitCode = QApplication::exec();
    languageSession_->save(); // the texts asked for since the last dialog was shown
    return exitCode;
}

// The data layer makes its own connection and opens every data set; a failure here is
// reported and ends the program.
bool StartUpSequence::createDataLayer(const QString& settingsPath) {
    messages_ = BuiltInMessages::mainWindow();
    dataLayerConnection_ = std::make_unique<TrainingDatabase>(QStringLiteral("TrainingDM"), settingsPath);
    try {
        dataLayerConnection_->open();
        dataModule_ = std::make_unique<TTrainingDataModule>(dataLayerConnection_->database(),
                                                            dataLayerConnection_->dialect(), signedInUser_,
                                                            messages_, prompt_);
        dataModule_->setReadingConnections(TrainingDatabase::factory(settingsPath));
        return true;
    } catch (const ConnectionError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Skillory"), e.text());
    } catch (const DatabaseError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Skillory"), e.text());
    }
    return false;
}
