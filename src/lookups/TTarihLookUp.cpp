/*
 * Wraps a QCalendarWidget in a fixed-size tool dialog. showEvent() resets the calendar to today on
 * every showing, activating a day accepts the dialog, and done() copies the calendar's selected
 * date into result_ however the dialog closes; selectedDate() returns that copy.
 */
#include "lookups/TTarihLookUp.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

TTarihLookUp::TTarihLookUp(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      result_(QDate::currentDate()) {
    setObjectName(QStringLiteral("TTarihLookUp"));
    setWindowTitle(tr("Select Date..."));

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    connect(calendar_, &QCalendarWidget::activated, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A fixed size constraint makes the dialog take the calendar's own size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(calendar_);
}

void TTarihLookUp::showEvent(QShowEvent* event) {
    // This runs on every showing, so a reused dialog reopens on today rather than on the last
    // pick.
    calendar_->setSelectedDate(QDate::currentDate());
    calendar_->showSelectedDate();
    QDialog::showEvent(event);
}

void TTarihLookUp::done(int result) {
    result_ = calendar_->selectedDate();
    QDialog::done(result);
}
