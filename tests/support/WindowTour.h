#pragma once

#include <QString>
#include <functional>

class QWidget;

// Opens each window of the program once, on the demo data, in a language: the login window, the
// main window with each panel in front, and every dialog, wizard page, lookup and report window
// the program shows. The language files are read from the program folder (ProgramFolder) and the
// user's folder as the program reads them, and every text key the windows look up is written
// into the user's copy, so after a tour under a new language name both files hold every key.
// The caller may look at each window while it is open (screenshots, text fit).
namespace WindowTour {

using Visit = std::function<void(QWidget* window, const QString& name)>;

// False when the demo data or a window could not be opened.
bool run(const QString& language, const Visit& visit);

// Lets pending events run until the window has laid itself out.
void settle();

} // namespace WindowTour
