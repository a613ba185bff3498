/*
 * Lays out the user page over the authority table: a user-name field, a password box that is never
 * filled from storage, and a rights grid over the authority detail table. Typed text goes to
 * UserPasswords as pending, and the box is emptied when the data set returns to Browse or moves to
 * another row while browsing. setLevels feeds the grid's Authority choices, and showAdministration
 * hides the editors and locks the page for anyone who is not an administrator. connectActions
 * wires the list, add and remove buttons.
 */
#include "windows/TUsersPage.h"

#include "domain/PasswordHasher.h"
#include "domain/TTrainingDataModule.h"
#include "domain/UserPasswords.h"
#include "lookups/Pickers.h"
#include "widgets/ActionGuard.h"
#include "windows/Choices.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUsersPage::TUsersPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("UsersPage"), QStringLiteral("Users"), module->AuthorityTable, parent),
      users_(module->AuthorityTable), passwords_(module->userPasswords()) {
    rightsGroup_ = addGroup(QStringLiteral("UserRightsGroup"), tr("User Rights"));
    auto* layout = new QVBoxLayout(rightsGroup_);
    addFields(rightsGroup_, {{"UserName", "User Name", "UserName"}}, 1);

    // The stored password is never shown: the box starts empty for every user, and a password
    // typed into it is stored, hashed, when the user row is stored.
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), rightsGroup_);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    password_ = new QLineEdit(rightsGroup_);
    password_->setObjectName(QStringLiteral("PasswordEdit"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(PasswordHasher::MaxPasswordLength);
    passwordLabel->setBuddy(password_);
    connect(password_, &QLineEdit::textEdited, this, &TUsersPage::passwordTyped);
    connect(users_, &DataSet::currentRowChanged, this, [this] {
        if (users_->state() == DataSet::State::Browse) // another user shown, not this one started
            password_->clear();
    });
    // Whether an edit was stored or cancelled, returning to Browse ends it, so any typed password
    // is cleared from the box.
    connect(users_, &DataSet::stateChanged, this, [this](DataSet::State state) {
        if (state == DataSet::State::Browse)
            password_->clear();
    });
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(password_, 1);
    layout->addLayout(passwordRow);

    auto* rights = new QWidget(rightsGroup_);
    rights->setObjectName(QStringLiteral("RightsPanel"));
    layout->addWidget(rights, 1);
    rightsGrid_ = addDetailGrid(
        rights, QStringLiteral("Rights"), module->TMAuthorityDetailTable,
        {{QStringLiteral("Function/Screen Name"), QStringLiteral("ScreenName"), QStringLiteral("ScreenName")},
         {QStringLiteral("Authority"), QStringLiteral("Authority"), QStringLiteral("Authority")}});
    content()->addStretch(1);
    addPageButtons({PageButton::List, PageButton::Help});
}

void TUsersPage::passwordTyped() {
    // When ActionGuard::run reports failure, the box is emptied so it does not show a password
    // that was not taken.
    if (!ActionGuard::run(this, [this] { passwords_.setPending(password_->text()); }))
        password_->clear();
}

void TUsersPage::setLevels(const QStringList& levels) {
    levels_ = levels;
    // A level of another language can be typed as well as picked.
    const ChoiceLoader choices = [levels] { return Choices::texts(levels); };
    // Column 1 is the Authority column. The loader captures a copy of levels, so later calls
    // replace the choices only through a new loader.
    rightsGrid_->setChoices(1, choices, true);
}

void TUsersPage::showAdministration(bool administrator) {
    // The toolbar and the rights group are hidden for a non-administrator, and lockOut follows
    // only in that case.
    toolbar()->setVisible(administrator);
    rightsGroup_->setVisible(administrator);
    if (!administrator)
        lockOut();
}

void TUsersPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    connectList([pickers] { return QVariant(pickers->PickUser()); });
    // The rights list is edited whenever a user is shown, not only while the user row is.
    auto* add = findChild<QToolButton*>(QStringLiteral("RightsAddButton"));
    auto* remove = findChild<QToolButton*>(QStringLiteral("RightsRemoveButton"));
    connectAdd(
        add, users_, rightsGrid_->dataModel()->dataSet(), [](DataSet&) {}, true);
    connectRemove(remove, rightsGrid_->dataModel()->dataSet());
    add->setEnabled(true);
    remove->setEnabled(true);
}
