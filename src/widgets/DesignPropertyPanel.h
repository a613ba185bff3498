#pragma once

#include "reports/DesignProperties.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QPushButton;

// The properties of the selected objects, shown from the first of them. Each change the person
// makes is told at once as the one property changed, so that it becomes one undo step.
class DesignPropertyPanel : public QWidget {
    Q_OBJECT

public:
    explicit DesignPropertyPanel(QWidget* parent = nullptr);

    // Shows the object's values; nullptr empties and disables the panel.
    void showObject(const TemplateObject* object);
    // The fields a picture may show, from the template's datasets.
    void setPictureSources(const std::vector<TemplateDataSet>& dataSets);
    // Replaces the colour dialog; an invalid answer cancels.
    void setColorChooser(std::function<QColor(QWidget*, const QColor&)> chooser);

signals:
    void propertiesChosen(const DesignProperties& properties);
    // Position and size in hundredths of a millimetre.
    void boxChosen(const TemplateBox& box);

private:
    QDoubleSpinBox* millimetreBox(const char* objectName);
    QCheckBox* checkBox(const char* objectName, const QString& text);
    void tell(const DesignProperties& properties);
    void tellBox();
    void chooseColor();

    bool filling_ = false;
    QColor color_;
    std::function<QColor(QWidget*, const QColor&)> chooseColor_;
    QFontComboBox* family_;
    QDoubleSpinBox* points_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QPushButton* colorButton_;
    QComboBox* alignment_;
    QCheckBox* frameLeft_;
    QCheckBox* frameTop_;
    QCheckBox* frameRight_;
    QCheckBox* frameBottom_;
    QDoubleSpinBox* lineWidth_;
    QCheckBox* singleLine_;
    QCheckBox* hideZeros_;
    QComboBox* pictureSource_;
    QDoubleSpinBox* left_;
    QDoubleSpinBox* top_;
    QDoubleSpinBox* width_;
    QDoubleSpinBox* height_;
};
