/*
 * A table view over a DataSetModel that keeps its current row in step with the data set's current
 * record in both directions, plus a combo-box delegate for columns whose choices are loaded on
 * first use. Selecting a row moves the data set. Changes of the data set's row and model resets
 * move the selection back through followDataSet, with the selection model's signals blocked, so
 * the two updates do not trigger each other. Insert, Down on the last row and Ctrl+Delete are
 * taken away from the page's shortcuts and turned into adding or removing a row. This works while
 * a cell editor is open too; what was typed there is committed first.
 */
#include "widgets/DataGrid.h"

#include "engine/DataSet.h"
#include "widgets/ActionGuard.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>

ChoiceDelegate::ChoiceDelegate(ChoiceLoader loader, bool open, QObject* parent)
    : QStyledItemDelegate(parent), loader_(std::move(loader)), open_(open) {}

const ChoiceList& ChoiceDelegate::choices() const {
    // The loader is called at most once per delegate: once run returns, loaded_ is set whatever
    // the call produced.
    if (!loaded_) {
        ActionGuard::run(nullptr, [this] { choices_ = loader_(); });
        loaded_ = true;
    }
    return choices_;
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("choiceEditor"));
    // An open delegate lets the user type text that is not among the choices; NoInsert keeps typed
    // text out of the item list.
    combo->setEditable(open_);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Each item shows the text and carries the key, which is what the model stores.
    for (const auto& [text, key] : choices())
        combo->addItem(text, key);
    return combo;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QVariant value = index.data(Qt::EditRole);
    // Matches on the stored key; a value that is not among the choices gives index -1.
    combo->setCurrentIndex(combo->findData(value));
    if (open_ && combo->currentIndex() < 0)
        combo->setEditText(value.toString()); // a value of its own, not one of the choices
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    QVariant value;
    if (open_) {
        // Typed text that exactly matches a choice's text is stored as that choice's key; any
        // other text is stored as typed.
        const int choice = combo->findText(combo->currentText(), Qt::MatchExactly);
        value = choice >= 0 ? combo->itemData(choice) : QVariant(combo->currentText());
    } else if (combo->currentIndex() >= 0) {
        // A closed combo with no selection leaves value invalid, so nothing is written.
        value = combo->currentData();
    }
    // setData is skipped when the value equals the stored one.
    if (value.isValid() && value != index.data(Qt::EditRole))
        model->setData(index, value, Qt::EditRole);
}

DataGrid::DataGrid(DataSetModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // One selected row matches the data set's single current record.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setAlternatingRowColors(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                DataSet* dataSet = model_->dataSet();
                // Ignores invalid indexes, changes the model makes itself and rows past the data
                // set's stored rows. It also ignores the row that is already current, except while
                // an insert is pending.
                if (!current.isValid() || model_->isChanging() || current.row() >= dataSet->rowCount() ||
                    (current.row() == dataSet->currentIndex() && dataSet->state() != DataSet::State::Insert))
                    return;
                // When run reports failure, the grid moves its selection back to the data set's
                // row.
                if (!ActionGuard::run(this, [&] { dataSet->setCurrentIndex(current.row()); }))
                    followDataSet();
            });
    // A reset (rows read anew) keeps the column the user is in.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The reset is about to clear the current index, so its column is saved first.
        if (currentIndex().isValid())
            column_ = currentIndex().column();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::followDataSet);
    connect(model_->dataSet(), &DataSet::currentRowChanged, this, &DataGrid::followDataSet);
    followDataSet();
}

void DataGrid::setChoices(int column, ChoiceLoader loader, bool open) {
    setItemDelegateForColumn(column, new ChoiceDelegate(std::move(loader), open, this));
}

void DataGrid::followDataSet() {
    DataSet* dataSet = model_->dataSet();
    // While inserting, the new record's row comes after the stored ones; with 5 stored rows it is
    // row 5.
    const int row =
        dataSet->state() == DataSet::State::Insert ? dataSet->rowCount() : dataSet->currentIndex();
    // Nothing to follow when there is no current record (-1) or the model does not yet show that
    // row.
    if (row < 0 || row >= model_->rowCount())
        return;
    // Remembers the column so the cursor keeps it when the row changes.
    if (currentIndex().isValid())
        column_ = currentIndex().column();
    if (currentIndex().row() == row)
        return;
    {
        // Blocking the selection model keeps currentRowChanged from handing this row back to the
        // data set.
        const QSignalBlocker blocker(selectionModel());
        setCurrentIndex(model_->index(row, column_)); // rows are selected whole
    }
    scrollTo(currentIndex());
    viewport()->update(); // the selection model was silenced: repaint the old and new row
}

DataGrid::ListKey DataGrid::listKey(const QKeyEvent* event) const {
    if (state() == QAbstractItemView::EditingState)
        return ListKey::None; // the cell editor has the keys
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad modifier is stripped so the keypad's Insert and Delete keys count too.
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier)
        return ListKey::Add;
    // Down on the last row adds a row, but not while an insert is already open; then it moves as
    // usual.
    if (event->key() == Qt::Key_Down && modifiers == Qt::NoModifier &&
        currentIndex().row() >= model_->rowCount() - 1 &&
        model_->dataSet()->state() != DataSet::State::Insert)
        return ListKey::Add;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier)
        return ListKey::Remove;
    return ListKey::None;
}

bool DataGrid::event(QEvent* event) {
    // Claimed here, the keys come to keyPressEvent instead of triggering the page's actions.
    if (event->type() == QEvent::ShortcutOverride &&
        listKey(static_cast<QKeyEvent*>(event)) != ListKey::None) {
        // Accepting the override makes Qt deliver the key as a KeyPress to this widget instead of
        // to a shortcut.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    const ListKey key = listKey(event);
    if (key == ListKey::None) {
        QTableView::keyPressEvent(event);
        return;
    }
    act(key);
}

void DataGrid::act(ListKey key) {
    DataSet* dataSet = model_->dataSet();
    switch (key) {
    case ListKey::Add:
        ActionGuard::run(this, [dataSet] {
            // A data set with a master adds rows only under a master record, either an existing
            // one or one being inserted.
            if (DataSet* master = dataSet->master()) {
                if (master->state() != DataSet::State::Insert && master->isEmpty())
                    return; // no record to add a row to
                // A row never waits for an unsaved record: the record is stored first.
                if (master->state() == DataSet::State::Insert)
                    master->post();
            }
            dataSet->insert();
        });
        return;
    case ListKey::Remove:
        // Ctrl+Delete removes the data set's current row through the same guard.
        ActionGuard::run(this, [dataSet] { dataSet->remove(); });
        return;
    case ListKey::None:
        return;
    }
}

// The same keys as listKey without the editing-state check and without Down, which the editor
// keeps for itself.
DataGrid::ListKey DataGrid::editorListKey(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier)
        return ListKey::Add;
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ControlModifier)
        return ListKey::Remove;
    return ListKey::None;
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The cell editor (and whatever it is made of, a drop-down's line edit) would let these
    // keys through to the page's shortcuts: a new record, or the whole record deleted.
    if (QWidget* editor = indexWidget(index)) {
        // Filters the editor and every child widget it has at this moment, such as an editable
        // combo's line edit.
        editor->installEventFilter(this);
        for (QWidget* part : editor->findChildren<QWidget*>())
            part->installEventFilter(this);
    }
    return true;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QTableView::eventFilter(watched, event);
    const ListKey key = editorListKey(static_cast<QKeyEvent*>(event));
    if (key == ListKey::None)
        return QTableView::eventFilter(watched, event);
    // Both the override and the key press are consumed, so neither the editor nor the page's
    // shortcuts see these keys.
    event->accept();
    // Only the key press acts; the override merely claims the key.
    if (event->type() == QEvent::KeyPress && commitEditor())
        act(key); // what was typed is stored first; a refused value stays in its cell
    return true;
}

bool DataGrid::commitEditor() {
    // Outside editing there is nothing to commit, so the action may go on.
    if (state() != QAbstractItemView::EditingState)
        return true;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return true;
    // The model's refusal count rising during commitData is the only sign that the value was
    // rejected.
    const int refusalsBefore = model_->refusals();
    commitData(editor);
    // A refused value leaves the cell as it was: the action that asked must not go on.
    const bool taken = model_->refusals() == refusalsBefore;
    // The editor closes whether or not the value was taken.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return taken;
}
