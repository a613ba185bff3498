/*
 * Runs one lookup dialog per pick, modally, and returns the chosen key as the type the caller
 * expects. pick creates the dialog with owner_ as parent, passes in the current value and
 * connections_, loads the rows under a wait cursor, and runs exec. It reads chosenKey only if the
 * dialog still exists. DialogHolder deletes the dialog when pick returns or throws.
 */
#include "lookups/Pickers.h"

#include "lookups/LookupMembers.h"
#include "lookups/TTarihLookUp.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

namespace {

// Frees a dialog when the pick ends, however it ends. Guarded: should the owner go while the
// dialog is open, it takes the dialog with it.
template <class Dialog> class DialogHolder {
public:
    explicit DialogHolder(Dialog* dialog) : dialog_(dialog) {}
    // If the owner already deleted the dialog, the QPointer is null and deleting null does
    // nothing.
    ~DialogHolder() { delete dialog_.data(); }
    DialogHolder(const DialogHolder&) = delete;
    DialogHolder& operator=(const DialogHolder&) = delete;
    Dialog* operator->() const { return dialog_.data(); }
    // False once the dialog has been destroyed, for instance with its owner during exec.
    explicit operator bool() const { return !dialog_.isNull(); }

private:
    QPointer<Dialog> dialog_;
};

} // namespace

Pickers::Pickers(const QSqlDatabase& db, const SqlDialect& dialect, QWidget* owner)
    : db_(db), dialect_(dialect), owner_(owner) {}

Pickers::~Pickers() = default;

template <class Lookup> QVariant Pickers::pick(const QVariant& input) {
    DialogHolder<Lookup> dialog(new Lookup(db_, dialect_, owner_));
    dialog->setInput(input);
    dialog->setReadingConnections(connections_);
    {
        // The first rows of a long list (a hundred thousand employees) take a moment.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when load throws, so a failed load does not leave the
        // wait cursor on.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // If load throws, the exception leaves pick at once: exec is never reached and
        // DialogHolder deletes the dialog.
        dialog->load(); // throws before anything is shown
    }
    dialog->exec();
    // If the dialog went with its owner, the result is an invalid QVariant. toString turns that
    // into an empty string and toInt into 0.
    return dialog ? dialog->chosenKey() : QVariant();
}

QString Pickers::PickCourse(const QString& current) {
    return pick<TCourseLookup>(current).toString();
}
QString Pickers::PickEmployee(const QString& current) {
    return pick<TEmployeeLookup>(current).toString();
}
QString Pickers::PickEvent(const QString& current) {
    return pick<TEventLookup>(current).toString();
}
// The int is wrapped in a QVariant for setInput. A key that is not numeric converts to 0.
int Pickers::PickRequest(int current) {
    return pick<TRequestLookup>(current).toInt();
}
int Pickers::PickQuiz(int current) {
    return pick<TQuizLookup>(current).toInt();
}
// Called without a value, so the lookup gets pick's default input.
int Pickers::PickPosition() {
    return pick<TPositionLookup>().toInt();
}
QString Pickers::PickResource() {
    return pick<TResourceLookup>().toString();
}
QString Pickers::PickDepartment() {
    return pick<TDepartmentLookup>().toString();
}
QString Pickers::PickInstructor() {
    return pick<TInstructorLookup>().toString();
}
QString Pickers::PickTrainingType() {
    return pick<TTrainingTypeLookup>().toString();
}
QString Pickers::PickEventType() {
    return pick<TEventTypeLookup>().toString();
}
QString Pickers::PickUser() {
    return pick<TUserLookup>().toString();
}

QDate Pickers::PickDate() {
    DialogHolder<TTarihLookUp> dialog(new TTarihLookUp(owner_));
    dialog->exec();
    // If the owner took the dialog with it, today's date is returned instead.
    return dialog ? dialog->selectedDate() : QDate::currentDate();
}
