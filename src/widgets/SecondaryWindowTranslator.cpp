/*
 * An event filter that, on a Show event, translates the program's own windows that FormTranslator
 * does not report as translated, provided the session has its main forms loaded. The texts come
 * from the window's own section of the forms file, and the session is saved after each
 * translation.
 */
#include "widgets/SecondaryWindowTranslator.h"

#include "i18n/LanguageSession.h"
#include "widgets/FormTranslator.h"

#include <QEvent>
#include <QWidget>

namespace {

// Qt's own windows (message boxes, file, colour and print dialogs) have Qt's class names.
bool isOwnWindow(const QWidget* widget) {
    // Non-window widgets are skipped, and so is any class whose name starts with Q.
    return widget->isWindow() && !QByteArray(widget->metaObject()->className()).startsWith('Q');
}

} // namespace

SecondaryWindowTranslator::SecondaryWindowTranslator(LanguageSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

bool SecondaryWindowTranslator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && session_.mainFormsLoaded()) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && isOwnWindow(window) && !FormTranslator::isTranslated(window)) {
            FormTranslator(session_, FormTranslator::sectionOf(window)).translate(window);
            session_.save();
        }
    }
    // The event is always passed on, never consumed, so the window still shows.
    return QObject::eventFilter(watched, event);
}
