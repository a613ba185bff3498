#pragma once

#include "windows/RecordPage.h"

class QGroupBox;
class QLineEdit;
class TTrainingDataModule;
class UserPasswords;

// "Users": user names, passwords and per-screen rights. Only the administrator sees its
// toolbar and controls; for anybody else the page is locked.
class TUsersPage : public RecordPage {
    Q_OBJECT
public:
    TUsersPage(TTrainingDataModule* module, QWidget* parent = nullptr);

    QGroupBox* rightsGroup() const { return rightsGroup_; }
    QLineEdit* passwordBox() const { return password_; }
    DataGrid* rightsGrid() const { return rightsGrid_; }
    // The levels offered in the rights grid's "Authority" drop-down.
    void setLevels(const QStringList& levels);
    QStringList levels() const { return levels_; }
    // Called once the user is known: a user who is no administrator can neither see nor reach
    // the page's toolbar and editors.
    void showAdministration(bool administrator);
    void connectActions(Pickers* pickers) override;

private:
    void passwordTyped();

    DataSet* users_;
    UserPasswords& passwords_;
    QGroupBox* rightsGroup_;
    QLineEdit* password_;
    DataGrid* rightsGrid_;
    QStringList levels_;
};
