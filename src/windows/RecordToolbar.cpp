/*
 * Provides the record toolbar: ten record actions built from a table, each with shortcuts, enabled
 * from the state of one data set. The data set's change signals call updateActions, and the
 * enabling it sets is checked again in trigger. trigger runs the beforeAction hook, then the
 * refresh confirmation, then the data set call inside ActionGuard, and re-reads the state
 * afterwards. disableForGood latches every record action off; buttons added through addButton sit
 * after the separator and updateActions leaves them alone.
 */
#include "windows/RecordToolbar.h"

#include "engine/DataSet.h"
#include "widgets/ActionGuard.h"
#include "widgets/PromptFor.h"

#include <QAction>
#include <QApplication>
#include <QStyle>

namespace {

struct ActionSpec {
    const char* name;
    const char* text;
    QStyle::StandardPixmap icon;
    QList<QKeySequence> keys;
};

// Indexed by the Action value, so the rows must follow the enum's order; each row needs at least
// one key because the tooltip uses the first.
const ActionSpec& spec(int which) {
    static const ActionSpec specs[] = {
        {"First", "First", QStyle::SP_MediaSkipBackward, {QKeySequence(Qt::CTRL | Qt::Key_Home)}},
        {"Prior", "Prior", QStyle::SP_MediaSeekBackward, {QKeySequence(Qt::Key_PageUp)}},
        {"Next", "Next", QStyle::SP_MediaSeekForward, {QKeySequence(Qt::Key_PageDown)}},
        {"Last", "Last", QStyle::SP_MediaSkipForward, {QKeySequence(Qt::CTRL | Qt::Key_End)}},
        {"Insert", "Insert", QStyle::SP_FileDialogNewFolder, {QKeySequence(Qt::Key_Insert)}},
        {"Delete", "Delete", QStyle::SP_TrashIcon, {QKeySequence(Qt::CTRL | Qt::Key_Delete)}},
        {"Edit", "Edit", QStyle::SP_FileDialogDetailedView, {QKeySequence(Qt::Key_F2)}},
        {"Post",
         "Post",
         QStyle::SP_DialogSaveButton,
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {"Cancel", "Cancel", QStyle::SP_DialogCancelButton, {QKeySequence(Qt::Key_Escape)}},
        {"Refresh", "Refresh", QStyle::SP_BrowserReload, {QKeySequence(Qt::Key_F5)}},
    };
    return specs[which];
}

} // namespace

RecordToolbar::RecordToolbar(const QString& name, DataSet* dataSet, QWidget* parent)
    : QToolBar(parent), dataSet_(dataSet) {
    setObjectName(name);
    setMovable(false);
    setIconSize(QSize(18, 18));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int i = 0; i < ActionCount; ++i) {
        const ActionSpec& s = spec(i);
        QAction* action = addAction(style()->standardIcon(s.icon), QString::fromLatin1(s.text));
        // E.g. toolbar "CourseToolBar" and spec "Post" give "CourseToolBarPostAction".
        action->setObjectName(name + QLatin1String(s.name) + QStringLiteral("Action"));
        action->setShortcuts(s.keys);
        // Shortcuts work while the page has the focus, not from the other pages.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The tooltip names only the first key, e.g. "Post (Ctrl+Return)" in the platform's
        // notation.
        action->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(s.text),
                                                         s.keys.first().toString(QKeySequence::NativeText)));
        // Clicks and shortcuts both go through trigger, so both pass the same checks.
        connect(action, &QAction::triggered, this, [this, i] { trigger(Action(i)); });
        actions_[i] = action;
    }
    addSeparator();
    // Without a data set no signals connect, and updateActions disables every action because
    // nothing is open.
    if (dataSet_) {
        connect(dataSet_, &DataSet::stateChanged, this, &RecordToolbar::updateActions);
        connect(dataSet_, &DataSet::currentRowChanged, this, &RecordToolbar::updateActions);
        connect(dataSet_, &DataSet::rowsReloaded, this, &RecordToolbar::updateActions);
        connect(dataSet_, &DataSet::endReached, this, &RecordToolbar::updateActions);
    }
    updateActions();
}

QAction* RecordToolbar::addButton(const QString& name, const QString& text, const QIcon& icon) {
    QAction* action = addAction(icon, text);
    // E.g. toolbar "CourseToolBar" and name "Print" give "CourseToolBarPrintButton".
    action->setObjectName(objectName() + name + QStringLiteral("Button"));
    action->setToolTip(text);
    return action;
}

// There is no call that clears the latch.
void RecordToolbar::disableForGood() {
    disabledForGood_ = true;
    updateActions();
}

void RecordToolbar::updateActions() {
    if (disabledForGood_) {
        for (QAction* action : actions_)
            action->setEnabled(false);
        return;
    }
    const bool open = dataSet_ && dataSet_->isOpen();
    const bool editing = open && dataSet_->isEditing();
    const bool empty = !open || dataSet_->isEmpty();
    const bool browsing = open && !editing;
    // A move while a record is edited stores it first, as every move does; a new record
    // stands on no stored row yet, so every way leads somewhere.
    const bool inserting = open && dataSet_->state() == DataSet::State::Insert;
    // Browsing five rows while on the first: back is off and on is on. Inserting with rowCount 0
    // turns both off; with any stored rows both are on.
    const bool canGoBack = open && (inserting ? dataSet_->rowCount() > 0 : !empty && !dataSet_->isFirstRow());
    const bool canGoOn = open && (inserting ? dataSet_->rowCount() > 0 : !empty && !dataSet_->isLastRow());
    actions_[First]->setEnabled(canGoBack);
    actions_[Prior]->setEnabled(canGoBack);
    actions_[Next]->setEnabled(canGoOn);
    actions_[Last]->setEnabled(canGoOn);
    actions_[Insert]->setEnabled(browsing);
    actions_[Edit]->setEnabled(browsing && !empty);
    // Delete stays on while editing, whereas Edit needs a browsed, non-empty set.
    actions_[Delete]->setEnabled(open && !empty);
    actions_[Post]->setEnabled(editing);
    actions_[Cancel]->setEnabled(editing);
    actions_[Refresh]->setEnabled(open);
}

void RecordToolbar::trigger(Action which) {
    // The enabled check applies the same rules to direct calls as to clicks.
    if (!dataSet_ || !actions_[which]->isEnabled())
        return;
    // Cancel, Refresh and Delete hand nothing typed over, so an invalid field cannot block them.
    const bool handsOver = which != Cancel && which != Refresh && which != Delete;
    if (handsOver && beforeAction_ && !beforeAction_())
        return;
    // Refresh shows what is stored; typed changes go only when the user says so.
    if (which == Refresh && dataSet_->isEditing() && dataSet_->isModified() &&
        !promptFor(dataSet_).confirm(tr("Refresh drops the changes you typed into this record and "
                                        "shows it as stored. Drop them?")))
        return;
    DataSet& d = *dataSet_;
    // Errors from the data set call are left to ActionGuard, shown over the page.
    ActionGuard::run(parentWidget(), [&] {
        switch (which) {
        case First:
            d.first();
            break;
        case Prior:
            d.prior();
            break;
        case Next:
            d.next();
            break;
        case Last:
            d.last();
            break;
        case Insert:
            d.insert();
            break;
        case Delete:
            d.remove();
            break;
        case Edit:
            d.edit();
            break;
        case Post:
            d.post();
            break;
        case Cancel:
            d.cancel();
            break;
        case Refresh:
            d.refresh();
            break;
        case ActionCount:
            break;
        }
    });
    // Re-reads the state after the call whether or not it succeeded.
    updateActions();
}
