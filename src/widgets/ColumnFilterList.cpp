/*
 * Pops up a list of four fixed filter entries followed by the column's values, and turns the
 * chosen line into an entry kind plus an index into the values. Clicking an entry or activating it
 * with the keyboard calls choose, which closes the popup and then emits chosen.
 */
#include "widgets/ColumnFilterList.h"

#include "i18n/GridTexts.h"

#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {
constexpr int FixedEntries = 4;
}

ColumnFilterList::ColumnFilterList(const QStringList& values, QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("ColumnFilterList"));
    // close() in choose therefore also destroys the popup, which Qt defers until control returns
    // to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    QStringList lines{GridTexts::text(QStringLiteral("StrcxSFilterBoxAllCaption")),
                      GridTexts::text(QStringLiteral("StrcxSFilterBoxCustomCaption")),
                      GridTexts::text(QStringLiteral("StrcxSFilterBoxBlanksCaption")),
                      GridTexts::text(QStringLiteral("StrcxSFilterBoxNonBlanksCaption"))};
    lines += values;
    model_ = new QStringListModel(lines, this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starts on "(All)", so Enter right away chooses it.
    list_->setCurrentIndex(model_->index(0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });
    connect(list_, &QListView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    list_->setFocus();
    resize(240, 300);
}

void ColumnFilterList::choose(int line) {
    if (line < 0 || line >= model_->rowCount())
        return;
    const Entry entry = line < FixedEntries ? Entry(line) : Entry::Value;
    const int value = line < FixedEntries ? -1 : line - FixedEntries;
    // The popup is hidden before receivers handle the choice; deletion comes later, so emitting
    // after close still works.
    close();
    emit chosen(entry, value);
}
