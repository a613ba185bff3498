/*
 * Builds a two-row filter editor whose operator boxes carry each Operator as item data, with -1
 * for no condition, and converts between those widgets and ResultView::ColumnFilter. setFilter and
 * showRow write a filter into the widgets, formatting non-text values through FieldFormat for the
 * column's kind. filter() reads the widgets back, parsing each value with read() and stopping at
 * the first value that does not parse. accept() runs the same check and keeps the dialog open with
 * a warning when a value fails.
 */
#include "widgets/CustomFilterDialog.h"

#include "i18n/GridTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using ResultView::Operator;

namespace {

// Pairs an operator with the key of its text in GridTexts.
struct OperatorText {
    Operator op;
    const char* key;
};
// The operators offered, in the order of the list, with the keys of their texts.
constexpr OperatorText Operators[] = {
    {Operator::Equal, "StrcxSFilterOperatorEqual"},
    {Operator::NotEqual, "StrcxSFilterOperatorNotEqual"},
    {Operator::Less, "StrcxSFilterOperatorLess"},
    {Operator::LessEqual, "StrcxSFilterOperatorLessEqual"},
    {Operator::Greater, "StrcxSFilterOperatorGreater"},
    {Operator::GreaterEqual, "StrcxSFilterOperatorGreaterEqual"},
    {Operator::BeginsWith, "StrcxSFilterOperatorBeginsWith"},
    {Operator::Contains, "StrcxSFilterOperatorContains"},
    {Operator::Like, "StrcxSFilterOperatorLike"},
    {Operator::Between, "StrcxSFilterOperatorBetween"},
    {Operator::Blank, "StrcxSFilterOperatorIsNull"},
    {Operator::NonBlank, "StrcxSFilterOperatorIsNotNull"},
};

// The keys are Latin-1 literals from the table above.
QString text(const char* key) {
    return GridTexts::text(QString::fromLatin1(key));
}

// Blank and NonBlank test the cell alone and need no value.
bool takesValue(Operator op) {
    return op != Operator::Blank && op != Operator::NonBlank;
}

// With these operators the value is taken as typed text, even on a number or date column.
bool comparesText(Operator op) {
    return op == Operator::BeginsWith || op == Operator::Contains || op == Operator::Like;
}

} // namespace

CustomFilterDialog::CustomFilterDialog(const QString& columnCaption, FieldFormat::Kind kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("CustomFilterDialog"));
    setWindowTitle(text("StrcxSFilterDialogCaption"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text("StrcxSFilterDialogRows"), this));
    auto* grid = new QGridLayout;
    auto* column = new QLabel(columnCaption, this);
    QFont bold = column->font();
    bold.setBold(true);
    column->setFont(bold);
    grid->addWidget(column, 0, 0, 1, 4);
    for (int r = 0; r < 2; ++r) {
        Row& row = rows_[size_t(r)];
        row.op = new QComboBox(this);
        row.op->setObjectName(QStringLiteral("Operator%1").arg(r + 1));
        // Item 0 carries -1, which filter() skips, so each operator's box index is one more than
        // its place in Operators.
        row.op->addItem(QString(), -1); // no condition
        for (const OperatorText& o : Operators)
            row.op->addItem(text(o.key), int(o.op));
        row.value = new QLineEdit(this);
        row.value->setObjectName(QStringLiteral("Value%1").arg(r + 1));
        row.value2 = new QLineEdit(this);
        row.value2->setObjectName(QStringLiteral("SecondValue%1").arg(r + 1));
        // The second value appears only for Between.
        row.value2->setVisible(false);
        const int line = r == 0 ? 1 : 3;
        grid->addWidget(row.op, line, 0);
        grid->addWidget(row.value, line, 1);
        grid->addWidget(row.value2, line, 2);
        // The lambda captures the Row by value, which means copies of its three widget pointers,
        // and runs each time the row's operator changes.
        connect(row.op, &QComboBox::currentIndexChanged, this, [row] {
            const int op = row.op->currentData().toInt();
            // The value edit is disabled for no condition, Blank and NonBlank.
            row.value->setEnabled(op >= 0 && takesValue(Operator(op)));
            row.value2->setVisible(op == int(Operator::Between));
        });
    }
    // Selecting Equal changes the index from 0, so the handler above runs once for the first row;
    // the second row stays on no condition.
    rows_[0].op->setCurrentIndex(1);
    and_ = new QRadioButton(text("StrcxSFilterDialogOperationAnd"), this);
    and_->setObjectName(QStringLiteral("AndButton"));
    or_ = new QRadioButton(text("StrcxSFilterDialogOperationOr"), this);
    or_->setObjectName(QStringLiteral("OrButton"));
    and_->setChecked(true);
    auto* joins = new QHBoxLayout;
    joins->addWidget(and_);
    joins->addWidget(or_);
    joins->addStretch(1);
    grid->addLayout(joins, 2, 0, 1, 3);
    layout->addLayout(grid);
    // A usage hint that puts _ and % each next to its descriptive text from GridTexts.
    layout->addWidget(
        new QLabel(QStringLiteral("%1 _ %2\n%1 %3 %4")
                       .arg(text("StrcxSFilterDialogUse"), text("StrcxSFilterDialogSingleCharacter"),
                            QStringLiteral("%"), text("StrcxSFilterDialogCharactersSeries")),
                   this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text("StrcxSFilterControlDialogActionOkCaption"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text("StrcxSFilterControlDialogActionCancelCaption"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    layout->addWidget(buttons);
    // Equal is preselected, so the cursor starts where its value is typed.
    rows_[0].value->setFocus();
}

void CustomFilterDialog::showRow(const Row& row, const ResultView::Condition& condition) {
    // findData gives -1 for an operator that is not in the list, which leaves the box with no
    // current item.
    row.op->setCurrentIndex(row.op->findData(int(condition.op)));
    const auto shown = [this, &condition](const QVariant& value) {
        // Strings, and values for the text operators, are shown as they are; other values go
        // through FieldFormat, so they look as the column shows them and read() can parse them
        // back.
        return value.typeId() == QMetaType::QString || comparesText(condition.op)
                   ? value.toString()
                   : FieldFormat::toText(kind_, value);
    };
    row.value->setText(shown(condition.value));
    row.value2->setText(shown(condition.value2));
}

void CustomFilterDialog::setFilter(const ResultView::ColumnFilter& filter) {
    // A filter that is not custom leaves the dialog as it was built.
    if (filter.kind != ResultView::ColumnFilter::Kind::Custom)
        return;
    // Fills only as many rows as both sides have: conditions beyond two are ignored, and with one
    // condition the second row keeps its current contents.
    for (size_t i = 0; i < rows_.size() && i < filter.conditions.size(); ++i)
        showRow(rows_[i], filter.conditions[i]);
    or_->setChecked(filter.any);
    and_->setChecked(!filter.any);
}

std::optional<QVariant> CustomFilterDialog::read(const QLineEdit* edit, Operator op, QString* problem) const {
    // Text comparisons and Text or Memo columns take the input verbatim, an empty one included.
    if (comparesText(op) || kind_ == FieldFormat::Kind::Text || kind_ == FieldFormat::Kind::Memo)
        return QVariant(edit->text());
    bool ok = false;
    QString hint;
    const QVariant value = FieldFormat::fromText(kind_, edit->text(), &ok, &hint);
    // A null result is refused just like a failed parse.
    if (!ok || value.isNull()) {
        if (problem)
            *problem = QStringLiteral("%1: \"%2\". %3")
                           .arg(text("StrcxSFilterDialogInvalidValue"), edit->text(), hint)
                           .trimmed();
        return std::nullopt;
    }
    return value;
}

std::optional<ResultView::ColumnFilter> CustomFilterDialog::filter(int column, QString* problem) const {
    ResultView::ColumnFilter filter;
    filter.column = column;
    filter.kind = ResultView::ColumnFilter::Kind::Custom;
    filter.any = or_->isChecked();
    for (const Row& row : rows_) {
        const int op = row.op->currentData().toInt();
        // A row without an operator adds no condition; the other row is still read.
        if (op < 0)
            continue;
        ResultView::Condition condition;
        condition.op = Operator(op);
        if (takesValue(condition.op)) {
            // The first value that does not parse ends the whole read, and problem holds its
            // message.
            const auto value = read(row.value, condition.op, problem);
            if (!value)
                return std::nullopt;
            condition.value = *value;
        }
        // Between also reads the second value, under the same parsing rules as the first.
        if (condition.op == Operator::Between) {
            const auto value2 = read(row.value2, condition.op, problem);
            if (!value2)
                return std::nullopt;
            condition.value2 = *value2;
        }
        filter.conditions.push_back(condition);
    }
    if (filter.conditions.empty())
        return ResultView::ColumnFilter{column, ResultView::ColumnFilter::Kind::Values, {}, {}, false};
    return filter;
}

void CustomFilterDialog::accept() {
    QString problem;
    // The column number does not matter here: only whether every value parses, and the message if
    // one does not, are used.
    if (!filter(0, &problem)) {
        QMessageBox::warning(this, windowTitle(), problem);
        return;
    }
    QDialog::accept();
}
