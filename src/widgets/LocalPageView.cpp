/*
 * Shows a file from the program folder as the browser's source, so its links resolve there. When
 * the file is missing, it shows a plain notice naming the file and the folder instead. The
 * constructor runs reloadPage once.
 */
#include "widgets/LocalPageView.h"

#include "settings/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

LocalPageView::LocalPageView(const QString& fileName, QWidget* parent)
    : QTextBrowser(parent), fileName_(fileName) {
    // For example, "calendar.html" gives the name "calendarPageView".
    setObjectName(QFileInfo(fileName).completeBaseName() + QStringLiteral("PageView"));
    setOpenExternalLinks(true);
    reloadPage();
}

QString LocalPageView::missingNotice(const QString& fileName, const QString& folder) {
    return tr("The page %1 was not found in %2.").arg(fileName, QDir::toNativeSeparators(folder));
}

void LocalPageView::reloadPage() {
    const QString path = ProgramFolder::file(fileName_);
    found_ = QFileInfo(path).isFile();
    if (found_) {
        // As a source, not as text: relative links and pictures then resolve in the program folder.
        const QUrl url = QUrl::fromLocalFile(path);
        // When the same file is already shown, ignoring any #anchor, reload() rereads it.
        if (source().adjusted(QUrl::RemoveFragment) == url)
            reload();
        else
            setSource(url);
    } else {
        // Clearing the source makes a later reloadPage take the setSource branch once the file is
        // back.
        setSource(QUrl());
        setPlainText(missingNotice(fileName_, ProgramFolder::path()));
    }
}
