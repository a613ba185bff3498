#pragma once

#include "domain/SignedInUser.h"
#include "domain/TaskKind.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class BackgroundRead;
class QLabel;
class QTimer;
class QTreeWidget;
class TaskListQuery;
class QTreeWidgetItem;
class TTrainingDataModule;

// The Tasks panel: what needs someone's attention, one line per kind with its count, grouped
// by requests and events; a kind's records are read when it is opened, and each opens its
// record. Kinds the user's rights do not show are not listed. It reads the counts again
// when events or requests are stored and every few minutes; where the data module has reading
// connections it counts on one of them, off the window's thread, so the window opens and stays
// usable while a large database counts.
class TTaskPanel : public QWidget {
    Q_OBJECT
public:
    TTaskPanel(TTrainingDataModule* module, const SignedInUser& user, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    // The sum of every listed count.
    int total() const { return total_; }
    const std::vector<TaskKind::Kind>& kinds() const { return kinds_; }
    QTreeWidgetItem* kindItem(TaskKind::Kind kind) const;
    int count(TaskKind::Kind kind) const;
    void setRefreshInterval(int milliseconds);

    void reload();
    // Until counts being read in the background have arrived (for tests).
    void waitForCounts();

    // How many records of one kind are listed at most; the count tells how many there are.
    static constexpr int RowLimit = 200;

signals:
    void totalChanged(int total);
    // The data set of the record stands on it: show its page.
    void recordPageWanted(TaskKind::Record record);

private:
    TaskListQuery taskQuery() const;
    void showCounts(const std::vector<int>& counts);
    void loadRows(QTreeWidgetItem* kindItem);
    void openItem(QTreeWidgetItem* item);

    TTrainingDataModule* module_;
    SignedInUser user_;
    std::vector<TaskKind::Kind> kinds_;
    QStringList qualificationDepartments_;
    std::vector<int> counts_;
    QTreeWidget* tree_;
    QLabel* summary_;
    QTimer* refresh_;
    BackgroundRead* background_ = nullptr;
    int total_ = 0;
};
