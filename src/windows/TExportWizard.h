#pragma once

#include "exchange/ExportChoices.h"
#include "exchange/ExportTable.h"

#include <QWizard>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// The export wizard of the search pages: format, columns, the format's options, the file, then
// the export with progress and Stop, and the written file opened by the desktop's program. It
// writes the rows it is given (a search's whole result in the query's own order), never what a
// grid shows.
class TExportWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { FormatPage, ColumnsPage, OptionsPage, FilePage };

    TExportWizard(std::shared_ptr<const ResultStore> rows, std::vector<ExportColumn> columns, QString title,
                  QString userName, QWidget* parent = nullptr);

    // Opens a written file with the desktop's program; tests put in their own.
    using FileOpener = std::function<bool(const QString& path)>;
    void setFileOpener(FileOpener opener) { openFile_ = std::move(opener); }

    ExportChoices choices() const;
    void applyChoices(const ExportChoices& choices);
    QString fileName() const;
    void setFileName(const QString& path);

protected:
    bool validateCurrentPage() override;

private:
    QWizardPage* buildFormatPage();
    QWizardPage* buildColumnsPage();
    QWizardPage* buildOptionsPage();
    QWizardPage* buildFilePage();
    ExportFileFormat chosenFormat() const;
    void followFormat();
    void moveColumn(int step);
    // Runs the export; false keeps the wizard open.
    bool runExport();
    ExportTable chosenTable() const;

    std::shared_ptr<const ResultStore> rows_;
    std::vector<ExportColumn> columns_;
    QString title_;
    SavedExportChoices savedChoices_;
    FileOpener openFile_;

    QListWidget* formatList_ = nullptr;
    QListWidget* columnList_ = nullptr;
    QStackedWidget* optionStack_ = nullptr;
    QComboBox* encodingBox_ = nullptr;
    QCheckBox* byteOrderMarkBox_ = nullptr;
    QComboBox* layoutBox_ = nullptr;
    QComboBox* delimiterBox_ = nullptr;
    QComboBox* dialectBox_ = nullptr;
    QLineEdit* baseDnEdit_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QCheckBox* openAfterBox_ = nullptr;
};
