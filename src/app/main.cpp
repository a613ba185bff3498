#include "windows/SavedReportWindow.h"
#include "windows/StartUpSequence.h"

#include <QApplication>

// Without arguments the program signs in and opens its main window; with a file (a saved report the
// desktop hands over) it shows that report alone.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList files = QApplication::arguments().mid(1);
    if (!files.isEmpty()) {
        StartUpSequence::nameApplication();
        return SavedReportWindow::show(files.first());
    }
    StartUpSequence startUp;
    return startUp.run();
}
