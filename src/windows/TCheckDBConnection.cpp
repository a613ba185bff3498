/*
 * Connection repair dialog: the constructor only builds the window and names its own connection
 * "ConnectionDB" from the settings path, and nothing connects until FormCreate() is called.
 * FormCreate() runs ConnectionRepair on that connection with the stored settings under a wait
 * cursor. Any outcome other than Failed returns true, and the dialog is never shown. On failure
 * the repair's own failure text is added under the fixed advice, and the dialog is centred and run
 * modally until Close rejects it. The artwork on the left is painted at each repaint, so it needs
 * no picture file.
 */
#include "windows/TCheckDBConnection.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The artwork on the left: drawn, so the program ships no picture for it.
class RepairArtwork : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Everything is placed from the widget's size. In the 248x270 area set in buildLayout, the
    // 80x96 drum runs from x 84 to 164 and from y 55 to 151.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        gradient.setColorAt(1, QColor(0x0b, 0x25, 0x3d));
        painter.fillRect(rect(), gradient);
        // A database drum with a break in it.
        const QRectF drum(width() / 2.0 - 40, height() / 2.0 - 80, 80, 96);
        painter.setPen(QPen(QColor(255, 255, 255, 220), 3));
        painter.setBrush(QColor(255, 255, 255, 40));
        // The body stops 12 short of each end, so the half-height rims drawn next cover its top
        // and bottom edges.
        painter.drawRect(QRectF(drum.left(), drum.top() + 12, drum.width(), drum.height() - 24));
        painter.setBrush(QColor(0x1f, 0x4e, 0x79));
        // Three 24-high rims: the lid, a band 36 lower and the base. With top 55 they start at y
        // 55, 91 and 127, and the base ends at 151.
        for (double y : {drum.top(), drum.top() + 36, drum.bottom() - 24})
            painter.drawEllipse(QRectF(drum.left(), y, drum.width(), 24));
        painter.setPen(QPen(QColor(0xff, 0x8a, 0x65), 5, Qt::SolidLine, Qt::RoundCap));
        // The break crosses the drum's centre (y 103 in the example), running from 10 left of it
        // and 30 lower, at (74,133), to 10 right of it and 30 higher, at (174,73).
        painter.drawLine(QPointF(drum.left() - 10, drum.center().y() + 30),
                         QPointF(drum.right() + 10, drum.center().y() - 30));
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPointSize(16);
        font.setBold(true);
        painter.setFont(font);
        // The 40-high text band starts 36 below the middle, at y 171 in a 270-high widget, clear
        // of the drum's bottom at 151.
        painter.drawText(QRect(0, height() / 2 + 36, width(), 40), Qt::AlignCenter,
                         QStringLiteral("Skillory"));
    }
};

} // namespace

// settings_ is held by value, so the record used by FormCreate() is the one given at construction.
TCheckDBConnection::TCheckDBConnection(const QString& settingsPath, const LocalSettingsRecord& settings,
                                       QWidget* parent)
    : QDialog(parent), connectionDB_(QStringLiteral("ConnectionDB"), settingsPath), settings_(settings) {
    setObjectName(QStringLiteral("TCheckDBConnection"));
    buildLayout();
}

// Static, so the text can be had without building the dialog.
QString TCheckDBConnection::adviceText() {
    return tr("You must run this software with administrator rights \n"
              "on Windows Vista and 7.\n"
              "\n"
              "Right click the program icon and select the option \n"
              "to \"Run as administrator\".");
}

void TCheckDBConnection::buildLayout() {
    setWindowTitle(tr("Database Connection Error"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(584, 267);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The picture takes the left 248 pixels, and the text column starts at x 260.
    auto* picture = new RepairArtwork(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(0, 0, 248, 270);

    auto* title = new QLabel(tr("Database Connection Error"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->move(261, 26);
    // Sized after the font change, so the label fits the enlarged, translated title.
    title->adjustSize();

    advice_ = new QPlainTextEdit(this);
    advice_->setObjectName(QStringLiteral("Memo1"));
    advice_->setReadOnly(true);
    advice_->setFrameShape(QFrame::NoFrame);
    advice_->setGeometry(260, 56, 318, 137);
    advice_->setPlainText(adviceText());
    // The advice lines are long; a slightly smaller type keeps each on one line in the box.
    QFont adviceFont = advice_->font();
    adviceFont.setPointSizeF(adviceFont.pointSizeF() * 0.85);
    advice_->setFont(adviceFont);
    // Reuses the dialog's white palette so the read-only box shows no background of its own.
    advice_->setPalette(pal);

    closeButton_ = new QPushButton(QStringLiteral("Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));
    closeButton_->setGeometry(448, 214, 98, 31);
    closeButton_->setDefault(true);
    // Close rejects the dialog, which ends exec() in FormCreate().
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    closeButton_->setFocus();
}

// The override cursor is set and restored around the repair alone, so the modal dialog later shows
// the normal cursor.
bool TCheckDBConnection::FormCreate() {
    ConnectionRepair repair(connectionDB_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    outcome_ = repair.run(settings_);
    QApplication::restoreOverrideCursor();
    if (outcome_ != ConnectionRepair::Outcome::Failed)
        return true;
    // Beyond the advice, say what went wrong, so a settings mistake can be put right.
    if (!repair.failure().isEmpty())
        advice_->appendPlainText(QStringLiteral("\nDetails: ") + repair.failure());
    // primaryScreen() can be null, and then the dialog stays where it is. Otherwise it is centred:
    // with an available area centred on (959,519) and a 584x267 dialog whose rect centre is
    // (291,133), it moves to (668,386).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Focus is set again just before exec(), so Enter or Space goes to Close.
    closeButton_->setFocus();
    exec();
    return false;
}
