/*
 * Builds a record page: a toolbar bound to the data set on top, then a scrolling body to which
 * pages add groups, field grids, tabs and detail lists. Each editor made here gets a FieldBinding
 * to its column, kept in bindings_. The toolbar calls commitFields before any action that hands
 * data over, and commitFields checks detail grids first and then those bindings. Buttons start
 * wired to a "later version" notice through comesLater, and connectActions, connectList,
 * connectAdd and connectRemove later replace it with the real work. Lookups by name depend on the
 * object names built here from a field name plus a suffix.
 */
#include "windows/RecordPage.h"
#include "widgets/FormTranslator.h"

#include "widgets/PromptFor.h"

#include "engine/Abort.h"
#include "engine/DataSet.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "widgets/FieldBinding.h"
#include "widgets/PanelList.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The toolbar's name comes from the page name: page "Course" gives "CourseToolBar", and through
// the toolbar its actions get names such as "CourseToolBarFirstAction".
RecordPage::RecordPage(const QString& name, const QString& title, DataSet* dataSet, QWidget* parent)
    : QWidget(parent), title_(title), dataSet_(dataSet) {
    setObjectName(name);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    toolbar_ = new RecordToolbar(name + QStringLiteral("ToolBar"), dataSet_, this);
    outer->addWidget(toolbar_);
    // The record actions' keys work anywhere on the page.
    for (int i = 0; i < RecordToolbar::ActionCount; ++i)
        addAction(toolbar_->action(RecordToolbar::Action(i)));
    // A false result from commitFields stops the action, so no move or post runs while an editor
    // holds a value that cannot be handed over.
    toolbar_->setBeforeAction([this] { return commitFields(); });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    // A resizable widget makes the body follow the viewport's width; content_ is where addGroup
    // and addTabs append when given no other layout.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    body->setObjectName(name + QStringLiteral("Body"));
    content_ = new QVBoxLayout(body);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
}

// Searches all descendants for the name makeEditor gave, so field "Hours" is found as "HoursEdit";
// null when no such field exists.
QWidget* RecordPage::editor(const QString& name) const {
    return findChild<QWidget*>(name + QStringLiteral("Edit"));
}

QToolButton* RecordPage::pickButton(const QString& name) const {
    return findChild<QToolButton*>(name + QStringLiteral("Button"));
}

// Linear, case-insensitive search in creation order; when two fields bind the same column the
// first one wins, and null means no field shows it.
FieldBinding* RecordPage::binding(const QString& column) const {
    for (FieldBinding* b : bindings_)
        if (b->column().compare(column, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QGroupBox* RecordPage::addGroup(const QString& name, const QString& caption, QBoxLayout* into) {
    // Created without a parent; adding it to the layout reparents it under that layout's widget.
    auto* group = new QGroupBox(caption);
    group->setObjectName(name);
    (into ? into : content_)->addWidget(group);
    return group;
}

QWidget* RecordPage::makeEditor(const Field& field, QWidget* parent) {
    QWidget* editor = nullptr;
    switch (field.editor) {
    case Editor::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(60);
        editor = memo;
        break;
    }
    case Editor::List:
    case Editor::Keyed: {
        auto* combo = new QComboBox(parent);
        // List combos take free text as well as entries; Keyed combos only select one of their
        // entries, and NoInsert keeps typed text out of the entry list either way.
        combo->setEditable(field.editor == Editor::List);
        combo->setInsertPolicy(QComboBox::NoInsert);
        editor = combo;
        break;
    }
    case Editor::Line:
        editor = new QLineEdit(parent);
        break;
    }
    editor->setObjectName(QLatin1String(field.name) + QStringLiteral("Edit"));
    // Without a data set the editor stays unbound, so commitFields never checks it and binding()
    // never finds it; a non-editable field gets a read-only binding owned by the page.
    if (dataSet_)
        bindings_.push_back(new FieldBinding(dataSet_, QString::fromLatin1(field.column), field.kind, editor,
                                             !field.editable, this));
    return editor;
}

// Each label/field pair takes four grid columns: the label at slot*4 and the editor cell from
// slot*4+1 over two columns. With columns=2 a row holds labels at 0 and 4 and cells at 1-2 and
// 5-6, while a memo cell spans columns*4-1 = 7 columns from 1 to the row's end.
void RecordPage::addFields(QWidget* container, const std::vector<Field>& fields, int columns) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    int slot = 0;
    for (const Field& field : fields) {
        const bool wide = field.editor == Editor::Memo;
        // A memo reached while a row is partly filled starts a fresh row, so it can span the full
        // width.
        if (wide && slot > 0) {
            ++row;
            slot = 0;
        }
        auto* label = new QLabel(QString::fromUtf8(field.caption), container);
        label->setObjectName(QLatin1String(field.name) + QStringLiteral("Label"));
        QWidget* editor = makeEditor(field, container);
        label->setBuddy(editor);
        const int column = slot * 4;
        // Memo labels sit at the top of their taller editor; others are centred against it.
        grid->addWidget(label, row, column,
                        wide ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(editor, 1);
        // The pick button starts disabled as an editing button and shows the notice until
        // connectActions takes it over; pickFields_ keeps a copy of the Field for that.
        if (field.pick != Pick::None) {
            QToolButton* pick = makeButton(QLatin1String(field.name) + QStringLiteral("Button"),
                                           tr("Pick %1 from a list").arg(QString::fromUtf8(field.caption)),
                                           QStyle::SP_CustomBase, container);
            // SP_CustomBase gives the button no icon, so it shows "?" as text instead.
            pick->setText(QStringLiteral("?"));
            pick->setToolButtonStyle(Qt::ToolButtonTextOnly);
            addEditingButton(pick);
            comesLater(pick, tr("Picking from a list"));
            pickFields_.emplace_back(pick, field);
            cell->addWidget(pick);
        }
        if (field.hint) {
            auto* hint = new QLabel(QString::fromUtf8(field.hint), container);
            hint->setObjectName(QLatin1String(field.name) + QStringLiteral("HintLabel"));
            cell->addWidget(hint);
        }
        grid->addLayout(cell, row, column + 1, 1, wide ? columns * 4 - 1 : 2);
        // Stretch goes to the editor columns only, so extra width widens the fields while labels
        // keep their size.
        grid->setColumnStretch(column + 1, 1);
        // After a memo, or once `columns` pairs fill a row, the next field starts a new row.
        if (wide || ++slot == columns) {
            ++row;
            slot = 0;
        }
    }
    // An existing box layout receives the grid, so several addFields calls on one group stack
    // vertically; otherwise the grid becomes the container's layout.
    if (auto* box = qobject_cast<QBoxLayout*>(container->layout()))
        box->addLayout(grid);
    else
        container->setLayout(grid);
}

QTabWidget* RecordPage::addTabs(const QString& name, QBoxLayout* into) {
    auto* tabs = new QTabWidget;
    tabs->setObjectName(name);
    (into ? into : content_)->addWidget(tabs, 1);
    return tabs;
}

void RecordPage::addMemoTab(QTabWidget* tabs, const Field& field) {
    auto* page = new QWidget(tabs);
    page->setObjectName(QLatin1String(field.name) + QStringLiteral("Tab"));
    auto* layout = new QVBoxLayout(page);
    // The memo editor is bound like any other field, so commitFields checks it too.
    layout->addWidget(makeEditor(field, page));
    tabs->addTab(page, QString::fromUtf8(field.caption));
}

QToolButton* RecordPage::makeButton(const QString& name, const QString& tip, QStyle::StandardPixmap icon,
                                    QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // SP_CustomBase means no icon; the tip also serves as the accessible name for icon-only
    // buttons.
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(style()->standardIcon(icon));
    return button;
}

DataGrid* RecordPage::addDetailGrid(QWidget* container, const QString& name, DataSet* detail,
                                    std::vector<DataSetModel::Column> columns,
                                    QList<QAbstractButton*> extraButtons) {
    // The model and the grid are parented to the container, which owns them.
    auto* model = new DataSetModel(detail, std::move(columns), container);
    auto* grid = new DataGrid(model, container);
    grid->setObjectName(name + QStringLiteral("Grid"));
    addDetailList(container, name, grid, extraButtons);
    return grid;
}

PanelList* RecordPage::addDetailPanels(QWidget* container, const QString& name, DataSet* detail,
                                       const QString& numberColumn, const QString& textColumn,
                                       int visiblePanels) {
    auto* panels = new PanelList(detail, numberColumn, textColumn, visiblePanels, container);
    panels->setObjectName(name + QStringLiteral("Panels"));
    addDetailList(container, name, panels, {});
    return panels;
}

// Button column order: the extras first, then Add and Remove named from `name`, e.g. "Courses"
// gives "CoursesAddButton" and "CoursesRemoveButton". Every one of them starts disabled as an
// editing button; extras keep whatever connections they already have, while Add and Remove show
// the notice until connectAdd or connectRemove take them over.
void RecordPage::addDetailList(QWidget* container, const QString& name, QWidget* list,
                               QList<QAbstractButton*> extraButtons) {
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    for (QAbstractButton* extra : extraButtons) {
        extra->setParent(container);
        buttons->addWidget(extra);
        addEditingButton(extra);
    }
    for (const auto& [suffix, tip, icon] :
         {std::tuple{"AddButton", "Add a row", QStyle::SP_FileDialogNewFolder},
          std::tuple{"RemoveButton", "Remove the row", QStyle::SP_TrashIcon}}) {
        QToolButton* button =
            makeButton(name + QLatin1String(suffix), QString::fromLatin1(tip), icon, container);
        addEditingButton(button);
        comesLater(button, QString::fromLatin1(tip));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    // The row takes stretch 1 in an existing box layout; otherwise a new vertical layout is set on
    // the container.
    if (auto* box = qobject_cast<QBoxLayout*>(container->layout()))
        box->addLayout(row, 1);
    else {
        auto* layout = new QVBoxLayout(container);
        layout->addLayout(row, 1);
    }
}

void RecordPage::addEditingButton(QAbstractButton* button) {
    editingButtons_.push_back(button);
    // Stays disabled until setEditingButtonsEnabled(true) switches the whole set at once.
    button->setEnabled(false);
}

void RecordPage::setEditingButtonsEnabled(bool enabled) {
    for (QAbstractButton* button : editingButtons_)
        button->setEnabled(enabled);
}

void RecordPage::comesLater(QAbstractButton* button, const QString& what) {
    // The page is the connection's context, so takeOver, which drops every clicked connection,
    // also removes this notice.
    connect(button, &QAbstractButton::clicked, this, [this, what] { tellComesLater(what); });
}

void RecordPage::comesLater(QAction* action, const QString& what) {
    connect(action, &QAction::triggered, this, [this, what] { tellComesLater(what); });
}

void RecordPage::tellComesLater(const QString& what) {
    // The notice is shown through the prompt of this page's data set.
    promptFor(dataSet()).message(QStringLiteral("%1 comes in a later version of Skillory.").arg(what));
}

void RecordPage::addPageButtons(const QList<PageButton>& buttons) {
    struct Spec {
        const char* name;
        const char* text;
        QStyle::StandardPixmap icon;
        const char* later;
    };
    // Indexed by int(PageButton), so the rows must stay in the enum's order: List, Print, Help,
    // About, Import.
    static const Spec specs[] = {
        {"List", "List", QStyle::SP_FileDialogListView, "Picking a record from a list"},
        {"Print", "Print", QStyle::SP_FileIcon, "The printed report"},
        {"Help", "Help", QStyle::SP_DialogHelpButton, "Help"},
        {"About", "About Zorvek", QStyle::SP_MessageBoxInformation, "The about box"},
        {"Import", "Import", QStyle::SP_ArrowDown, "Importing employees"},
    };
    for (PageButton which : buttons) {
        const Spec& spec = specs[int(which)];
        QAction* action = toolbar_->addButton(QString::fromLatin1(spec.name), QString::fromLatin1(spec.text),
                                              style()->standardIcon(spec.icon));
        comesLater(action, QString::fromLatin1(spec.later));
        // Keyed by the enum value; adding the same button twice puts a second action on the
        // toolbar and leaves only the later one in the hash.
        pageButtons_.insert(int(which), action);
    }
}

// Does nothing when the page never added that button.
void RecordPage::connectPageButton(PageButton which, std::function<void()> handler) {
    QAction* action = pageButton(which);
    if (!action)
        return;
    // Dropping every triggered connection with this page as receiver means a second call replaces
    // the earlier handler instead of adding to it.
    disconnect(action, &QAction::triggered, this, nullptr); // the "later version" notice goes
    connect(action, &QAction::triggered, this, std::move(handler));
}

// Ignored when `name` is not a combo. Signals are blocked so clearing and refilling emits no index
// changes, then the combo's binding is refreshed so the current record's value is shown against
// the new entries.
void RecordPage::setChoices(const QString& name, const ChoiceList& choices) {
    auto* combo = qobject_cast<QComboBox*>(editor(name));
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    FormTranslator::keepAsShown(combo); // the choices are data
    combo->clear();
    for (const auto& [text, value] : choices)
        combo->addItem(text, value);
    for (FieldBinding* b : bindings_)
        if (b->editor() == combo)
            b->refresh();
}

// An open cell editor in any detail grid is committed first, and a refusal stops everything. Then
// bindings are checked in creation order and only the first invalid one is reported.
bool RecordPage::commitFields() {
    for (DataGrid* grid : findChildren<DataGrid*>())
        if (!grid->commitEditor())
            return false;
    for (FieldBinding* b : bindings_) {
        if (b->isValid())
            continue;
        // Strips the "Edit" suffix that makeEditor added: "HoursEdit" gives "Hours", whose label
        // is "HoursLabel"; a memo tab has no label, so the bare base name is shown.
        const QString base = b->editor()->objectName().chopped(4); // "...Edit"
        const auto* label = findChild<QLabel*>(base + QStringLiteral("Label"));
        promptFor(dataSet()).warning(QStringLiteral("\"%1\" does not hold a valid value. %2")
                                         .arg(label ? label->text() : base, b->hint()));
        b->editor()->setFocus();
        return false;
    }
    return true;
}

// Only the toolbar's record actions are latched off; the page buttons added through addButton are
// not among them. Disabling each direct child other than the toolbar covers the scroll area and
// everything within it.
void RecordPage::lockOut() {
    toolbar_->disableForGood();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != toolbar_)
            child->setEnabled(false); // and with it every editor, grid and button inside
}

// Removes every clicked connection of the button, not only the notice.
void RecordPage::takeOver(QAbstractButton* button) {
    // The "comes in a later version" notice goes; the real action replaces it.
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
}

// Each handler uses dataSet_ without a null check, so this expects a page built with a data set.
// The pick writes `into` when set and `column` otherwise, e.g. a key column behind a shown display
// name.
void RecordPage::connectActions(Pickers* pickers) {
    for (auto& [button, field] : pickFields_) {
        takeOver(button);
        const Field f = field;
        const QString into = QString::fromLatin1(f.into ? f.into : f.column);
        connect(button, &QAbstractButton::clicked, this, [this, pickers, f, into] {
            // The target column's current text is read before picking and passed to the course and
            // employee pickers as their starting point.
            const QString current = dataSet_->text(into);
            ActionGuard::run(this, [&] {
                QVariant value;
                switch (f.pick) {
                case Pick::Date:
                    // A picked date is stored as a date-time at midnight.
                    value = QDateTime(pickers->PickDate(), QTime(0, 0));
                    break;
                case Pick::Course:
                    value = pickers->PickCourse(current);
                    break;
                case Pick::Employee:
                    value = pickers->PickEmployee(current);
                    break;
                case Pick::Instructor:
                    value = pickers->PickInstructor();
                    break;
                case Pick::TrainingType:
                    value = pickers->PickTrainingType();
                    break;
                case Pick::EventType:
                    value = pickers->PickEventType();
                    break;
                case Pick::Position:
                    value = pickers->PickPosition();
                    break;
                case Pick::Department:
                    value = pickers->PickDepartment();
                    break;
                case Pick::User:
                    value = pickers->PickUser();
                    break;
                // pickFields_ only receives fields whose pick is not None, and returning here
                // skips the write.
                case Pick::None:
                    return;
                }
                // Written as it comes back: an empty pick empties the column.
                dataSet_->assignValue(into, value);
            });
        });
    }
}

// After the fields commit, an invalid key, an empty one or "0" counts as nothing picked, so the
// current record stays.
void RecordPage::connectList(std::function<QVariant()> pickKey) {
    connectPageButton(PageButton::List, [this, pickKey] {
        if (!commitFields())
            return;
        ActionGuard::run(this, [&] {
            const QVariant key = pickKey();
            if (key.isValid() && !key.toString().isEmpty() && key.toString() != QLatin1String("0"))
                dataSet_->locate(key);
        });
    });
}

void RecordPage::connectAdd(QAbstractButton* button, DataSet* master, DataSet* detail,
                            std::function<void(DataSet&)> fill, bool keepOpen) {
    takeOver(button);
    connect(button, &QAbstractButton::clicked, this, [this, button, master, detail, fill, keepOpen] {
        if (!commitFields()) // what was typed elsewhere on the page goes first
            return;
        // With a master that is not inserting and has no record, the click ends silently.
        if (master && master->state() != DataSet::State::Insert && master->isEmpty())
            return;
        // A row never waits for an unsaved record: the record is stored first, so the row
        // carries its final key (an identity, a number that turned out taken) or is not added.
        if (master && master->state() == DataSet::State::Insert &&
            !ActionGuard::run(button, [master] { master->post(); }))
            return;
        // A failed append stops here with nothing to undo.
        if (!ActionGuard::run(button, [detail] { detail->append(); }))
            return;
        // A picker that cannot read its table says so; the row goes either way.
        if (!ActionGuard::run(this, [&] { fill(*detail); })) {
            detail->cancel();
            return;
        }
        // keepOpen leaves the appended row unposted for the user to complete.
        if (keepOpen)
            return;
        try {
            detail->post();
        } catch (const std::exception&) {
            detail->cancel(); // refused rows go without a word of their own
        }
    });
}

// Removes the detail's current row only after the page's fields commit; a refused commit leaves
// the row in place.
void RecordPage::connectRemove(QAbstractButton* button, DataSet* detail) {
    takeOver(button);
    connect(button, &QAbstractButton::clicked, this, [this, button, detail] {
        if (commitFields())
            ActionGuard::run(button, [detail] { detail->remove(); });
    });
}
