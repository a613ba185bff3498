/*
 * Handles start-up on an SQLite database. An empty file gets the schema. While no user exists, a
 * dialog asks for the first administrator's password, the administrator is created, and sample
 * data is offered behind a cancellable progress dialog. Other backends pass through at once.
 */
#include "windows/FirstStartAssistant.h"

#include "domain/FirstAdministrator.h"
#include "domain/SampleDataGenerator.h"
#include "engine/DatabaseError.h"
#include "engine/SchemaInstaller.h"
#include "i18n/BuiltInMessages.h"
#include "windows/TFirstAdminDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>

bool FirstStartAssistant::run(TrainingDatabase& database, const MsgLangRes& texts, QWidget* parent) {
    if (database.dataSource().backend != Backend::Sqlite)
        return true;
    // An empty file (made by hand, or left by an interrupted start) holds nothing to lose.
    if (SchemaInstaller::existingTables(database.database(), database.dialect()).isEmpty())
        SchemaInstaller::install(database.database(), database.dialect());
    // Once a user exists, every later start returns here without any dialog.
    if (FirstAdministrator::usersExist(database.database(), database.dialect()))
        return true;

    TFirstAdminDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Screen texts come from the active language; the level text from the main window's table.
    MsgLangRes rightsTexts = BuiltInMessages::mainWindow();
    // Only keys the main window's table already has are overwritten by the active language; keys
    // found only in the language are not added.
    for (const QString& key : texts.keys())
        if (rightsTexts.contains(key))
            rightsTexts.setText(key, texts.text(key));
    FirstAdministrator::create(database.database(), database.dialect(), dialog.password(), rightsTexts);
    // Whatever happens with the sample data, the start goes on, since the administrator now
    // exists.
    offerSampleData(database, parent);
    return true;
}

void FirstStartAssistant::offerSampleData(TrainingDatabase& database, QWidget* parent) {
    const auto answer = QMessageBox::question(
        parent, QStringLiteral("Skillory"),
        QCoreApplication::translate(
            "FirstStartAssistant",
            "The new database is empty. Fill it with sample employees, courses and events to try "
            "the program?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QProgressDialog progress(
        QCoreApplication::translate("FirstStartAssistant", "Filling the database with sample data..."),
        QCoreApplication::translate("FirstStartAssistant", "Cancel"), 0, 100, parent);
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only if filling lasts longer than 300 ms.
    progress.setMinimumDuration(300);
    SampleDataGenerator generator(database.database(), database.dialect());
    // processEvents keeps the dialog painted and its Cancel button live. Returning false tells the
    // generator to stop.
    generator.setProgress([&progress](int percent) {
        progress.setValue(percent);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    try {
        generator.generate(SampleScale::Demo);
    } catch (const SampleDataGenerator::Canceled&) {
        // the generator removed what it had written: the database is empty again
    } catch (const DatabaseError& e) {
        // A database error is shown and swallowed, so the program still starts, with whatever the
        // generator left.
        QMessageBox::warning(parent, QStringLiteral("Skillory"), e.text());
    }
}
