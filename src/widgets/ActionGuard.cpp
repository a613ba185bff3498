/*
 * Runs a person's action and turns each failure into a message box, or into nothing for Abort;
 * returns whether it finished. DatabaseError and ValueError are matched before any other
 * std::exception, so their own text() is shown.
 */
#include "widgets/ActionGuard.h"

#include "engine/Abort.h"
#include "engine/DatabaseError.h"
#include "engine/ValueError.h"

#include <QApplication>
#include <QMessageBox>

namespace ActionGuard {

bool run(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Abort&) {
    } catch (const DatabaseError& e) {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), e.text());
    } catch (const ValueError& e) {
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), e.text());
    } catch (const std::exception& e) {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace ActionGuard
