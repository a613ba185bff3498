#pragma once

#include <QTextBrowser>

// Shows a page that lies in the program folder (the calendar and tasks pages), so an
// administrator can replace it without rebuilding. A missing page leaves a notice, not a blank.
class LocalPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit LocalPageView(const QString& fileName, QWidget* parent = nullptr);

    QString fileName() const { return fileName_; }
    bool pageFound() const { return found_; }

    // Reads the page again, e.g. after the administrator replaced it.
    void reloadPage();

    static QString missingNotice(const QString& fileName, const QString& folder);

private:
    QString fileName_;
    bool found_ = false;
};
