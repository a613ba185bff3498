#pragma once

#include "access/SignedInUser.h"

#include <QMainWindow>

// Stands where the main window will be: says who signed in and with which rights.
class PlaceholderMainWindow : public QMainWindow {
    Q_OBJECT
public:
    PlaceholderMainWindow(const SignedInUser& user, const QString& databaseDescription, QWidget* parent = nullptr);
};
