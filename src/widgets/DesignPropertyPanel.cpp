/*
 * A form with one control per editable property of a template object. showObject copies one
 * object's values into the controls with filling_ set, so these programmatic changes emit nothing.
 * Afterwards each user edit emits propertiesChosen carrying only the property that changed, and an
 * edit of any of the four position and size boxes emits boxChosen with all four. Controls that do
 * not apply to the object's kind are disabled. Lengths are shown in millimetres and converted by
 * DesignUnits to and from template units.
 */
#include "widgets/DesignPropertyPanel.h"
#include "widgets/FormTranslator.h"

#include "reports/DesignUnits.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <utility>

namespace {

// Only memos and rectangles carry a frame; for other kinds the frame checkboxes are disabled.
const TemplateFrame* frameOf(const TemplateObject& object) {
    if (const auto* memo = std::get_if<TemplateMemo>(&object))
        return &memo->frame;
    if (const auto* rectangle = std::get_if<TemplateRectangle>(&object))
        return &rectangle->frame;
    return nullptr;
}

// Properties that set this one value and leave everything else as it is.
template <typename T, typename Value>
DesignProperties only(std::optional<T> DesignProperties::*member, Value value) {
    DesignProperties properties;
    // The value is converted to the optional's type, for example the font family string or the
    // Qt::Edges built from the side boxes.
    properties.*member = T(std::move(value));
    return properties;
}

} // namespace

DesignPropertyPanel::DesignPropertyPanel(QWidget* parent)
    : QWidget(parent), chooseColor_([](QWidget* parent, const QColor& color) {
          return QColorDialog::getColor(color, parent);
      }) {
    setObjectName(QStringLiteral("designPropertyPanel"));
    auto* form = new QFormLayout(this);

    family_ = new QFontComboBox(this);
    family_->setObjectName(QStringLiteral("fontFamilyBox"));
    FormTranslator::keepAsShown(family_); // the fonts this computer has
    connect(family_, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& font) { tell(only(&DesignProperties::fontFamily, font.family())); });
    form->addRow(tr("Font"), family_);

    points_ = new QDoubleSpinBox(this);
    points_->setObjectName(QStringLiteral("fontSizeBox"));
    points_->setRange(1, 400);
    points_->setDecimals(1);
    // Without keyboard tracking the value is sent only when typing is finished, so entering 12
    // gives one change instead of one for 1 and another for 12.
    points_->setKeyboardTracking(false);
    connect(points_, &QDoubleSpinBox::valueChanged, this, [this](double points) {
        // Templates store the font as a pixel size, so the points shown are converted on each
        // change.
        tell(only(&DesignProperties::fontPixelSize, DesignUnits::pixelSizeFromPoints(points)));
    });
    form->addRow(tr("Size (pt)"), points_);

    auto* styles = new QHBoxLayout;
    bold_ = checkBox("boldBox", tr("Bold"));
    italic_ = checkBox("italicBox", tr("Italic"));
    connect(bold_, &QCheckBox::toggled, this, [this](bool on) { tell(only(&DesignProperties::bold, on)); });
    connect(italic_, &QCheckBox::toggled, this,
            [this](bool on) { tell(only(&DesignProperties::italic, on)); });
    styles->addWidget(bold_);
    styles->addWidget(italic_);
    form->addRow(styles);

    colorButton_ = new QPushButton(tr("Colour..."), this);
    colorButton_->setObjectName(QStringLiteral("colorButton"));
    connect(colorButton_, &QPushButton::clicked, this, &DesignPropertyPanel::chooseColor);
    form->addRow(tr("Colour"), colorButton_);

    alignment_ = new QComboBox(this);
    alignment_->setObjectName(QStringLiteral("alignmentBox"));
    alignment_->addItems({tr("Left"), tr("Centre"), tr("Right"), tr("Justify")});
    // activated fires only on the user's choice, not on setCurrentIndex from showObject. The index
    // maps straight to HorizontalAlignment, so the items must stay in the enum's order.
    connect(alignment_, &QComboBox::activated, this, [this](int index) {
        tell(only(&DesignProperties::horizontalAlignment, HorizontalAlignment(index)));
    });
    form->addRow(tr("Alignment"), alignment_);

    auto* sides = new QHBoxLayout;
    frameLeft_ = checkBox("frameLeftBox", tr("Left"));
    frameTop_ = checkBox("frameTopBox", tr("Top"));
    frameRight_ = checkBox("frameRightBox", tr("Right"));
    frameBottom_ = checkBox("frameBottomBox", tr("Bottom"));
    for (QCheckBox* side : {frameLeft_, frameTop_, frameRight_, frameBottom_}) {
        sides->addWidget(side);
        // frameSides is one value, so each toggle sends all four sides as the boxes now stand.
        connect(side, &QCheckBox::toggled, this, [this] {
            Qt::Edges edges;
            edges.setFlag(Qt::LeftEdge, frameLeft_->isChecked());
            edges.setFlag(Qt::TopEdge, frameTop_->isChecked());
            edges.setFlag(Qt::RightEdge, frameRight_->isChecked());
            edges.setFlag(Qt::BottomEdge, frameBottom_->isChecked());
            tell(only(&DesignProperties::frameSides, edges));
        });
    }
    form->addRow(tr("Frame"), sides);
    lineWidth_ = millimetreBox("lineWidthBox");
    connect(lineWidth_, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        tell(only(&DesignProperties::lineWidth, DesignUnits::fromMillimetres(mm)));
    });
    form->addRow(tr("Line width (mm)"), lineWidth_);

    singleLine_ = checkBox("singleLineBox", tr("Single line"));
    hideZeros_ = checkBox("hideZerosBox", tr("Hide zeros"));
    connect(singleLine_, &QCheckBox::toggled, this,
            [this](bool on) { tell(only(&DesignProperties::singleLine, on)); });
    connect(hideZeros_, &QCheckBox::toggled, this,
            [this](bool on) { tell(only(&DesignProperties::hideZeros, on)); });
    form->addRow(singleLine_);
    form->addRow(hideZeros_);

    pictureSource_ = new QComboBox(this);
    pictureSource_->setObjectName(QStringLiteral("pictureSourceBox"));
    FormTranslator::keepAsShown(pictureSource_); // the report's fields
    // Each item's data is the pair of dataset and field names; value() gives empty strings if the
    // list is short, and both names are sent together as one change.
    connect(pictureSource_, &QComboBox::activated, this, [this](int index) {
        const QStringList source = pictureSource_->itemData(index).toStringList();
        DesignProperties properties;
        properties.pictureDataSet = source.value(0);
        properties.pictureField = source.value(1);
        tell(properties);
    });
    form->addRow(tr("Picture field"), pictureSource_);

    left_ = millimetreBox("leftBox");
    top_ = millimetreBox("topBox");
    width_ = millimetreBox("widthBox");
    height_ = millimetreBox("heightBox");
    for (QDoubleSpinBox* box : {left_, top_, width_, height_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &DesignPropertyPanel::tellBox);
    form->addRow(tr("Left (mm)"), left_);
    form->addRow(tr("Top (mm)"), top_);
    form->addRow(tr("Width (mm)"), width_);
    form->addRow(tr("Height (mm)"), height_);
    // The panel starts disabled until an object is shown.
    showObject(nullptr);
}

QDoubleSpinBox* DesignPropertyPanel::millimetreBox(const char* objectName) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(objectName));
    // Two decimals in millimetres match the template's unit of a hundredth of a millimetre.
    box->setRange(0, 2000);
    box->setDecimals(2);
    box->setKeyboardTracking(false);
    return box;
}

QCheckBox* DesignPropertyPanel::checkBox(const char* objectName, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(objectName));
    return box;
}

void DesignPropertyPanel::setPictureSources(const std::vector<TemplateDataSet>& dataSets) {
    // std::exchange keeps the earlier flag, so a call made while the panel is filling does not end
    // filling early.
    const bool wasFilling = std::exchange(filling_, true);
    pictureSource_->clear();
    for (const TemplateDataSet& dataSet : dataSets)
        for (const QString& field : dataSet.fields)
            pictureSource_->addItem(QStringLiteral("%1.%2").arg(dataSet.name, field),
                                    QStringList{dataSet.name, field});
    filling_ = wasFilling;
}

void DesignPropertyPanel::setColorChooser(std::function<QColor(QWidget*, const QColor&)> chooser) {
    chooseColor_ = std::move(chooser);
}

void DesignPropertyPanel::showObject(const TemplateObject* object) {
    // setValue, setChecked and setCurrentFont emit their change signals, which without this flag
    // would go out as user edits.
    filling_ = true;
    // With no object everything is disabled and the controls keep the previous object's values.
    setEnabled(object != nullptr);
    if (object) {
        const auto* memo = std::get_if<TemplateMemo>(object);
        const auto* line = std::get_if<TemplateLine>(object);
        const TemplateFrame* frame = frameOf(*object);
        // The list mixes widget types, so its element type is named explicitly.
        for (QWidget* memoOnly : std::initializer_list<QWidget*>{family_, points_, bold_, italic_, alignment_,
                                                                 singleLine_, hideZeros_})
            memoOnly->setEnabled(memo != nullptr);
        for (QWidget* framed : {frameLeft_, frameTop_, frameRight_, frameBottom_})
            framed->setEnabled(frame != nullptr);
        const auto* picture = std::get_if<TemplatePicture>(object);
        pictureSource_->setEnabled(picture != nullptr);
        // findData gives -1 when the picture's field is not among the sources, which leaves no
        // item shown; objects that are not pictures show none either.
        pictureSource_->setCurrentIndex(
            picture ? pictureSource_->findData(QStringList{picture->dataSet, picture->field}) : -1);
        // The colour button edits the memo's text colour, a line's colour or a frame's colour,
        // whichever applies first.
        if (memo) {
            family_->setCurrentFont(QFont(memo->font.family));
            points_->setValue(DesignUnits::pointsFromPixelSize(memo->font.pixelSize));
            bold_->setChecked(memo->font.bold);
            italic_->setChecked(memo->font.italic);
            alignment_->setCurrentIndex(int(memo->horizontalAlignment));
            singleLine_->setChecked(memo->singleLine);
            hideZeros_->setChecked(memo->hideZeros);
            color_ = memo->textColor;
        } else if (line) {
            color_ = line->color;
        } else if (frame) {
            color_ = frame->color;
        }
        if (frame) {
            frameLeft_->setChecked(frame->sides.testFlag(Qt::LeftEdge));
            frameTop_->setChecked(frame->sides.testFlag(Qt::TopEdge));
            frameRight_->setChecked(frame->sides.testFlag(Qt::RightEdge));
            frameBottom_->setChecked(frame->sides.testFlag(Qt::BottomEdge));
        }
        // Shows a line's width or a frame's width; other kinds show 0.
        lineWidth_->setValue(DesignUnits::toMillimetres(line ? line->width : frame ? frame->width : 0));
        // boundsOf gives hundredths of a millimetre and the boxes show millimetres, so 2500
        // appears as 25.00.
        const TemplateBox box = boundsOf(*object);
        left_->setValue(DesignUnits::toMillimetres(box.left));
        top_->setValue(DesignUnits::toMillimetres(box.top));
        width_->setValue(DesignUnits::toMillimetres(box.width));
        height_->setValue(DesignUnits::toMillimetres(box.height));
    }
    filling_ = false;
}

void DesignPropertyPanel::tell(const DesignProperties& properties) {
    if (!filling_)
        emit propertiesChosen(properties);
}

// All four boxes are read each time, so changing only the width still sends the unchanged
// position; a width of 25.00 mm goes out as 2500.
void DesignPropertyPanel::tellBox() {
    if (filling_)
        return;
    emit boxChosen({DesignUnits::fromMillimetres(left_->value()), DesignUnits::fromMillimetres(top_->value()),
                    DesignUnits::fromMillimetres(width_->value()),
                    DesignUnits::fromMillimetres(height_->value())});
}

void DesignPropertyPanel::chooseColor() {
    // An invalid colour means the chooser was cancelled, and then nothing is sent.
    const QColor chosen = chooseColor_(this, color_);
    if (chosen.isValid())
        tell(only(&DesignProperties::color, chosen));
}
