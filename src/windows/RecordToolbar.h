#pragma once

#include <QPointer>
#include <QToolBar>
#include <functional>

class DataSet;
class QAction;

// The ten record actions on one data set, each enabled only when it applies, followed by
// the page's own buttons. Rights never disable anything here: a refused action ends in the
// data layer's "Access denied!". Only a page the user may not use at all has its actions
// disabled for good, so that no key reaches them.
class RecordToolbar : public QToolBar {
    Q_OBJECT
public:
    enum Action { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh, ActionCount };

    // dataSet may be null: the actions then stay disabled.
    RecordToolbar(const QString& name, DataSet* dataSet, QWidget* parent = nullptr);

    QAction* action(Action which) const { return actions_[which]; }
    // A further button after the record actions; its objectName is name + "Button".
    QAction* addButton(const QString& name, const QString& text, const QIcon& icon);
    // Runs before Post and before every move, so editors can hand over what was typed;
    // returning false stops the action.
    void setBeforeAction(std::function<bool()> check) { beforeAction_ = std::move(check); }
    void updateActions();
    // Disables the ten record actions for the rest of the toolbar's life.
    void disableForGood();
    bool isDisabledForGood() const { return disabledForGood_; }

private:
    void trigger(Action which);

    QPointer<DataSet> dataSet_;
    QAction* actions_[ActionCount] = {};
    std::function<bool()> beforeAction_;
    bool disabledForGood_ = false;
};
