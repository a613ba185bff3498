#pragma once

#include "domain/CalendarFilter.h"
#include "domain/SignedInUser.h"

#include <QWidget>
#include <vector>

class EventCalendarView;
class QButtonGroup;
class QComboBox;
class QLabel;
class QTimer;
class TTrainingDataModule;

// The Calendar panel: the training events on a month, week or agenda, narrowed by classroom,
// instructor, course, event type, trainees' department and status. It follows the events as
// they are stored, and re-reads them every few minutes for other users' changes. Opening an
// event or starting a new one moves the event data set there and asks for its page.
class TCalendarPanel : public QWidget {
    Q_OBJECT
public:
    TCalendarPanel(TTrainingDataModule* module, const SignedInUser& user, QWidget* parent = nullptr);

    // Null when the user's rights do not show the training events.
    EventCalendarView* view() const { return view_; }
    CalendarFilter filter() const;
    // How often other users' changes are read; 0 stops it.
    void setRefreshInterval(int milliseconds);
    int refreshInterval() const;

    void reload();
    void print();

signals:
    // The event data set stands on the event to show (or on a new one): show its page.
    void eventPageWanted();

protected:
    void changeEvent(QEvent* event) override;

private:
    QComboBox* addFilter(const QString& name, const QString& caption);
    void loadFilterChoices();
    QString filterText() const;
    void openEvent(const QString& eventNo);
    void startEvent(const QDate& day);
    void moveEvent(const QString& eventNo, int days);
    void showPeriod();

    TTrainingDataModule* module_;
    SignedInUser user_;
    EventCalendarView* view_ = nullptr;
    QLabel* period_ = nullptr;
    QTimer* refresh_ = nullptr;
    QComboBox* classroom_ = nullptr;
    QComboBox* instructor_ = nullptr;
    QComboBox* course_ = nullptr;
    QComboBox* eventType_ = nullptr;
    QComboBox* department_ = nullptr;
    QComboBox* status_ = nullptr;
    std::vector<QComboBox*> filters_;
    bool mayInsert_ = false;
};
