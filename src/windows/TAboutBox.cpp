/*
 * Builds a fixed-size About dialog: a sunken panel of centred plain-text lines in a small sans
 * font, and below it a centred default OK button that accepts the dialog. The constructor makes
 * the panel and its layout before any line, because addLine puts each label into that layout.
 * showModal owns one box only for the length of a single exec.
 */
#include "windows/TAboutBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About"));

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setMinimumWidth(280);
    auto* lines = new QVBoxLayout(panel_);
    lines->setContentsMargins(16, 14, 16, 14);
    lines->setSpacing(6);
    panel_->setLayout(lines);

    product_ = addLine(QStringLiteral("ProductLabel"), QStringLiteral("Zorvek Skillory"), 13);
    QFont bold = product_->font();
    bold.setBold(true);
    product_->setFont(bold);
    version_ = addLine(QStringLiteral("VersionLabel"), QStringLiteral("Version 3.5"), 11);
    // The addresses are the same in every language.
    web_ = addLine(QStringLiteral("WebAddressLabel"), QStringLiteral("www.zorvek.example"), 11);
    web_->setProperty("noTranslate", true);
    support_ = addLine(QStringLiteral("SupportAddressLabel"), QStringLiteral("support@zorvek.example"), 11);
    support_->setProperty("noTranslate", true);
    // Empty until a language file credits its translator; the line is kept so the box does not jump.
    translator_ = addLine(QStringLiteral("TranslatorLabel"), QString(), 11);
    // An empty label would collapse to nothing, so one line of its font's height is reserved.
    translator_->setMinimumHeight(translator_->fontMetrics().height());

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize pins the dialog to its layout's size hint, so a longer translated line enlarges
    // the box instead of being cut, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(panel_);
    layout->addLayout(buttons);
    // Focus on OK, with setDefault above, lets Enter or Space close the box at once.
    ok_->setFocus();
}

QLabel* TAboutBox::addLine(const QString& objectName, const QString& text, int pixelSize) {
    auto* label = new QLabel(text, panel_);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    // Plain text, so a translated line containing markup characters is shown as typed.
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Tahoma"));
    // The style hint is used only when no font with the given family can be found.
    font.setStyleHint(QFont::SansSerif); // where Tahoma is missing, any sans font
    // A pixel size, not a point size, so the lines keep the same height whatever the screen's
    // scaling setting.
    font.setPixelSize(pixelSize);
    label->setFont(font);
    panel_->layout()->addWidget(label);
    return label;
}

void TAboutBox::showModal(QWidget* owner) {
    // Guarded: should the owner go while the box is open, it takes the box with it.
    QPointer<TAboutBox> box = new TAboutBox(owner);
    box->exec();
    // If the owner was destroyed during exec, the guarded pointer is null and deleting it does
    // nothing; otherwise the box is freed here.
    delete box.data();
}
