#pragma once

#include <QString>
#include <QStringList>

// The language setting of a workstation. "English", exactly as written, means the built-in texts
// and no language file; any other name is used as written to name the language files. For six
// names the program also carries its own translations of the grids', report engine's and Qt's
// texts.
class LanguageName {
public:
    explicit LanguageName(QString name = QStringLiteral("English"));

    const QString& text() const { return name_; }
    bool isEnglish() const;
    // One of the six languages the program carries its own texts for, compared as written.
    bool hasOwnTexts() const;
    // ISO 639-1 code of one of the six ("de" for "German"); empty for any other name.
    QString code() const;

    // "Spanish", "Turkish", "German", "French", "Italian", "Russian", in this order.
    static const QStringList& withOwnTexts();

private:
    QString name_;
};
