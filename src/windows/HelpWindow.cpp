/*
 * Shows a help book from the program's resources in a browser with Back, Forward, Home and
 * find-in-page. showTopic keeps a single window through a guarded pointer, creating it on first
 * use and reusing it while it lives. Each topic is shown by setting the book's URL with the topic
 * as fragment. goToTopic falls back to the overview when hasTopic rejects a topic. The anchor
 * names found in the loaded book are collected once at construction.
 */
#include "windows/HelpWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

// The book lives in a static library: its resource must be registered by hand, or the
// linker leaves it out of the program. Outside any namespace, as the macro requires.
static void registerHelpResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {
// The QPointer turns null when the window is deleted, for example on close of an unowned window,
// so the next showTopic builds a new one.
QPointer<HelpWindow>& sharedWindow() {
    static QPointer<HelpWindow> window;
    return window;
}
} // namespace

QStringList HelpWindow::topics() {
    return {Overview, Requests, TrainingEvents, Courses, Quiz,   Employee, Descriptions,
            Calendar, Tasks,    Toolbar,        Rights,  Search, Reports};
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // A function-local static is initialised once per program, so the resource is registered
    // before the first book load and never twice.
    static const bool registered = (registerHelpResources(), true);
    Q_UNUSED(registered);

    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Skillory Help"));
    resize(720, 560);
    // Without an owner nothing else would free it; with one, keep it (and its history) for next time.
    if (!parent)
        setAttribute(Qt::WA_DeleteOnClose);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Links with external schemes go to the system's browser instead of being loaded into the help
    // view.
    browser_->setOpenExternalLinks(true);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("helpToolBar"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("helpBackAction"));
    back->setShortcut(QKeySequence::Back);
    // Back and Forward start disabled; the browser's availability signals switch them on and off
    // from then on.
    back->setEnabled(false);
    QAction* forward =
        toolBar_->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"));
    forward->setObjectName(QStringLiteral("helpForwardAction"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    QAction* home =
        toolBar_->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Home"));
    home->setObjectName(QStringLiteral("helpHomeAction"));
    connect(back, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { goToTopic(Overview); });
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* spacer = new QWidget(toolBar_);
    // The expanding spacer pushes the find box to the toolbar's right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar_->addWidget(spacer);
    findBox_ = new QLineEdit(toolBar_);
    findBox_->setObjectName(QStringLiteral("helpFindBox"));
    findBox_->setPlaceholderText(tr("Find in page"));
    findBox_->setClearButtonEnabled(true);
    findBox_->setMaximumWidth(220);
    toolBar_->addWidget(findBox_);
    // Each Enter in the box searches on from the last match.
    connect(findBox_, &QLineEdit::returnPressed, this, &HelpWindow::findNext);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        findBox_->setFocus();
        findBox_->selectAll();
    });

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(browser_);

    // The book must be loaded before collectAnchors, which reads the anchors from the loaded
    // document.
    browser_->setSource(bookUrl());
    collectAnchors();
    goToTopic(Overview);
    // Clearing after the initial loads keeps Back disabled until the reader follows a link or
    // topic.
    browser_->clearHistory(); // Back stops at the overview
}

void HelpWindow::collectAnchors() {
    anchors_.clear();
    // Anchor names sit on the character formats of text fragments, so every fragment of every
    // block is visited.
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                anchors_.insert(name);
}

HelpWindow* HelpWindow::showTopic(const QString& topic, QWidget* parent) {
    QPointer<HelpWindow>& window = sharedWindow();
    if (!window)
        window = new HelpWindow(parent);
    window->show();
    // Raising and activating brings a window that was already open, possibly behind others, to the
    // front.
    window->raise();
    window->activateWindow();
    window->goToTopic(topic);
    return window;
}

void HelpWindow::goToTopic(const QString& topic) {
    QUrl url = bookUrl();
    url.setFragment(hasTopic(topic) ? topic : Overview);
    browser_->setSource(url);
}

bool HelpWindow::findNext() {
    const QString text = findBox_->text();
    if (text.isEmpty())
        return false;
    // find searches forward from the cursor. On a miss, the cursor goes to the start and the
    // search runs once more, so the search wraps around. The result is false only when the text
    // occurs nowhere.
    if (browser_->find(text))
        return true;
    QTextCursor top = browser_->textCursor();
    top.movePosition(QTextCursor::Start);
    browser_->setTextCursor(top);
    return browser_->find(text);
}
