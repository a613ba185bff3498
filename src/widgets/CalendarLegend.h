#pragma once

#include <QWidget>

class MsgLangRes;

// What the calendar's colours, marks and tile shapes mean, in one line under it.
class CalendarLegend : public QWidget {
    Q_OBJECT
public:
    explicit CalendarLegend(const MsgLangRes& messages, QWidget* parent = nullptr);
};
