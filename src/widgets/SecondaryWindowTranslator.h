#pragma once

#include <QObject>

class LanguageSession;

// Translates each of the program's own dialogs the first time it is shown, from the main
// window's forms file (the dialog's own section), once the main window's texts are loaded.
// Qt's standard dialogs are left to Qt's own translations.
class SecondaryWindowTranslator : public QObject {
    Q_OBJECT
public:
    explicit SecondaryWindowTranslator(LanguageSession& session, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LanguageSession& session_;
};
