#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QPair>
#include <QTest>
#include <QWidget>

// Pictures of what a test saw, written to the test's build folder only when the test fails,
// so a failure can be looked at without the test leaving files behind on every run.
// Keep one as a local of the test function; take() as the widgets show what matters.
class FailureScreenshots {
public:
    FailureScreenshots() = default;
    FailureScreenshots(const FailureScreenshots&) = delete;
    FailureScreenshots& operator=(const FailureScreenshots&) = delete;
    ~FailureScreenshots() {
        if (!QTest::currentTestFailed())
            return;
        for (const auto& [name, image] : std::as_const(images_)) {
            const QString path =
                QDir::current().filePath(QStringLiteral("failed-%1-%2.png")
                                             .arg(QString::fromLatin1(QTest::currentTestFunction()), name));
            if (image.save(path))
                qInfo("screenshot of the failure: %s", qPrintable(path));
        }
    }

    void take(QWidget* widget, const QString& name) { images_.append({name, widget->grab().toImage()}); }

private:
    QList<QPair<QString, QImage>> images_;
};
