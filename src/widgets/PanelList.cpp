/*
 * Shows one panel per data set row, plus one after them for a row being inserted. The panels are
 * rebuilt from scratch when the rows reload or the state changes. Typing goes through edited and
 * write, which make the row current when needed and set the value; ActionGuard::run returns false
 * on a refusal. Moving the current row can reload rows or open message boxes, so scheduleRebuild
 * defers rebuilds to the event loop and holds them while busy_ counts a running handler, which
 * asks again on exit. Focus and cursor position carry across a rebuild into the row last typed
 * into.
 */
#include "widgets/PanelList.h"

#include "engine/DataSet.h"
#include "engine/UnknownColumn.h"
#include "widgets/ActionGuard.h"
#include "widgets/FieldFormat.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The text box height in lines, also used for the list's minimum height.
constexpr int TextLines = 3;
}

PanelList::PanelList(DataSet* dataSet, const QString& numberColumn, const QString& textColumn,
                     int visiblePanels, QWidget* parent)
    : QScrollArea(parent), dataSet_(dataSet), numberColumn_(numberColumn), textColumn_(textColumn) {
    // Unknown columns are reported, but construction goes on.
    for (const QString& name : {numberColumn_, textColumn_})
        if (!dataSet_->hasColumn(name))
            UnknownColumn::report(dataSet_->name(), name, "panel list");
    setWidgetResizable(true);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("panelListBody"));
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    layout->addStretch(1);
    setWidget(body_);
    // For example, with a line spacing of 16 a panel is 16*3+16=64 high, so three visible panels
    // need 3*(64+4)+8=212. The 4 matches the layout spacing.
    const int panelHeight = fontMetrics().lineSpacing() * TextLines + 16;
    setMinimumHeight(visiblePanels * (panelHeight + 4) + 8);

    connect(dataSet_, &DataSet::rowsReloaded, this, &PanelList::scheduleRebuild);
    connect(dataSet_, &DataSet::stateChanged, this, &PanelList::scheduleRebuild);
    rebuild();
}

int PanelList::insertRow() const {
    // The insert panel comes after the stored rows: with 5 rows it is panel 5.
    return dataSet_->state() == DataSet::State::Insert ? dataSet_->rowCount() : -1;
}

// Rebuilt after the event that asked for it, never while an editor of it is still busy.
void PanelList::scheduleRebuild() {
    // Repeated requests before the timer fires share one rebuild.
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A message box inside a handler runs events: the editor that called must survive it.
        if (busy_ > 0)
            return; // the handler asks again on its way out
        rebuildPending_ = false;
        rebuild();
    });
}

void PanelList::rebuild() {
    if (!dataSet_)
        return;
    // Whoever was typing goes on typing in the same row, wherever the re-read put it.
    int focusRow = -1;
    bool focusText = false;
    int cursor = 0;
    for (int i = 0; i < int(panels_.size()); ++i) {
        if (panels_[i].number->hasFocus()) {
            focusRow = i;
            cursor = panels_[i].number->cursorPosition();
        } else if (panels_[i].text->hasFocus()) {
            focusRow = i;
            focusText = true;
            cursor = panels_[i].text->textCursor().position();
        }
    }
    for (const Panel& panel : panels_)
        delete panel.number->parentWidget();
    panels_.clear();

    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    const int rows = dataSet_->rowCount() + (insertRow() >= 0 ? 1 : 0);
    // updating_ keeps textChanged from setPlainText, and focus changes, from writing back into the
    // data set.
    updating_ = true;
    for (int row = 0; row < rows; ++row) {
        auto* frame = new QFrame(body_);
        frame->setObjectName(QStringLiteral("panel%1").arg(row));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(4, 4, 4, 4);
        auto* number = new QLineEdit(frame);
        number->setObjectName(QStringLiteral("numberEdit"));
        number->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* text = new QPlainTextEdit(frame);
        text->setObjectName(QStringLiteral("textEdit"));
        text->setTabChangesFocus(true);
        text->setFixedHeight(fontMetrics().lineSpacing() * TextLines + 10);
        line->addWidget(number, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        const bool inserting = row == insertRow();
        number->setText(FieldFormat::toText(FieldFormat::Kind::Integer,
                                            inserting ? dataSet_->value(numberColumn_)
                                                      : dataSet_->valueAt(row, numberColumn_)));
        text->setPlainText(
            (inserting ? dataSet_->value(textColumn_) : dataSet_->valueAt(row, textColumn_)).toString());
        number->setProperty("panelRow", row);
        text->setProperty("panelRow", row);
        number->installEventFilter(this);
        text->installEventFilter(this);
        connect(number, &QLineEdit::textEdited, this,
                [this, row](const QString& t) { edited(row, numberColumn_, t); });
        connect(text, &QPlainTextEdit::textChanged, this,
                [this, row, text] { edited(row, textColumn_, text->toPlainText()); });
        // Each panel goes before the trailing stretch, so panels stay packed at the top.
        layout->insertWidget(layout->count() - 1, frame);
        panels_.push_back({number, text});
    }
    updating_ = false;
    // When an editor had focus, focus goes to the data set row last typed into or clicked, since
    // the re-read may have moved it. typedRow_ is then cleared so a later rebuild does not reuse
    // it.
    if (focusRow >= 0 && typedRow_ >= 0)
        focusRow = typedRow_;
    typedRow_ = -1;
    if (focusRow >= 0 && focusRow < int(panels_.size())) {
        if (focusText) {
            QTextCursor c = panels_[focusRow].text->textCursor();
            // The old cursor is clamped to the new text's length.
            c.setPosition(std::min(cursor, int(panels_[focusRow].text->toPlainText().size())));
            panels_[focusRow].text->setTextCursor(c);
            panels_[focusRow].text->setFocus();
        } else {
            panels_[focusRow].number->setCursorPosition(cursor);
            panels_[focusRow].number->setFocus();
        }
    }
}

// Clicking into a panel makes its row the one the list's buttons act on.
bool PanelList::eventFilter(QObject* watched, QEvent* event) {
    // No move is needed for the insert panel or for the row that is already current.
    if (event->type() == QEvent::FocusIn && !updating_ && dataSet_) {
        const int row = watched->property("panelRow").toInt();
        if (row != insertRow() && row != dataSet_->currentIndex()) {
            // busy_ keeps a rebuild that the move triggers from deleting this editor while
            // setCurrentIndex or its message boxes run.
            ++busy_;
            const bool moved = ActionGuard::run(this, [&] { dataSet_->setCurrentIndex(row); });
            typedRow_ = moved ? dataSet_->currentIndex() : -1;
            --busy_;
            // A new rebuild is needed when one was requested during the move or when the move was
            // refused. The flag is cleared first, because scheduleRebuild returns early while it
            // is set and the earlier timer has already given up.
            if (rebuildPending_ || !moved) {
                rebuildPending_ = false;
                scheduleRebuild();
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// Edits are ignored while a rebuild fills the editors or after the data set is gone.
void PanelList::edited(int row, const QString& column, const QString& text) {
    if (updating_ || !dataSet_)
        return;
    // As in eventFilter, busy_ holds back any rebuild until write has finished.
    ++busy_;
    write(row, column, text);
    --busy_;
    if (rebuildPending_) {
        rebuildPending_ = false;
        scheduleRebuild();
    }
}

void PanelList::write(int row, const QString& column, const QString& text) {
    int target = row;
    // A panel other than the insert panel must become current first. If that is refused or the row
    // is not found, the panels are rebuilt from the data.
    if (row != insertRow()) {
        // Another row was being edited or inserted: it is stored (or refused) first, and the
        // rows may come back in another order.
        bool found = false;
        const bool moved = ActionGuard::run(this, [&] { found = dataSet_->setCurrentIndex(row); });
        if (!moved || !found) {
            scheduleRebuild();
            return;
        }
        // The row's index after the move can differ from the panel index if the rows came back
        // reordered.
        target = dataSet_->currentIndex();
    }
    typedRow_ = target;
    QVariant value = text;
    if (column == numberColumn_) {
        bool ok = false;
        value = FieldFormat::fromText(FieldFormat::Kind::Integer, text, &ok);
        // panels_[row] is still the panel typed into, since no rebuild runs while busy_ is set.
        QLineEdit* box = panels_[row].number;
        // A bad number is tinted and given a tooltip, and nothing is written; the typed text stays
        // for correction.
        box->setStyleSheet(ok ? QString() : QStringLiteral("background-color: #fde2e2;"));
        box->setToolTip(ok ? QString() : tr("Type a whole number."));
        if (!ok)
            return;
    }
    // The value goes to the current row, which is the target row after the move above.
    if (!ActionGuard::run(this, [&] { dataSet_->setValue(column, value); }))
        scheduleRebuild(); // refused: the stored text comes back
}
