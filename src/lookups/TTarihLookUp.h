#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

// A month calendar to pick a day from. Opens on today; however it closes, its result is the
// day selected then, so it always answers with a valid date. Double-clicking a day closes it.
class TTarihLookUp : public QDialog {
    Q_OBJECT
public:
    explicit TTarihLookUp(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return calendar_; }
    QDate selectedDate() const { return result_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCalendarWidget* calendar_ = nullptr;
    QDate result_;
};
