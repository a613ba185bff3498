#include "PlaceholderMainWindow.h"

#include "access/ScreenKeys.h"
#include "i18n/BuiltInMessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

PlaceholderMainWindow::PlaceholderMainWindow(const SignedInUser& user, const QString& databaseDescription,
                                             QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(QStringLiteral("Zorvek Skillory 3.5"));
    resize(825, 701);

    // The left column shows each screen key's text from the built-in main-window messages, not the
    // raw key.
    const MsgLangRes texts = BuiltInMessages::mainWindow();
    QString rights;
    for (const QString& key : ScreenKeys::all()) {
        // An empty right means the user has no rights row for that screen, so it is shown as an
        // italic note instead of a blank cell.
        const QString right = user.right(key);
        rights += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                      .arg(texts.text(key).toHtmlEscaped(),
                           right.isEmpty() ? QStringLiteral("<i>no rights row</i>") : right.toHtmlEscaped());
    }
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("SignedInLabel"));
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    // The rights rows are passed unescaped here because each cell was already escaped while the
    // rows were built.
    label->setText(QStringLiteral("<h2>Signed in as %1</h2><p>%2</p><table cellpadding='4'>%3</table>"
                                  "<p>The working screens come in a later version.</p>")
                       .arg(user.UserName.toHtmlEscaped(), databaseDescription.toHtmlEscaped(), rights));
    setCentralWidget(label);

    // rect() starts at (0,0), so the new top-left is the screen centre minus the window centre.
    // For example, a 1920x1040 available area has its centre at (959,519), and an 825x701 window
    // has its centre at (412,350), so the window moves to (547,169). Without a primary screen, the
    // window stays where it was placed.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
