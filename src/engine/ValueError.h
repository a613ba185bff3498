#pragma once

#include <QString>
#include <stdexcept>

// A value a column cannot hold (a letter in a number, a number out of range, a text over
// the column's width). Raised before anything reaches the database.
class ValueError : public std::runtime_error {
public:
    explicit ValueError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
