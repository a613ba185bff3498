#pragma once

#include "widgets/ResultGrid.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;
class TTrainingDataModule;

// "Conflicts": every pair of events that book the same classroom or instructor at overlapping
// times, among the events still running on or after a day (today at first). Enter or a
// double-click makes the row's event current on the event page, which recordOpened() asks to show.
class TConflictsPage : public QWidget {
    Q_OBJECT
public:
    TConflictsPage(TTrainingDataModule* module, const QString& userName, QWidget* parent = nullptr);

    QDateEdit* fromBox() const { return from_; }
    QPushButton* refreshButton() const { return refresh_; }
    ResultGrid* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }

    void refresh();
    void openRow(int storeRow);

signals:
    void recordOpened();

private:
    TTrainingDataModule* module_;
    QString userName_;
    QDateEdit* from_;
    QPushButton* refresh_;
    QPushButton* print_;
    QPushButton* export_;
    ResultGrid* grid_;
    QLabel* count_;
    std::shared_ptr<ResultStore> rows_;
};
