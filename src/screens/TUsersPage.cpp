#include "TUsersPage.h"

#include "Choices.h"
#include "data/TTrainingDataModule.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the user-rights page over the module's AuthorityTable. One User Rights group holds the
// user name, a disabled password field and a grid of rights per screen read from
// TMAuthorityDetailTable. setLevels fills the grid's Authority choices, and showAdministration
// shows or hides the toolbar and the group together.
TUsersPage::TUsersPage(TTrainingDataModule* module, QWidget* parent)
    : RecordPage(QStringLiteral("UsersPage"), QStringLiteral("Users"), module->AuthorityTable, parent) {
    rightsGroup_ = addGroup(QStringLiteral("UserRightsGroup"), QStringLiteral("User Rights"));
    auto* layout = new QVBoxLayout(rightsGroup_);
    addFields(rightsGroup_, {{"UserName", "User Name", "UserName"}}, 1);

    // The stored password is never shown; setting a new one comes with user administration.
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), rightsGroup_);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    auto* password = new QLineEdit(rightsGroup_);
    password->setObjectName(QStringLiteral("PasswordEdit"));
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(10);
    password->setEnabled(false);
    password->setToolTip(QStringLiteral("Setting passwords here comes in a later version of Skillory."));
    // The buddy links the label to the edit, so the label's mnemonic moves focus there.
    passwordLabel->setBuddy(password);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordLabel);
    passwordRow->addWidget(password, 1);
    layout->addLayout(passwordRow);

    auto* rights = new QWidget(rightsGroup_);
    rights->setObjectName(QStringLiteral("RightsPanel"));
    // Stretch factor 1 gives the rights panel the height left over inside the group.
    layout->addWidget(rights, 1);
    rightsGrid_ = addDetailGrid(rights, QStringLiteral("Rights"), module->TMAuthorityDetailTable,
                                {{QStringLiteral("Function/Screen Name"), QStringLiteral("ScreenName"), QStringLiteral("ScreenName")},
                                 {QStringLiteral("Authority"), QStringLiteral("Authority"), QStringLiteral("Authority")}});
    content()->addStretch(1);
    addPageButtons({PageButton::List, PageButton::Help});
}

// Keeps the levels and gives column 1, Authority, a callable that returns them as texts. The
// lambda captures the list by value, so the grid keeps its own copy.
void TUsersPage::setLevels(const QStringList& levels) {
    levels_ = levels;
    rightsGrid_->setChoices(1, [levels] { return Choices::texts(levels); });
}

// The toolbar and the rights group are always shown or hidden together.
void TUsersPage::showAdministration(bool visible) {
    toolbar()->setVisible(visible);
    rightsGroup_->setVisible(visible);
}
