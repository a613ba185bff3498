#pragma once

#include "widgets/DataGrid.h"
#include "widgets/FieldFormat.h"
#include "windows/RecordToolbar.h"

#include <QAbstractButton>
#include <QHash>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <vector>

class DataSet;
class FieldBinding;
class PanelList;
class Pickers;
class QBoxLayout;
class QGroupBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// One record page: the record toolbar over a data set and, below it, groups of labelled
// fields bound to the record's columns, tabs and detail grids. Pages describe their fields
// in tables; this class builds them.
class RecordPage : public QWidget {
    Q_OBJECT
public:
    enum class Editor { Line, Memo, List, Keyed };
    // What a field's "?" button picks from.
    enum class Pick {
        None,
        Date,
        Course,
        Employee,
        Instructor,
        TrainingType,
        EventType,
        Position,
        Department,
        User
    };

    struct Field {
        const char* name; // object names: name + "Label", name + "Edit", name + "Button"
        const char* caption;
        const char* column; // the column shown (a display column for looked-up names)
        FieldFormat::Kind kind = FieldFormat::Kind::Text;
        bool editable = true;
        Pick pick = Pick::None; // a "?" button beside the field picks its value from a list
        Editor editor = Editor::Line;
        const char* hint = nullptr; // a word after the field ("hours")
        const char* into = nullptr; // the column the pick writes (default: column)
    };

    // The buttons a page may have after its record actions.
    enum class PageButton { List, Print, Help, About, Import };

    RecordPage(const QString& name, const QString& title, DataSet* dataSet, QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    DataSet* dataSet() const { return dataSet_; }
    RecordToolbar* toolbar() const { return toolbar_; }
    QWidget* editor(const QString& name) const;
    QToolButton* pickButton(const QString& name) const;
    FieldBinding* binding(const QString& column) const;

    // Buttons usable only while the page's record is edited or inserted.
    void addEditingButton(QAbstractButton* button);
    void setEditingButtonsEnabled(bool enabled);
    const std::vector<QAbstractButton*>& editingButtons() const { return editingButtons_; }

    // A page button, or null when the page has none.
    QAction* pageButton(PageButton which) const { return pageButtons_.value(int(which)); }
    void connectPageButton(PageButton which, std::function<void()> handler);

    // Gives the list widget of a List or Keyed field its entries (text, stored value).
    void setChoices(const QString& name, const ChoiceList& choices);

    // Hands what was typed to the data layer; false (with a hint) when a field holds no valid value.
    bool commitFields();

    // Connects the "?" buttons, "List" and the page's own actions to the pickers.
    virtual void connectActions(Pickers* pickers);

    // For a page the user may not use: its record actions and everything below its toolbar
    // are disabled for good, so neither a click nor a key reaches them.
    void lockOut();
    bool isLockedOut() const { return toolbar_->isDisabledForGood(); }

protected:
    QVBoxLayout* content() const { return content_; }
    // Adds the page's buttons in this order; until an action is connected to one, pressing
    // it says that it comes in a later version.
    void addPageButtons(const QList<PageButton>& buttons);
    QGroupBox* addGroup(const QString& name, const QString& caption, QBoxLayout* into = nullptr);
    // Lays the fields out in a grid of `columns` label/field pairs; memo fields take a whole row.
    void addFields(QWidget* container, const std::vector<Field>& fields, int columns = 2);
    QTabWidget* addTabs(const QString& name, QBoxLayout* into = nullptr);
    // A page of a tab holding one memo field.
    void addMemoTab(QTabWidget* tabs, const Field& field);
    // A detail grid with add and remove buttons at its right.
    DataGrid* addDetailGrid(QWidget* container, const QString& name, DataSet* detail,
                            std::vector<DataSetModel::Column> columns,
                            QList<QAbstractButton*> extraButtons = {});
    // A detail list of panels (number and text) with add and remove buttons at its right.
    PanelList* addDetailPanels(QWidget* container, const QString& name, DataSet* detail,
                               const QString& numberColumn, const QString& textColumn, int visiblePanels);
    QToolButton* makeButton(const QString& name, const QString& tip, QStyle::StandardPixmap icon,
                            QWidget* parent);
    // What a button not yet built says when pressed.
    void comesLater(QAbstractButton* button, const QString& what);
    void comesLater(QAction* action, const QString& what);
    // "List": picks a key and makes its record current; nothing moves when none is found.
    void connectList(std::function<QVariant()> pickKey);
    // A detail add button: stop without a message when the master has no record; append a
    // row (with the rules); fill it (a refused or failed fill cancels the row); store it unless
    // keepOpen, cancelling silently when the database refuses.
    void connectAdd(QAbstractButton* button, DataSet* master, DataSet* detail,
                    std::function<void(DataSet&)> fill, bool keepOpen = false);
    void connectRemove(QAbstractButton* button, DataSet* detail);
    static void takeOver(QAbstractButton* button);

private:
    void tellComesLater(const QString& what);
    QWidget* makeEditor(const Field& field, QWidget* parent);
    // Places a detail list with its buttons (extra ones first, then add and remove).
    void addDetailList(QWidget* container, const QString& name, QWidget* list,
                       QList<QAbstractButton*> extraButtons);

    QString title_;
    DataSet* dataSet_;
    RecordToolbar* toolbar_;
    QVBoxLayout* content_;
    std::vector<FieldBinding*> bindings_;
    std::vector<QAbstractButton*> editingButtons_;
    std::vector<std::pair<QToolButton*, Field>> pickFields_;
    QHash<int, QAction*> pageButtons_;
};
