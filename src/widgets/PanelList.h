#pragma once

#include <QPointer>
#include <QScrollArea>
#include <vector>

class DataSet;
class QLineEdit;
class QPlainTextEdit;

// A detail data set's rows as a scrolling list of panels, each with a small box for a
// number and a several-line text: action steps, quiz questions. Typing into a panel makes
// its row current (storing the row that was being edited) and writes through the data
// layer with its rules; a refusal puts the stored text back.
class PanelList : public QScrollArea {
    Q_OBJECT
public:
    PanelList(DataSet* dataSet, const QString& numberColumn, const QString& textColumn, int visiblePanels,
              QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    QLineEdit* numberBox(int panel) const { return panels_[panel].number; }
    QPlainTextEdit* textBox(int panel) const { return panels_[panel].text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Panel {
        QLineEdit* number;
        QPlainTextEdit* text;
    };

    void scheduleRebuild();
    void rebuild();
    void edited(int row, const QString& column, const QString& text);
    void write(int row, const QString& column, const QString& text);
    int insertRow() const; // the panel of a row being inserted, or -1

    QPointer<DataSet> dataSet_;
    QString numberColumn_;
    QString textColumn_;
    QWidget* body_;
    std::vector<Panel> panels_;
    bool rebuildPending_ = false;
    bool updating_ = false;
    int busy_ = 0;      // handlers running: a rebuild waits for them
    int typedRow_ = -1; // the data set row the user last typed into or clicked
};
