/*
 * Keeps one editor widget and one column of a DataSet in step in both directions. The constructor
 * works out which of the three editor types it was given, sets it up, and connects the user's edit
 * signals to userEdited or userChose and the data set's signals to refresh. Values go out through
 * refresh and setEditorText, with updating_ raised so that program-made changes are not taken as
 * typing. Values come in through enterEdit, FieldFormat::fromText and write, with typing_ raised
 * so that the data layer's echoes do not overwrite the editor. A refusal from ActionGuard leads to
 * a refresh, which puts the stored value back.
 */
#include "widgets/FieldBinding.h"

#include "engine/DataSet.h"
#include "widgets/ActionGuard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

FieldBinding::FieldBinding(DataSet* dataSet, const QString& column, FieldFormat::Kind kind, QWidget* editor,
                           bool readOnly, QObject* parent)
    : QObject(parent), dataSet_(dataSet), column_(column), kind_(kind), editor_(editor), readOnly_(readOnly) {
    // At most one of these casts succeeds; if the editor is none of the three, all stay null and
    // refresh and setEditorText change nothing on screen.
    lineEdit_ = qobject_cast<QLineEdit*>(editor);
    memo_ = qobject_cast<QPlainTextEdit*>(editor);
    combo_ = qobject_cast<QComboBox*>(editor);
    const int width = dataSet_->width(column_);
    if (lineEdit_) {
        lineEdit_->setReadOnly(readOnly_);
        // The length limit is left off read-only editors, because QLineEdit cuts existing text
        // down to its max length and a shown value must stay whole.
        if (width > 0 && !readOnly_)
            lineEdit_->setMaxLength(width);
        if (FieldFormat::isRightAligned(kind_))
            lineEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // textEdited fires only for the user's changes, not for setText; the memo's textChanged
        // fires for both, which is why userEdited checks updating_.
        connect(lineEdit_, &QLineEdit::textEdited, this, &FieldBinding::userEdited);
    } else if (memo_) {
        memo_->setReadOnly(readOnly_);
        connect(memo_, &QPlainTextEdit::textChanged, this, &FieldBinding::userEdited);
    } else if (combo_) {
        // A combo box has no read-only mode, so it is disabled instead.
        combo_->setEnabled(!readOnly_);
        if (combo_->isEditable()) {
            if (width > 0)
                combo_->lineEdit()->setMaxLength(width);
            connect(combo_->lineEdit(), &QLineEdit::textEdited, this, &FieldBinding::userEdited);
        }
        connect(combo_, &QComboBox::activated, this, &FieldBinding::userChose);
    }
    connect(dataSet_, &DataSet::currentRowChanged, this, &FieldBinding::refresh);
    connect(dataSet_, &DataSet::stateChanged, this, &FieldBinding::refresh);
    // Column names are compared without case, so "Name" matches "NAME".
    connect(dataSet_, &DataSet::valueChanged, this, [this](const QString& changed) {
        if (changed.compare(column_, Qt::CaseInsensitive) == 0)
            refresh(); // a picked value replaces even text that was no value
    });
    // Fills the editor at once, before any row change arrives.
    refresh();
}

QString FieldBinding::editorText() const {
    if (lineEdit_)
        return lineEdit_->text();
    if (memo_)
        return memo_->toPlainText();
    return combo_ ? combo_->currentText() : QString();
}

void FieldBinding::setEditorText(const QString& text) {
    updating_ = true;
    if (lineEdit_) {
        // Only a different value moves the cursor: what the user just typed stays where it is.
        if (lineEdit_->text() != text) {
            lineEdit_->setText(text);
            // Shows the start of a long value rather than its end.
            lineEdit_->setCursorPosition(0);
        }
    } else if (memo_) {
        if (memo_->toPlainText() != text)
            memo_->setPlainText(text);
    } else if (combo_) {
        // Clears the selected item first, so the edit text is not tied to an item that no longer
        // matches.
        combo_->setCurrentIndex(-1);
        combo_->setEditText(text);
    }
    updating_ = false;
}

void FieldBinding::refresh() {
    // While a keystroke is being handed over, the editor already shows the newest text.
    if (!editor_ || typing_)
        return;
    markInvalid({});
    // A closed data set shows as an empty editor.
    const QVariant value = dataSet_->isOpen() ? dataSet_->value(column_) : QVariant();
    if (combo_ && !combo_->isEditable()) {
        updating_ = true;
        // findData gives -1 when no item holds the value, which leaves the combo showing no
        // selection.
        combo_->setCurrentIndex(combo_->findData(value));
        updating_ = false;
        return;
    }
    setEditorText(FieldFormat::toText(kind_, value));
}

bool FieldBinding::enterEdit() {
    if (dataSet_->isEditing())
        return true;
    // The first keystroke asks the data layer; a refusal puts the old value back.
    typing_ = true;
    // ActionGuard::run reports whether edit() went through; typing_ keeps the stateChanged this
    // causes from resetting the editor in the middle of a keystroke.
    const bool entered = ActionGuard::run(editor_, [this] { dataSet_->edit(); });
    typing_ = false;
    if (!entered)
        refresh();
    return entered;
}

void FieldBinding::write(const QVariant& value) {
    typing_ = true;
    const bool written = ActionGuard::run(editor_, [&] { dataSet_->setValue(column_, value); });
    typing_ = false;
    if (!written)
        refresh();
}

void FieldBinding::userEdited() {
    if (updating_ || readOnly_)
        return;
    // The text is read before enterEdit, whose refusal path refreshes the editor.
    const QString text = editorText();
    if (!enterEdit())
        return;
    bool ok = false;
    QString hint;
    // For example, Integer text "12a" gives ok false and the hint "Type a whole number."; the text
    // stays, is marked, and write is never reached.
    const QVariant value = FieldFormat::fromText(kind_, text, &ok, &hint);
    if (!ok) {
        markInvalid(hint);
        return;
    }
    markInvalid({});
    write(value);
}

void FieldBinding::userChose(int index) {
    if (updating_ || readOnly_ || index < 0)
        return;
    const QVariant data = combo_->itemData(index);
    // An item without data stores its shown text, so a plain list of names stores the name.
    const QVariant value = data.isValid() ? data : QVariant(combo_->itemText(index));
    if (!enterEdit())
        return;
    write(value);
}

void FieldBinding::markInvalid(const QString& hint) {
    hint_ = hint;
    if (!editor_)
        return;
    // The "invalid" property lets style rules react, the tooltip shows the hint, and the
    // background colour is set only while a hint is present.
    editor_->setProperty("invalid", !hint.isEmpty());
    editor_->setToolTip(hint);
    editor_->setStyleSheet(hint.isEmpty() ? QString() : QStringLiteral("background-color: #fde2e2;"));
}
