#pragma once

#include "exchange/ImportChoices.h"
#include "exchange/ImportSource.h"

#include <QWizard>
#include <optional>

class ColumnBreakRuler;
class DataSet;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

// The import wizard of the employee page: the source (a file of one of the formats, or another
// database), its table with a preview of the first rows as they will be read, the matching of
// the employee fields to the source's columns, then the import with progress and Cancel. Every
// row is appended through the employee data set, so every insert rule and the person's right
// apply; how a failing row is handled is the person's choice (the first one stops the import
// by default, keeping the rows before it).
class TImportWizard : public QWizard {
    Q_OBJECT
public:
    enum PageId { SourcePage, TablePage, MatchingPage };
    static constexpr int previewRows = 100;

    TImportWizard(DataSet& target, std::vector<ImportField> fields, QString userName,
                  QWidget* parent = nullptr);

    ImportChoices choices() const;
    void applyChoices(const ImportChoices& choices);
    // What the last run did; nothing before one.
    const std::optional<ImportRun::Outcome>& lastOutcome() const { return lastOutcome_; }

protected:
    bool validateCurrentPage() override;
    void initializePage(int id) override;

private:
    QWizardPage* buildSourcePage();
    QWizardPage* buildTablePage();
    QWizardPage* buildMatchingPage();
    QWidget* buildDatabaseBox();
    QWidget* buildTextOptions();

    ImportFileFormat chosenFormat() const;
    ImportSourceChoices sourceChoices() const;
    void followFormat();
    void browseFile();
    bool checkSource();
    // The sheets, tables or elements of the source, for the person to pick one.
    void readParts();
    void detectTextOptions();
    void readRulerLines();
    void proposeColumnStarts();
    void refreshPreview();
    void fillMatching(const std::vector<FieldSource>& sources);
    std::vector<FieldSource> chosenSources() const;
    bool runImport();
    void showOutcome(const ImportRun::Outcome& outcome);

    DataSet& target_;
    std::vector<ImportField> fields_;
    SavedImportChoices savedChoices_;
    // Read from the source for the matching page; kept while the source stays the same.
    QStringList sourceColumns_;
    QStringList matchedColumns_; // the columns the matching page was filled for
    QString pendingPart_;        // from loaded choices, chosen once the parts are read
    QString detectedFile_;
    QStringList rulerLines_; // the first lines of a text file, as the ruler shows them                     //
                             // the text file whose delimiter and encoding were detected
    std::vector<FieldChoice> pendingMatching_; // from loaded choices, applied once the columns are known
    bool applyingChoices_ = false;
    std::optional<ImportRun::Outcome> lastOutcome_;

    // Source page
    QListWidget* formatList_ = nullptr;
    QStackedWidget* whereStack_ = nullptr;
    QLineEdit* fileEdit_ = nullptr;
    QComboBox* driverBox_ = nullptr;
    QLineEdit* databaseFileEdit_ = nullptr;
    QLineEdit* hostEdit_ = nullptr;
    QSpinBox* portBox_ = nullptr;
    QLineEdit* databaseNameEdit_ = nullptr;
    QLineEdit* userEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QPlainTextEdit* queryEdit_ = nullptr;
    // Table page
    QLabel* partLabel_ = nullptr;
    QComboBox* partBox_ = nullptr;
    QWidget* textOptions_ = nullptr;
    QComboBox* textLayoutBox_ = nullptr;
    QComboBox* delimiterBox_ = nullptr;
    QComboBox* quoteBox_ = nullptr;
    QComboBox* encodingBox_ = nullptr;
    ColumnBreakRuler* ruler_ = nullptr;
    QCheckBox* headerRowBox_ = nullptr;
    QSpinBox* skipRowsBox_ = nullptr;
    QLabel* previewProblem_ = nullptr;
    QTableWidget* preview_ = nullptr;
    // Matching page
    QTableWidget* matching_ = nullptr;
    QComboBox* datesBox_ = nullptr;
    QRadioButton* stopAtFirstButton_ = nullptr;
    QRadioButton* allOrNothingButton_ = nullptr;
    QRadioButton* checkOnlyButton_ = nullptr;
};
