#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLabel;
class QPropertyAnimation;
class QTimer;
class QToolButton;
class QWidget;

// A small notification in the bottom right corner of the screen that goes away by itself.
// One window serves every alert: a new alert replaces the texts and restarts the display
// time, so alerts never pile up. Showing never blocks and never takes the focus.
class DesktopAlert : public QObject {
    Q_OBJECT

public:
    static constexpr int defaultDisplayTimeMs = 7000;
    static constexpr int defaultFadeTimeMs = 300;
    // 10 per cent transparency at rest; fully opaque under the pointer.
    static constexpr double restingOpacity = 0.9;
    static constexpr double hoverOpacity = 1.0;
    static constexpr int rightMargin = 25;
    static constexpr int bottomMargin = 50;
    static constexpr int alertWidth = 320;

    explicit DesktopAlert(QObject* parent = nullptr);
    ~DesktopAlert() override;

    // Shows alert definition `index` (only 0 exists) with the given texts and returns at once.
    // Throws std::out_of_range for any other index.
    void showAlert(int index, const QString& title, const QString& message);

    // Hides the alert at once, without fading.
    void closeAlert();

    QWidget* window() const;
    bool isShowing() const;
    bool isHovered() const { return hovered_; }
    // The opacity the window is at or fading towards (0 while fading out).
    double opacityTarget() const { return opacityTarget_; }

    int displayTimeMs() const { return displayTimeMs_; }
    void setDisplayTimeMs(int ms);
    int fadeTimeMs() const { return fadeTimeMs_; }
    void setFadeTimeMs(int ms) { fadeTimeMs_ = ms; }

signals:
    // The display time ran out (the fade-out may still wait for the pointer to leave).
    void displayTimeElapsed();
    // The window went away, by itself or through its close button.
    void closed();
    // The alert was clicked (not its close button): its owner may open what it tells of.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void placeOnScreen();
    void fadeTo(double opacity);
    void onDisplayTimeout();
    void onFadeFinished();
    void resetState();

    std::unique_ptr<QWidget> window_;
    QLabel* titleLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QTimer* displayTimer_ = nullptr;
    QPropertyAnimation* fade_ = nullptr;

    int displayTimeMs_ = defaultDisplayTimeMs;
    int fadeTimeMs_ = defaultFadeTimeMs;
    double opacityTarget_ = 0.0;
    bool hovered_ = false;
    bool expired_ = false;
};
