/*
 * Asks for the first administrator's password twice under a read-only user name taken from
 * FirstAdministrator::userName(). Each edit of either box reruns problem(), whose text feeds the
 * hint label and whose emptiness enables the Ok button. accept() asks problem() once more, so the
 * dialog closes with Ok only on a non-empty password typed the same way twice. A caller reads that
 * password through password() once the dialog has been accepted.
 */
#include "windows/TFirstAdminDialog.h"

#include "domain/FirstAdministrator.h"
#include "domain/PasswordHasher.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFirstAdminDialog::TFirstAdminDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFirstAdminDialog"));
    setWindowTitle(tr("Create the first administrator"));

    auto* intro = new QLabel(tr("This is a new training database. Choose the password of its "
                                "administrator \"%1\", who can then sign in and add other users.")
                                 .arg(FirstAdministrator::userName()),
                             this);
    intro->setObjectName(QStringLiteral("IntroLabel"));
    intro->setWordWrap(true);

    auto* userName = new QLineEdit(FirstAdministrator::userName(), this);
    userName->setObjectName(QStringLiteral("UserNameEdit"));
    userName->setReadOnly(true);
    // NoFocus keeps Tab and clicks off the fixed name, so focus goes from the password straight to
    // its repeat.
    userName->setFocusPolicy(Qt::NoFocus);

    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("PasswordEdit"));
    password_->setEchoMode(QLineEdit::Password);
    // The limit is the hasher's own, so the "1 to %1 characters" hint and what the box lets one
    // type name the same range.
    password_->setMaxLength(PasswordHasher::MaxPasswordLength);
    repeat_ = new QLineEdit(this);
    repeat_->setObjectName(QStringLiteral("RepeatEdit"));
    repeat_->setEchoMode(QLineEdit::Password);
    repeat_->setMaxLength(PasswordHasher::MaxPasswordLength);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("HintLabel"));
    hint_->setWordWrap(true);

    auto* form = new QFormLayout;
    auto* userLabel = new QLabel(tr("User name:"), this);
    userLabel->setObjectName(QStringLiteral("UserNameLabel"));
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), this);
    passwordLabel->setObjectName(QStringLiteral("PasswordLabel"));
    passwordLabel->setBuddy(password_);
    auto* repeatLabel = new QLabel(QStringLiteral("&Repeat password:"), this);
    repeatLabel->setObjectName(QStringLiteral("RepeatLabel"));
    repeatLabel->setBuddy(repeat_);
    form->addRow(userLabel, userName);
    form->addRow(passwordLabel, password_);
    form->addRow(repeatLabel, repeat_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->setObjectName(QStringLiteral("Buttons"));
    // accepted goes to the overridden accept(), not QDialog's, so the password check also guards
    // this path.
    connect(buttons_, &QDialogButtonBox::accepted, this, &TFirstAdminDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(hint_);
    layout->addWidget(buttons_);
    setMinimumWidth(380);

    connect(password_, &QLineEdit::textChanged, this, &TFirstAdminDialog::updateHint);
    connect(repeat_, &QLineEdit::textChanged, this, &TFirstAdminDialog::updateHint);
    // Run once here so the dialog opens with both boxes empty, the length hint shown and Ok
    // disabled.
    updateHint();
    password_->setFocus();
}

QString TFirstAdminDialog::password() const {
    return password_->text();
}

// Returns the first thing that stops acceptance, or an empty string when none does. The empty
// password is checked first, so two empty boxes show the length hint rather than "differ".
QString TFirstAdminDialog::problem() const {
    if (password_->text().isEmpty())
        return tr("Type a password of 1 to %1 characters.").arg(PasswordHasher::MaxPasswordLength);
    if (repeat_->text() != password_->text())
        return tr("The two passwords differ.");
    return {};
}

void TFirstAdminDialog::updateHint() {
    const QString text = problem();
    hint_->setText(text);
    // Ok is usable exactly when problem() has nothing to say.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(text.isEmpty());
}

void TFirstAdminDialog::accept() {
    // A second check, because accept() can be reached while the button's state lags the text.
    if (!problem().isEmpty())
        return;
    QDialog::accept();
}
