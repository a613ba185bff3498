/*
 * Lays out a label, a combo box of saved names, and Load, Save as and Delete buttons in one row,
 * each button calling into the Actions callbacks. The names are read from the callbacks once,
 * here. Afterwards the list changes only by this bar's own adds and removals. The combo model's
 * insert and remove signals rerun followList, so Load and Delete stay enabled exactly while at
 * least one name is listed.
 */
#include "widgets/SavedChoicesBar.h"
#include "widgets/FormTranslator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

SavedChoicesBar::SavedChoicesBar(Actions actions, QString dialogTitle, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), dialogTitle_(std::move(dialogTitle)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Sa&ved choices:"));
    row->addWidget(label);
    names_ = new QComboBox;
    names_->setObjectName(QStringLiteral("SavedChoicesBox"));
    FormTranslator::keepAsShown(names_); // the names the user gave
    names_->addItems(actions_.names());
    label->setBuddy(names_);
    row->addWidget(names_, 1);
    // The button's clicked signal is connected with this bar as context, so a slot never runs
    // after the bar is destroyed. row is captured by reference, which holds because the lambda is
    // only used inside the constructor.
    const auto addButton = [&](const char* name, const QString& text, auto slot) {
        auto* button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    load_ = addButton("LoadChoicesButton", tr("&Load"), [this] { actions_.load(names_->currentText()); });
    addButton("SaveChoicesButton", tr("&Save as..."), [this] { saveAs(); });
    remove_ = addButton("DeleteChoicesButton", tr("&Delete"), [this] {
        const QString name = names_->currentText();
        // The name leaves the list only when the remove callback reports success, so a failed
        // removal keeps it shown.
        if (!name.isEmpty() && actions_.remove(name))
            names_->removeItem(names_->currentIndex());
    });
    // Any change to the combo's rows, from Save as or Delete alike, refreshes the buttons.
    connect(names_->model(), &QAbstractItemModel::rowsInserted, this, &SavedChoicesBar::followList);
    connect(names_->model(), &QAbstractItemModel::rowsRemoved, this, &SavedChoicesBar::followList);
    // Called once by hand because items added before the connections emitted no signal.
    followList();
}

// Load and Delete only while there is a saved set to act on.
void SavedChoicesBar::followList() {
    const bool any = names_->count() > 0;
    load_->setEnabled(any);
    remove_->setEnabled(any);
}

void SavedChoicesBar::saveAs() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, dialogTitle_, tr("Name:"), QLineEdit::Normal, names_->currentText(), &ok)
            .trimmed();
    // Cancel or a blank name saves nothing.
    if (!ok || name.isEmpty())
        return;
    if (!actions_.save(name)) {
        QMessageBox::warning(this, dialogTitle_, tr("The choices could not be saved."));
        return;
    }
    // Saving under an existing name adds no duplicate entry; either way the saved name becomes the
    // selection.
    if (names_->findText(name) < 0)
        names_->addItem(name);
    names_->setCurrentText(name);
}
