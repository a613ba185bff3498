#pragma once

#include "reports/DesignFields.h"

#include <QDialog>
#include <vector>

class QPlainTextEdit;
class QTreeWidget;

// A memo's text, with a picker of what it can show: each dataset's fields and the report's own
// values (date, page, page count). The chosen one goes in at the cursor.
class DesignMemoDialog : public QDialog {
    Q_OBJECT

public:
    DesignMemoDialog(const QString& text, std::vector<DesignFields::Entry> fields, QWidget* parent = nullptr);

    QString text() const;
    // Puts the picker's current entry in at the cursor.
    void insertChosenField();

private:
    QPlainTextEdit* editor_;
    QTreeWidget* fields_;
    std::vector<DesignFields::Entry> entries_;
};
