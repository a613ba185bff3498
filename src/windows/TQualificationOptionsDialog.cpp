/*
 * Shows and edits two groups of qualification settings: the rule shared by all users, and the
 * signed-in user's own reminder departments. The constructor builds both groups and fills them
 * from the database through QualificationOptions and QualificationReminder. On OK, accept writes
 * them back inside an ActionGuard. For users QualificationAccess does not allow to change options,
 * the rule group is disabled and accept writes only the reminder. The dialog closes only when the
 * guarded save reports success.
 */
#include "windows/TQualificationOptionsDialog.h"

#include "domain/DatabaseProperties.h"
#include "domain/KeptQualifications.h"
#include "domain/QualificationAccess.h"
#include "domain/QualificationOptions.h"
#include "domain/QualificationReminder.h"
#include "widgets/ActionGuard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

// The database, dialect and user are kept, because the constructor reads through them and accept
// writes through them again.
TQualificationOptionsDialog::TQualificationOptionsDialog(const QSqlDatabase& db, const SqlDialect& dialect,
                                                         const SignedInUser& user, QWidget* parent)
    : QDialog(parent), db_(db), dialect_(dialect), user_(user) {
    setObjectName(QStringLiteral("QualificationOptionsDialog"));
    setWindowTitle(tr("Qualification Options"));
    auto* layout = new QVBoxLayout(this);

    auto* rule = new QGroupBox(tr("Qualification rule (all users)"), this);
    rule->setObjectName(QStringLiteral("RuleGroup"));
    auto* form = new QFormLayout(rule);
    expiringDays_ = new QSpinBox(rule);
    expiringDays_->setObjectName(QStringLiteral("ExpiringDaysBox"));
    // Expiry warnings can reach from 0 to 3650 days ahead.
    expiringDays_->setRange(0, 3650);
    expiringDays_->setSuffix(tr(" days"));
    passMarkRequired_ = new QCheckBox(tr("A final score at or above the pass mark is required"), rule);
    passMarkRequired_->setObjectName(QStringLiteral("PassMarkRequiredBox"));
    passMark_ = new QDoubleSpinBox(rule);
    passMark_->setObjectName(QStringLiteral("PassMarkBox"));
    // The pass mark runs from 0 to 1000 with one decimal place.
    passMark_->setRange(0, 1000);
    passMark_->setDecimals(1);
    completed_ = new QLineEdit(rule);
    completed_->setObjectName(QStringLiteral("CompletedStatusesBox"));
    planned_ = new QLineEdit(rule);
    planned_->setObjectName(QStringLiteral("PlannedStatusesBox"));
    canceled_ = new QLineEdit(rule);
    canceled_->setObjectName(QStringLiteral("CanceledStatusesBox"));
    // Each label is made the buddy of its field, so the letter after "&" moves focus to that
    // field.
    const auto row = [&](const QString& label, QWidget* field, const QString& name) {
        auto* caption = new QLabel(label, rule);
        caption->setObjectName(name);
        caption->setBuddy(field);
        form->addRow(caption, field);
    };
    row(QStringLiteral("&Expiring within"), expiringDays_, QStringLiteral("ExpiringDaysLabel"));
    // The check box takes a whole row and has no separate label.
    form->addRow(passMarkRequired_);
    row(QStringLiteral("&Pass mark"), passMark_, QStringLiteral("PassMarkLabel"));
    row(tr("Statuses that &complete"), completed_, QStringLiteral("CompletedStatusesLabel"));
    row(tr("Statuses that &plan"), planned_, QStringLiteral("PlannedStatusesLabel"));
    row(tr("Statuses that c&ancel"), canceled_, QStringLiteral("CanceledStatusesLabel"));
    layout->addWidget(rule);

    // The group title names the user whose reminder is being edited.
    auto* mine = new QGroupBox(tr("Reminder at sign-in (%1)").arg(user_.UserName), this);
    mine->setObjectName(QStringLiteral("ReminderGroup"));
    auto* mineForm = new QFormLayout(mine);
    reminder_ = new QLineEdit(mine);
    reminder_->setObjectName(QStringLiteral("ReminderDepartmentsBox"));
    reminder_->setPlaceholderText(
        QStringLiteral("department codes, separated by commas; empty: no reminder"));
    auto* reminderLabel = new QLabel(QStringLiteral("&Departments"), mine);
    reminderLabel->setObjectName(QStringLiteral("ReminderDepartmentsLabel"));
    reminderLabel->setBuddy(reminder_);
    mineForm->addRow(reminderLabel, reminder_);
    layout->addWidget(mine);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TQualificationOptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TQualificationOptionsDialog::reject);
    layout->addWidget(buttons);

    // The status lists are shown as text through listText, and accept reads them back with
    // parseList.
    ActionGuard::run(this, [&] {
        const QualificationOptions options = QualificationOptions::load(DatabaseProperties(db_, dialect_));
        expiringDays_->setValue(options.expiringDays);
        passMarkRequired_->setChecked(options.passMarkRequired);
        passMark_->setValue(options.passMark);
        completed_->setText(QualificationOptions::listText(options.completedStatuses));
        planned_->setText(QualificationOptions::listText(options.plannedStatuses));
        canceled_->setText(QualificationOptions::listText(options.canceledStatuses));
        reminder_->setText(
            QualificationOptions::listText(QualificationReminder(db_, dialect_).departments(user_.UserName)));
    });
    // The right is checked here to disable the rule group, and accept checks it again before
    // writing the rule.
    const bool administrator = QualificationAccess::mayChangeOptions(user_);
    rule->setEnabled(administrator);
    if (!administrator)
        rule->setToolTip(tr("Only the administrator changes the qualification rule."));
}

void TQualificationOptionsDialog::accept() {
    const bool saved = ActionGuard::run(this, [this] {
        // Without the right, the rule fields are never read, so nothing about the rule is stored.
        if (QualificationAccess::mayChangeOptions(user_)) {
            QualificationOptions options;
            options.expiringDays = expiringDays_->value();
            options.passMarkRequired = passMarkRequired_->isChecked();
            options.passMark = passMark_->value();
            options.completedStatuses = QualificationOptions::parseList(completed_->text());
            options.plannedStatuses = QualificationOptions::parseList(planned_->text());
            options.canceledStatuses = QualificationOptions::parseList(canceled_->text());
            options.save(DatabaseProperties(db_, dialect_));
            // The kept state follows the options it was worked out for.
            KeptQualifications(db_, dialect_).keep(options);
        }
        // The reminder departments are written for every user, after the rule when the rule is
        // written at all.
        QualificationReminder(db_, dialect_)
            .setDepartments(user_.UserName, QualificationOptions::parseList(reminder_->text()));
    });
    // The dialog stays open when the guarded save reports failure, so the typed values remain.
    if (saved)
        QDialog::accept();
}
