/*
 * Replaces a window's texts with translations from a LanguageSession section, and records the
 * built-in text for every key that has no translation. translate marks the window, then, only
 * while the session is active, handles the window's font and title. It then collects named child
 * widgets depth-first, lengthens any duplicate keys with owner names, translates each widget
 * according to its type, and finally handles the window's own actions. Widgets opt out through
 * dynamic properties that keepAsShown and textsTheirOwnWay set before translate runs.
 */
#include "widgets/FormTranslator.h"

#include "i18n/LanguageSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QWizardPage>

namespace {

// Dynamic property names: KeepAsShown leaves a widget's text alone, Translated marks a window as
// done, and OwnTexts stops the walk from entering a widget's children.
const char* const KeepAsShown = "skilloryKeepAsShown";
const char* const Translated = "skilloryTranslated";
const char* const OwnTexts = "skilloryOwnTexts";

bool isNamed(const QObject* object) {
    const QString name = object->objectName();
    // Qt names the parts it makes itself ("qt_", "_q_", "__qt__"); Qt's translations cover them.
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
           !name.startsWith(QLatin1String("_q_")) && !name.startsWith(QLatin1String("__qt__"));
}

// These widgets get no key themselves, but collect still walks into their children.
bool skipped(const QWidget* widget) {
    return qobject_cast<const QSplitter*>(widget) || qobject_cast<const QSplitterHandle*>(widget) ||
           qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget);
}

// Widgets whose inner parts are Qt's own (the scroll buttons of a tab bar, a combo box's list) or
// take their texts another way (the result grid, from the grid texts).
bool holdsOwnTexts(const QWidget* widget) {
    // The widget itself can still get a key; only its children are left out.
    return widget->property(OwnTexts).toBool() || qobject_cast<const QTabBar*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QHeaderView*>(widget) || qobject_cast<const QScrollBar*>(widget);
}

struct Element {
    QWidget* widget;
    QStringList owners; // the element's own name first, then its named owners inside the window
    int depth = 0;      // how many owners its key names
    // With owners {"Ok", "Buttons", "Page"}, depth 0 gives "Ok" and depth 1 gives "Buttons.Ok".
    QString key() const {
        QStringList parts = owners.mid(0, depth + 1);
        std::reverse(parts.begin(), parts.end());
        return parts.join(QLatin1Char('.'));
    }
};

// The window's elements in their order: each widget before the widgets it holds. Other windows
// that the window owns (dialogs) translate themselves when shown.
void collect(QWidget* window, QWidget* widget, const QStringList& ignored, std::vector<Element>& out) {
    // children() keeps creation order, so keys come out in a stable order, with each parent before
    // its children.
    for (QObject* child : widget->children()) {
        auto* element = qobject_cast<QWidget*>(child);
        // A child that is its own window is skipped together with everything it holds.
        if (!element || element->isWindow())
            continue;
        if (isNamed(element) && !skipped(element) && !ignored.contains(element->objectName()) &&
            !element->property(KeepAsShown).toBool()) {
            Element found{element, {element->objectName()}};
            // Walks up to the window but stops before it; unnamed owners add nothing to the key.
            for (QWidget* owner = element->parentWidget(); owner && owner != window;
                 owner = owner->parentWidget())
                if (isNamed(owner))
                    found.owners << owner->objectName();
            out.push_back(std::move(found));
        }
        // The walk also enters widgets that were not collected (unnamed, ignored or kept), so
        // their named children still get keys.
        if (!holdsOwnTexts(element))
            collect(window, element, ignored, out);
    }
}

// Elements that share a name are told apart by as many owners' names as it takes.
void makeKeysUnique(std::vector<Element>& elements) {
    // Each pass lengthens every key that clashes by one owner name, and passes repeat until
    // nothing changes. Two "Name" labels under "Student" and "Teacher" become "Student.Name" and
    // "Teacher.Name". A key with no owners left stays shared, and its widgets share one
    // translation.
    for (bool changed = true; changed;) {
        changed = false;
        QHash<QString, int> uses;
        for (const Element& e : elements)
            ++uses[e.key()];
        for (Element& e : elements) {
            // Every widget sharing a key grows, not only all but one of them.
            if (uses.value(e.key()) > 1 && e.depth + 1 < e.owners.size()) {
                ++e.depth;
                changed = true;
            }
        }
    }
}

// listKey("Pages", "Tabs", 2) gives "Pages_Tabs[2]"; the second arg fills %3 after the first has
// filled %1 and %2.
QString listKey(const QString& name, const char* list, int line) {
    return QStringLiteral("%1_%2[%3]").arg(name, QLatin1String(list)).arg(line);
}

} // namespace

FormTranslator::FormTranslator(LanguageSession& session, QString section, Options options)
    : session_(session), section_(std::move(section)), options_(std::move(options)) {}

FormTranslator::FormTranslator(LanguageSession& session, QString section)
    : FormTranslator(session, std::move(section), Options{}) {}

void FormTranslator::keepAsShown(QWidget* element) {
    element->setProperty(KeepAsShown, true);
}

void FormTranslator::textsTheirOwnWay(QWidget* element) {
    element->setProperty(OwnTexts, true);
}

bool FormTranslator::isTranslated(const QWidget* window) {
    return window->property(Translated).toBool();
}

QString FormTranslator::sectionOf(const QWidget* window) {
    const QString own = window->property("languageSection").toString();
    // Without its own "languageSection" property, a window uses its class name as the section.
    return own.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : own;
}

template <class Set> void FormTranslator::apply(const QString& key, const QString& builtIn, Set set) {
    // A found translation is passed to the setter after spacedAs with the built-in text. Otherwise
    // the built-in text is recorded, wrapped as "<Save>" for "Save" when wrapWritten is set.
    if (const std::optional<QString> translated = session_.formText(section_, key))
        set(LanguageSession::spacedAs(builtIn, *translated));
    else
        session_.completeForm(section_, key,
                              options_.wrapWritten ? QLatin1Char('<') + builtIn + QLatin1Char('>') : builtIn);
}

void FormTranslator::translate(QWidget* window) {
    // Set before the session check, so a window counts as translated even when no language is
    // active.
    window->setProperty(Translated, true);
    if (!session_.isActive())
        return;
    // An unnamed window uses the section name as the prefix for its font and title keys.
    const QString name = window->objectName().isEmpty() ? section_ : window->objectName();
    translateFont(window, name);
    if (!window->property(KeepAsShown).toBool()) // a title its opener gives, like a report's name
        apply(name + QStringLiteral("_Caption"), window->windowTitle(),
              [window](const QString& text) { window->setWindowTitle(text); });
    std::vector<Element> elements;
    collect(window, window, options_.ignored, elements);
    makeKeysUnique(elements);
    // Keys are final only after makeKeysUnique, so translation must come after it.
    for (const Element& element : elements)
        translateElement(element.widget, element.key());
    translateActions(window);
}

void FormTranslator::translateFont(QWidget* window, const QString& name) {
    QFont font = window->font();
    bool changed = false;
    // A translated family replaces the window's font family; with none, the current family is
    // recorded.
    if (const std::optional<QString> family =
            session_.formText(section_, name + QStringLiteral("_FontName"))) {
        font.setFamily(*family);
        changed = true;
    } else {
        session_.completeForm(section_, name + QStringLiteral("_FontName"), font.family());
    }
    const std::optional<QString> size = session_.formText(section_, name + QStringLiteral("_FontSize"));
    // A size is used only when it reads as a positive number; a stored size that is zero or
    // unreadable is neither applied nor recorded again.
    if (size && size->toInt() > 0) {
        font.setPointSize(size->toInt());
        changed = true;
    } else if (!size) {
        session_.completeForm(section_, name + QStringLiteral("_FontSize"),
                              QString::number(font.pointSize()));
    }
    // Qt draws every script with any font; the character set only tells how an old file is coded.
    if (!session_.formText(section_, name + QStringLiteral("_FontCharset")))
        session_.completeForm(section_, name + QStringLiteral("_FontCharset"), QStringLiteral("1"));
    // The font is set only when family or size changed, so a window's inherited font is otherwise
    // left alone.
    if (changed)
        window->setFont(font);
}

void FormTranslator::translateElement(QWidget* element, const QString& name) {
    const QString caption = name + QStringLiteral("_Caption");
    if (auto* tabs = qobject_cast<QTabWidget*>(element)) {
        for (int i = 0; i < tabs->count(); ++i)
            apply(listKey(name, "Tabs", i), tabs->tabText(i),
                  [tabs, i](const QString& text) { tabs->setTabText(i, text); });
    } else if (auto* combo = qobject_cast<QComboBox*>(element)) {
        for (int i = 0; i < combo->count(); ++i)
            apply(listKey(name, "Items", i), combo->itemText(i),
                  [combo, i](const QString& text) { combo->setItemText(i, text); });
    } else if (auto* list = qobject_cast<QListWidget*>(element)) {
        for (int i = 0; i < list->count(); ++i)
            apply(listKey(name, "Items", i), list->item(i)->text(),
                  [list, i](const QString& text) { list->item(i)->setText(text); });
    } else if (qobject_cast<QTableView*>(element) || qobject_cast<QTreeView*>(element)) {
        // Both view types derive from QAbstractItemView, so this cast reaches the shared model().
        QAbstractItemModel* model = static_cast<QAbstractItemView*>(element)->model();
        for (int c = 0; model && c < model->columnCount(); ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            // Only models that let their titles be replaced are plain grids.
            if (!model->setHeaderData(c, Qt::Horizontal, title))
                break;
            apply(listKey(name, "ColumnsCaption", c), title,
                  [model, c](const QString& text) { model->setHeaderData(c, Qt::Horizontal, text); });
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(element)) {
        apply(caption, box->title(), [box](const QString& text) { box->setTitle(text); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(element)) {
        // A button that shows only a picture has empty text and gets no key.
        if (!button->text().isEmpty()) // a picture button has no text to translate
            apply(caption, button->text(), [button](const QString& text) { button->setText(text); });
    } else if (auto* label = qobject_cast<QLabel*>(element)) {
        // Labels that show a pixmap are skipped.
        if (label->pixmap().isNull())
            apply(caption, label->text(), [label](const QString& text) { label->setText(text); });
    } else if (auto* dock = qobject_cast<QDockWidget*>(element)) {
        apply(caption, dock->windowTitle(), [dock](const QString& text) { dock->setWindowTitle(text); });
    } else if (auto* spin = qobject_cast<QSpinBox*>(element)) {
        if (!spin->suffix().isEmpty())
            apply(name + QStringLiteral("_Suffix"), spin->suffix(),
                  [spin](const QString& text) { spin->setSuffix(text); });
        if (!spin->specialValueText().isEmpty())
            apply(name + QStringLiteral("_SpecialValueText"), spin->specialValueText(),
                  [spin](const QString& text) { spin->setSpecialValueText(text); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(element)) {
        if (!edit->placeholderText().isEmpty())
            apply(name + QStringLiteral("_PlaceholderText"), edit->placeholderText(),
                  [edit](const QString& text) { edit->setPlaceholderText(text); });
    } else if (auto* page = qobject_cast<QWizardPage*>(element)) {
        apply(caption, page->title(), [page](const QString& text) { page->setTitle(text); });
        if (!page->subTitle().isEmpty())
            apply(name + QStringLiteral("_SubTitle"), page->subTitle(),
                  [page](const QString& text) { page->setSubTitle(text); });
    }
}

void FormTranslator::translateActions(QWidget* window) {
    for (QAction* action : window->findChildren<QAction*>()) {
        // findChildren searches the whole tree, so unnamed, ignored and separator actions are
        // dropped here.
        if (!isNamed(action) || options_.ignored.contains(action->objectName()) || action->isSeparator())
            continue;
        auto* owner = qobject_cast<QWidget*>(action->parent());
        // The owner must be a widget of this window and not a menu.
        if (!owner || owner->window() != window || qobject_cast<QMenu*>(owner))
            continue; // a menu item, or an action of another window
        apply(action->objectName() + QStringLiteral("_Caption"), action->text(),
              [action](const QString& text) {
                  // A tip that repeats the caption (with the key that triggers it) follows the caption.
                  const QString tip = action->toolTip();
                  // Compares against the old text, because setText comes later: with text "Save",
                  // tip "Save (Ctrl+S)" and translation "Store", the tip becomes "Store (Ctrl+S)".
                  if (tip.startsWith(action->text()))
                      action->setToolTip(text + tip.mid(action->text().size()));
                  action->setText(text);
              });
    }
}
