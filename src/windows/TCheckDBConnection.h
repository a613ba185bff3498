#pragma once

#include "settings/ConnectionRepair.h"
#include "settings/TrainingDatabase.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The connection repair dialog. Created when the login window cannot connect: it stays
// hidden while it connects its own connection "ConnectionDB" and repairs what it can; only
// when that fails does it show its advice. "Close" ends the program with exit code 1.
class TCheckDBConnection : public QDialog {
    Q_OBJECT
public:
    static constexpr int ExitCode = 1;

    TCheckDBConnection(const QString& settingsPath, const LocalSettingsRecord& settings,
                       QWidget* parent = nullptr);

    // The creation step. True when ConnectionDB is connected (the dialog closes unseen);
    // false after the dialog was shown and closed, which ends the program.
    bool FormCreate();

    ConnectionRepair::Outcome outcome() const { return outcome_; }
    QPushButton* closeButton() const { return closeButton_; }
    QPlainTextEdit* adviceBox() const { return advice_; }

    static QString adviceText();

private:
    void buildLayout();

    TrainingDatabase connectionDB_;
    LocalSettingsRecord settings_;
    ConnectionRepair::Outcome outcome_ = ConnectionRepair::Outcome::Failed;
    QPlainTextEdit* advice_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
