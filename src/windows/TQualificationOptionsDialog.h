/*
 * A dialog over a database connection, an SQL dialect and the signed-in user that edits the
 * qualification rule's options and the user's reminder departments. Its seven editor widgets are
 * exposed through getters, and saving goes through the overridden accept().
 */
#pragma once

#include "domain/SignedInUser.h"

#include <QDialog>
#include <QSqlDatabase>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class SqlDialect;

// The options of the qualification rule (the administrator's; others see them read only) and
// the departments whose expiring qualifications the signed-in user is reminded of.
class TQualificationOptionsDialog : public QDialog {
    Q_OBJECT
public:
    TQualificationOptionsDialog(const QSqlDatabase& db, const SqlDialect& dialect, const SignedInUser& user,
                                QWidget* parent = nullptr);

    QSpinBox* expiringDaysBox() const { return expiringDays_; }
    QCheckBox* passMarkRequiredBox() const { return passMarkRequired_; }
    QDoubleSpinBox* passMarkBox() const { return passMark_; }
    QLineEdit* completedBox() const { return completed_; }
    QLineEdit* plannedBox() const { return planned_; }
    QLineEdit* canceledBox() const { return canceled_; }
    QLineEdit* reminderBox() const { return reminder_; }

    void accept() override;

private:
    // QSqlDatabase is a handle, so this copy shares the caller's connection rather than opening a
    // new one.
    QSqlDatabase db_;
    // Held by reference, so the SqlDialect passed to the constructor must outlive the dialog.
    const SqlDialect& dialect_;
    // A copy of the user, so the dialog does not depend on the caller's object staying alive.
    const SignedInUser user_;
    QSpinBox* expiringDays_ = nullptr;
    QCheckBox* passMarkRequired_ = nullptr;
    QDoubleSpinBox* passMark_ = nullptr;
    QLineEdit* completed_ = nullptr;
    QLineEdit* planned_ = nullptr;
    QLineEdit* canceled_ = nullptr;
    QLineEdit* reminder_ = nullptr;
};
