#pragma once

#include "domain/QualificationOptions.h"
#include "domain/SearchStatements.h"
#include "domain/SignedInUser.h"
#include "engine/ResultStore.h"

#include <QWidget>
#include <functional>
#include <memory>

class Pickers;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultGrid;
class TTrainingDataModule;

// What the training matrix and the recertification due list share: a line of filter boxes,
// "Options", "Print", "Export" and "Show" at the right, the result grid below, a line of notes
// under it. "Show" reads the rows again through the domain; a double-click on a row opens its
// employee (or, where the page says so, its course) on the record page.
class TQualificationPage : public QWidget {
    Q_OBJECT
public:
    QString title() const { return title_; }
    ResultGrid* grid() const { return grid_; }
    QLineEdit* departmentBox() const { return departmentBox_; }
    // The department box's codes (several may be given, separated by commas).
    QStringList departments() const;
    QPushButton* showButton() const { return showButton_; }
    QPushButton* optionsButton() const { return optionsButton_; }
    QPushButton* printButton() const { return printButton_; }
    QPushButton* exportButton() const { return exportButton_; }
    QLabel* noteLabel() const { return note_; }
    // The rows the grid holds, in the order they were read; null before the first "Show".
    std::shared_ptr<ResultStore> rows() const { return rows_; }

    // Reads the rows again with the boxes' contents; a user without the right is told so.
    void showRows();
    void printResult();
    void exportResult();
    void editOptions();
    // Opens an exported file with the desktop's program; tests put in their own.
    void setExportOpener(std::function<bool(const QString& path)> opener) { openExport_ = std::move(opener); }

signals:
    void employeeOpened();
    void courseOpened();

protected:
    TQualificationPage(TTrainingDataModule* module, Pickers* pickers, const SignedInUser& user,
                       const QString& objectName, const QString& title, QWidget* parent);

    // Builds the page; subclasses call it once from their constructor, after their own set-up.
    void build();
    // The boxes before the buttons; the department box is there already.
    virtual void addFilters(QHBoxLayout* line) = 0;
    // Reads the rows for the boxes and shows them in the grid; returns them.
    virtual std::shared_ptr<ResultStore> read() = 0;

    // A labelled box with a "?" button that fills it from a pick.
    QLineEdit* addPickBox(QHBoxLayout* line, const QString& label, const QString& objectName,
                          std::function<QString()> pick);
    QPushButton* addButton(const QString& text, const QString& objectName);
    // Makes the record current on its page and says so, so the window can bring the page up.
    void openRecord(SearchStatements::Page page, const QVariant& key);
    QualificationOptions options() const;
    // An exported column's title: the first line of its caption in the grid, else its name.
    QString columnTitle(int storeColumn) const;

    TTrainingDataModule* module_;
    Pickers* pickers_;
    const SignedInUser user_;
    QString title_;
    ResultGrid* grid_ = nullptr;
    QLabel* note_ = nullptr;
    std::shared_ptr<ResultStore> rows_;

private:
    QHBoxLayout* buttons_ = nullptr;
    QLineEdit* departmentBox_ = nullptr;
    QPushButton* showButton_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    std::function<bool(const QString& path)> openExport_;
};
