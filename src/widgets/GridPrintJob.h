#pragma once

#include "reports/TablePages.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class ResultGrid;

// Page setup for a printed grid: the paper, its orientation, and what becomes of columns wider
// than the paper.
class GridPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridPageSetupDialog(const TablePageSettings& settings, QWidget* parent = nullptr);
    TablePageSettings settings() const;

private:
    TablePageSettings settings_;
    QComboBox* paperBox_;
    QComboBox* orientationBox_;
    QRadioButton* scaleButton_;
    QRadioButton* continueButton_;
};

// One print of a result grid: the grid as it stands when Print is pressed, laid out under the
// title and shown in the report preview, where page setup lays it out again.
class GridPrintJob {
public:
    GridPrintJob(const ResultGrid& grid, const QString& title);

    const TablePageSettings& settings() const { return settings_; }
    void setSettings(const TablePageSettings& settings) { settings_ = settings; }
    ReportDocument document() const;
    // The preview, modal; returns when it is closed.
    void showPreview(QWidget* parent);

private:
    PrintedTable table_;
    TablePageSettings settings_;
};
