#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A refusal or failure reported by the database; carries the database's own text,
// which is what the user is shown.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    explicit DatabaseError(const QSqlError& error) : DatabaseError(describe(error)) {}

    const QString& text() const { return text_; }

    static QString describe(const QSqlError& error);

private:
    QString text_;
};
