#include "widgets/DesktopAlert.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

DesktopAlert::DesktopAlert(QObject* parent) : QObject(parent) {
    buildWindow();

    displayTimer_ = new QTimer(this);
    displayTimer_->setSingleShot(true);
    displayTimer_->setInterval(displayTimeMs_);
    connect(displayTimer_, &QTimer::timeout, this, &DesktopAlert::onDisplayTimeout);

    // Owned by the window so it can never outlive the widget it animates.
    fade_ = new QPropertyAnimation(window_.get(), "windowOpacity", window_.get());
    connect(fade_, &QPropertyAnimation::finished, this, &DesktopAlert::onFadeFinished);
}

DesktopAlert::~DesktopAlert() {
    // The window sends hide events while it goes; we must not react to them half destroyed.
    window_->removeEventFilter(this);
    window_.reset();
}

void DesktopAlert::buildWindow() {
    // A frameless tool window stays out of the task bar and, with the attributes below,
    // never takes the focus from the window the user is typing in.
    auto* frame = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                          Qt::WindowDoesNotAcceptFocus);
    window_.reset(frame);
    frame->setObjectName(QStringLiteral("desktopAlert"));
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    // Hiding the alert after the login window closed must not end the program.
    frame->setAttribute(Qt::WA_QuitOnClose, false);
    frame->setStyleSheet(QStringLiteral("QFrame#desktopAlert { background-color: palette(base);"
                                        " border: 1px solid palette(mid); }"));

    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setPixmap(frame->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    titleLabel_ = new QLabel(frame);
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setWordWrap(true);
    QFont bold = titleLabel_->font();
    bold.setBold(true);
    titleLabel_->setFont(bold);

    // Plain text without interaction: the message carries user names and must not act as a link.
    messageLabel_ = new QLabel(frame);
    messageLabel_->setObjectName(QStringLiteral("messageLabel"));
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    messageLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    messageLabel_->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    closeButton_ = new QToolButton(frame);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setText(QStringLiteral("\u00D7"));
    closeButton_->setToolTip(tr("Close"));
    closeButton_->setAutoRaise(true);
    closeButton_->setFocusPolicy(Qt::NoFocus);
    connect(closeButton_, &QToolButton::clicked, this, &DesktopAlert::closeAlert);

    // One flat grid so the height for the fixed width can be read straight after a text changes.
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 8, 6, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(titleLabel_, 0, 1);
    grid->addWidget(closeButton_, 0, 2, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(messageLabel_, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    frame->setFixedWidth(alertWidth);
    frame->installEventFilter(this);
}

void DesktopAlert::showAlert(int index, const QString& title, const QString& message) {
    if (index != 0)
        throw std::out_of_range(
            tr("There is no alert with index (%1). The index is out of bounds.").arg(index).toStdString());

    titleLabel_->setText(title);
    messageLabel_->setText(message);
    placeOnScreen();

    expired_ = false;
    const double target = hovered_ ? hoverOpacity : restingOpacity;
    if (!window_->isVisible()) {
        window_->setWindowOpacity(0.0);
        window_->show();
    }
    // Also revives an alert that was already fading out.
    if (opacityTarget_ != target || fade_->state() == QAbstractAnimation::Running)
        fadeTo(target);
    displayTimer_->start(displayTimeMs_);
}

void DesktopAlert::closeAlert() {
    // The hide event resets the timers and the hover state.
    window_->hide();
}

QWidget* DesktopAlert::window() const {
    return window_.get();
}

bool DesktopAlert::isShowing() const {
    return window_->isVisible();
}

void DesktopAlert::setDisplayTimeMs(int ms) {
    displayTimeMs_ = ms;
    displayTimer_->setInterval(ms);
}

void DesktopAlert::placeOnScreen() {
    // The screen of the window that raised the alert, so it appears where the user looks.
    QScreen* screen = nullptr;
    if (auto* owner = qobject_cast<QWidget*>(parent()))
        screen = owner->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window_->setScreen(screen);

    QLayout* layout = window_->layout();
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(alertWidth)
                                                   : layout->totalSizeHint().height();
    window_->resize(alertWidth, height);

    if (!screen)
        return;
    const QRect area = screen->geometry();
    const int x = area.x() + area.width() - rightMargin - alertWidth;
    const int y = area.y() + area.height() - bottomMargin - height;
    window_->move(x, y);
}

void DesktopAlert::fadeTo(double opacity) {
    opacityTarget_ = opacity;
    fade_->stop();
    if (fadeTimeMs_ <= 0) {
        window_->setWindowOpacity(opacity);
        onFadeFinished();
        return;
    }
    fade_->setDuration(fadeTimeMs_);
    fade_->setStartValue(window_->windowOpacity());
    fade_->setEndValue(opacity);
    fade_->start();
}

void DesktopAlert::onDisplayTimeout() {
    expired_ = true;
    emit displayTimeElapsed();
    // While the user reads it under the pointer it stays; leaving starts the fade-out.
    if (!hovered_)
        fadeTo(0.0);
}

void DesktopAlert::onFadeFinished() {
    if (opacityTarget_ == 0.0)
        window_->hide();
}

void DesktopAlert::resetState() {
    // A hidden window gets no leave event, so the hover state ends here too.
    displayTimer_->stop();
    fade_->stop();
    opacityTarget_ = 0.0;
    hovered_ = false;
    expired_ = false;
}

bool DesktopAlert::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_.get())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        hovered_ = true;
        if (window_->isVisible())
            fadeTo(hoverOpacity);
        break;
    case QEvent::Leave:
        hovered_ = false;
        if (window_->isVisible())
            fadeTo(expired_ ? 0.0 : restingOpacity);
        break;
    case QEvent::MouseButtonRelease:
        emit clicked();
        break;
    case QEvent::Hide:
        // Only a visible window gets this, however it was hidden.
        resetState();
        emit closed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
