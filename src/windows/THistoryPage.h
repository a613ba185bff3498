#pragma once

#include "widgets/ResultGrid.h"

#include <QWidget>

class DataSet;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TTrainingDataModule;

// "History" (the administrator's): the change history filtered by table, record key, user and
// period, with print and export; and the database's history settings: whether changes are
// recorded, and after how many days old rows are pruned.
class THistoryPage : public QWidget {
    Q_OBJECT
public:
    THistoryPage(TTrainingDataModule* module, const QString& userName, QWidget* parent = nullptr);

    QComboBox* tableBox() const { return table_; }
    QLineEdit* keyBox() const { return key_; }
    QLineEdit* userBox() const { return user_; }
    QLineEdit* fromBox() const { return from_; }
    QLineEdit* toBox() const { return to_; }
    QPushButton* queryButton() const { return query_; }
    QCheckBox* recordingBox() const { return recording_; }
    QSpinBox* keepDaysBox() const { return keepDays_; }
    QPushButton* pruneButton() const { return prune_; }
    ResultGrid* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }

    void runQuery();
    // The history of one record: its tables (the record's and its details'), its key.
    void showRecord(const QStringList& tables, const QString& key);
    // The history of a data set's current record with its detail rows.
    void showRecordOf(const DataSet& record);
    void prune();

private:
    void loadSettings();

    TTrainingDataModule* module_;
    QString userName_;
    QComboBox* table_;
    QLineEdit* key_;
    QLineEdit* user_;
    QLineEdit* from_;
    QLineEdit* to_;
    QPushButton* query_;
    QPushButton* print_;
    QPushButton* export_;
    QCheckBox* recording_;
    QSpinBox* keepDays_;
    QPushButton* prune_;
    ResultGrid* grid_;
    QLabel* count_;
    std::shared_ptr<ResultStore> rows_;
};
