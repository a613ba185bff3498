#pragma once

#include "engine/ResultView.h"
#include "widgets/FieldFormat.h"

#include <QDialog>
#include <array>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;

// The custom filter of one column: two conditions, each an operator and a value (two values for
// "between"), joined by AND or OR. The second condition is optional. Values are typed as the
// column shows them (dates in the short date format); a value that is not one says so and
// the dialog stays open.
class CustomFilterDialog : public QDialog {
    Q_OBJECT
public:
    CustomFilterDialog(const QString& columnCaption, FieldFormat::Kind kind, QWidget* parent = nullptr);

    // Fills the dialog with a filter set before (custom or not).
    void setFilter(const ResultView::ColumnFilter& filter);
    // The filter on `column` as the dialog holds it now; nullopt with a message when a value
    // is not one. A first condition without an operator gives no filter (Kind::Values, empty).
    std::optional<ResultView::ColumnFilter> filter(int column, QString* problem = nullptr) const;

    QComboBox* operatorBox(int row) const { return rows_[size_t(row)].op; }
    QLineEdit* valueEdit(int row) const { return rows_[size_t(row)].value; }
    QLineEdit* secondValueEdit(int row) const { return rows_[size_t(row)].value2; }
    QRadioButton* orButton() const { return or_; }

    void accept() override;

private:
    struct Row {
        QComboBox* op = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* value2 = nullptr;
    };
    void showRow(const Row& row, const ResultView::Condition& condition);
    std::optional<QVariant> read(const QLineEdit* edit, ResultView::Operator op, QString* problem) const;

    FieldFormat::Kind kind_;
    std::array<Row, 2> rows_;
    QRadioButton* and_ = nullptr;
    QRadioButton* or_ = nullptr;
};
