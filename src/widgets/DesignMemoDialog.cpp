/*
 * A dialog that edits a memo's text beside a tree of insertable entries grouped under their group
 * names. Double-clicking an entry or pressing Insert passes that entry's expression to
 * DesignFields::insert at the editor's cursor position. The caller reads text() once the dialog is
 * accepted.
 */
#include "widgets/DesignMemoDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

DesignMemoDialog::DesignMemoDialog(const QString& text, std::vector<DesignFields::Entry> fields,
                                   QWidget* parent)
    : QDialog(parent), editor_(new QPlainTextEdit(text, this)), fields_(new QTreeWidget(this)),
      entries_(std::move(fields)) {
    setObjectName(QStringLiteral("DesignMemoDialog"));
    setWindowTitle(tr("Memo text"));
    editor_->setObjectName(QStringLiteral("memoTextEdit"));
    fields_->setObjectName(QStringLiteral("fieldTree"));
    fields_->setHeaderLabel(tr("Fields and values"));
    QTreeWidgetItem* group = nullptr;
    for (int index = 0; index < int(entries_.size()); ++index) {
        const DesignFields::Entry& entry = entries_[size_t(index)];
        // A group is started only when the name differs from the previous entry's, so entries must
        // arrive sorted by group: groups A, B, A give two A headers.
        if (!group || group->text(0) != entry.group)
            group = new QTreeWidgetItem(fields_, {entry.group});
        auto* item = new QTreeWidgetItem(group, {entry.name});
        // The index into entries_ is kept on leaves only; group headers carry no data, so choosing
        // one inserts nothing.
        item->setData(0, Qt::UserRole, index);
    }
    fields_->expandAll();
    connect(fields_, &QTreeWidget::itemDoubleClicked, this, &DesignMemoDialog::insertChosenField);

    auto* insert = new QPushButton(tr("Insert"), this);
    insert->setObjectName(QStringLiteral("insertFieldButton"));
    connect(insert, &QPushButton::clicked, this, &DesignMemoDialog::insertChosenField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* picker = new QVBoxLayout;
    picker->addWidget(fields_);
    picker->addWidget(insert);
    auto* row = new QHBoxLayout;
    row->addWidget(editor_, 2);
    row->addLayout(picker, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
}

QString DesignMemoDialog::text() const {
    return editor_->toPlainText();
}

void DesignMemoDialog::insertChosenField() {
    const QTreeWidgetItem* item = fields_->currentItem();
    const QVariant index = item ? item->data(0, Qt::UserRole) : QVariant();
    if (!index.isValid())
        return;
    const DesignFields::Insertion inserted = DesignFields::insert(
        editor_->toPlainText(), editor_->textCursor().position(), entries_[size_t(index.toInt())].expression);
    // Replacing the whole text moves the cursor, so it is set back to the position insert
    // reported.
    editor_->setPlainText(inserted.text);
    QTextCursor cursor = editor_->textCursor();
    cursor.setPosition(inserted.cursor);
    editor_->setTextCursor(cursor);
    // Focus returns to the editor so typing can go on after clicking Insert.
    editor_->setFocus();
}
