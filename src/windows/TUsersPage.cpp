#include "windows/TUsersPage.h"

#include "windows/Choices.h"
#include "widgets/ActionGuard.h"
#include "domain/PasswordHasher.h"
#include "domain/TTrainingDataModule.h"
#include "lookups/Pickers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

TUsersPage::TUsersPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("UsersPage"), QStringLiteral("Users"), module->AuthorityTable, parent),
      users_(module->AuthorityTable) {
    rightsGroup_ = addGroup(QStringLiteral("UserRightsGroup"), QStringLiteral("User Rights"));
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
    connect(users_, &DataSet::stateChanged, this, [this](DataSet::State state) {
        if (state == DataSet::State::Browse)
            password_->clear();
    });
    // The rule outlives the page when rights remove the page area.
    users_->addRule(DataSet::RulePoint::BeforePost, [box = QPointer<QLineEdit>(password_)](DataSet& users) {
        if (box && !box->text().isEmpty())
            users.assignValue(QStringLiteral("Password"), PasswordHasher::hash(box->text()));
    });
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(password_, 1);
    layout->addLayout(passwordRow);

    auto* rights = new QWidget(rightsGroup_);
    rights->setObjectName(QStringLiteral("RightsPanel"));
    layout->addWidget(rights, 1);
    rightsGrid_ = addDetailGrid(rights, QStringLiteral("Rights"), module->TMAuthorityDetailTable,
                                {{QStringLiteral("Function/Screen Name"), QStringLiteral("ScreenName"), QStringLiteral("ScreenName")},
                                 {QStringLiteral("Authority"), QStringLiteral("Authority"), QStringLiteral("Authority")}});
    // The rights grid is edited like a list: Insert or moving below the last row adds a row,
    // Ctrl+Delete removes one without a question, a changed row is stored on leaving it.
    rightsGrid_->setListEditing(true);
    content()->addStretch(1);
    addPageButtons({PageButton::List, PageButton::Help});
}

void TUsersPage::passwordTyped() {
    // The row counts as changed from the first keystroke, so moving away stores the password
    // rather than dropping it; the value itself is hashed only when the row is stored.
    if (!ActionGuard::run(this, [this] { users_->assignValue(QStringLiteral("Password"), users_->value(QStringLiteral("Password"))); }))
        password_->clear();
}

void TUsersPage::setLevels(const QStringList& levels) {
    levels_ = levels;
    rightsGrid_->setChoices(1, [levels] { return Choices::texts(levels); });
}

void TUsersPage::showAdministration(bool visible) {
    toolbar()->setVisible(visible);
    rightsGroup_->setVisible(visible);
}

void TUsersPage::connectActions(Pickers* pickers) {
    RecordPage::connectActions(pickers);
    connectList([pickers] { return QVariant(pickers->PickUser()); });
    // The rights list is edited whenever a user is shown, not only while the user row is.
    auto* add = findChild<QToolButton*>(QStringLiteral("RightsAddButton"));
    auto* remove = findChild<QToolButton*>(QStringLiteral("RightsRemoveButton"));
    connectAdd(add, users_, rightsGrid_->dataModel()->dataSet(), [](DataSet&) {}, true);
    connectRemove(remove, rightsGrid_->dataModel()->dataSet());
    add->setEnabled(true);
    remove->setEnabled(true);
}
