#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

// A refusal or failure reported by the database; carries the database's own text,
// which is what the user is shown.
class DatabaseError : public std::runtime_error {
public:
    // Refused: the database said no to this statement. ConnectionLost: the connection went
    // away (ConnectionLoss); the statement's outcome is unknown and nothing was run again.
    enum class Cause { Refused, ConnectionLost };

    explicit DatabaseError(const QString& text, Cause cause = Cause::Refused)
        : std::runtime_error(text.toStdString()), text_(text), cause_(cause) {}
    explicit DatabaseError(const QSqlError& error) : DatabaseError(describe(error)) {}

    const QString& text() const { return text_; }
    bool connectionLost() const { return cause_ == Cause::ConnectionLost; }

    static QString describe(const QSqlError& error);

private:
    QString text_;
    Cause cause_;
};
