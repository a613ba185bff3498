#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// A window's keyed message texts: English built in, replaced by a language file's texts
// when the window's language is loaded. Keys keep their declared order.
class MsgLangRes {
public:
    MsgLangRes() = default;
    MsgLangRes(std::initializer_list<std::pair<const char*, const char*>> englishTexts);

    // The text of a key; empty for a key the table does not have.
    QString text(const QString& key) const;
    bool contains(const QString& key) const;
    void setText(const QString& key, const QString& text);
    QStringList keys() const;

private:
    std::vector<std::pair<QString, QString>> entries_;
};
