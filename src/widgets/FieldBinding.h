#pragma once

#include "widgets/FieldFormat.h"

#include <QObject>
#include <QPointer>

class DataSet;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Binds one editor to one column of a data set. It shows the current row's value, and the
// first character typed puts the row into edit through the data layer's rules: when they
// refuse (a missing right), the editor gets its old value back. Dates, numbers and money
// are checked as typed; a value that is not one stays in the editor, marked, and is never
// stored.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    // editor: a QLineEdit, a QPlainTextEdit or a QComboBox (items with data store the data:
    // a list of names keyed by code; items without data store their text).
    FieldBinding(DataSet* dataSet, const QString& column, FieldFormat::Kind kind, QWidget* editor,
                 bool readOnly, QObject* parent = nullptr);

    const QString& column() const { return column_; }
    QWidget* editor() const { return editor_; }
    bool isValid() const { return hint_.isEmpty(); }
    const QString& hint() const { return hint_; }
    void refresh();

private:
    QString editorText() const;
    void setEditorText(const QString& text);
    void userEdited();
    void userChose(int index);
    bool enterEdit();
    void write(const QVariant& value);
    void markInvalid(const QString& hint);

    DataSet* dataSet_;
    QString column_;
    FieldFormat::Kind kind_;
    QPointer<QWidget> editor_;
    QLineEdit* lineEdit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QComboBox* combo_ = nullptr;
    bool readOnly_;
    bool updating_ = false; // the program sets the editor's text
    bool typing_ = false;   // the user's text is being handed to the data layer
    QString hint_;
};
