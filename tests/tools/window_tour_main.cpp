// Opens every window of the program once in a language and keeps the two language files the tour
// filled with every key (the English template a translator starts from, when the language is new),
// with --screenshots also a picture of each window. The shipped language files are read from the
// program folder (SKILLORY_PROGRAM_DIR, else this program's folder).
// Usage: skillory-window-tour LANGUAGE OUTPUT-FOLDER [--screenshots]
#include "WindowTour.h"
#include "domain/PasswordHasher.h"
#include "i18n/LanguageFiles.h"
#include "settings/PersonalSettings.h"
#include "settings/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3 || arguments.size() > 4 ||
        (arguments.size() == 4 && arguments.at(3) != QStringLiteral("--screenshots"))) {
        QTextStream(stderr) << "Usage: skillory-window-tour LANGUAGE OUTPUT-FOLDER [--screenshots]"
                            << Qt::endl;
        return 2;
    }
    const QString language = arguments.at(1);
    QDir output(arguments.at(2));
    const bool screenshots = arguments.size() == 4;
    if (!output.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "Cannot make " << output.path() << Qt::endl;
        return 1;
    }
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    PasswordHasher::useCheapestLimitsForTests();
    QTemporaryDir personal;
    PersonalSettings::setPath(personal.filePath(QStringLiteral("personal.ini")));

    bool pictures = true;
    const bool toured = WindowTour::run(language, [&](QWidget* window, const QString& name) {
        if (screenshots)
            pictures = window->grab().save(output.filePath(name + QStringLiteral(".png"))) && pictures;
    });
    if (!toured) {
        QTextStream(stderr) << "The tour could not open the demo data or the login" << Qt::endl;
        return 1;
    }
    const LanguageFiles files(ProgramFolder::path());
    for (const QString& name :
         {LanguageFiles::formsFileName(language), LanguageFiles::constantsFileName(language)}) {
        const QString written = files.writePath(name);
        QFile::remove(output.filePath(name));
        if (!QFile::copy(written, output.filePath(name))) {
            QTextStream(stderr) << "The tour wrote no " << written << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << "Wrote " << output.filePath(name) << Qt::endl;
    }
    return pictures ? 0 : 1;
}
