#pragma once

#include "reports/ReportDocument.h"

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QStringList>
#include <variant>

// What a laid-out report or a written file shows, for tests: the lines of text of the page
// model, and what outside readers (poppler-utils' pdfinfo and pdftotext, unrtf, ...) find in a file.
namespace ReportPages {

// Every line of text on a page, in painting order.
inline QStringList textsOn(const ReportPage& page) {
    QStringList texts;
    for (const PageItem& item : page.items)
        if (const auto* text = std::get_if<TextItem>(&item))
            for (const TextLine& line : text->lines)
                texts << line.text;
    return texts;
}

inline QList<QStringList> textsByPage(const ReportDocument& document) {
    QList<QStringList> pages;
    for (int i = 0; i < document.pageCount(); ++i)
        pages << textsOn(document.page(i));
    return pages;
}

// Every line of text of the report, page after page.
inline QStringList texts(const ReportDocument& document) {
    QStringList all;
    for (const QStringList& page : textsByPage(document))
        all << page;
    return all;
}

// Runs an outside program to its end in `folder` and gives what it wrote to standard output. A
// program that is missing or fails stops the test program: scripts/install-deps installs them.
inline QString runTool(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        qFatal("%s is missing: scripts/install-deps installs it", qPrintable(program));
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A page of a PDF as pdfinfo reads it: its size in points and how far it is turned.
struct PdfPage {
    QSizeF size;
    int rotation = 0;

    // Within half a point of this size.
    bool hasSize(const QSizeF& points) const {
        return qAbs(size.width() - points.width()) < 0.5 && qAbs(size.height() - points.height()) < 0.5;
    }
};

inline QList<PdfPage> pdfPages(const QString& pdf) {
    const QString info =
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("100000"), pdf});
    static const QRegularExpression pageSize(
        QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    static const QRegularExpression pageTurn(QStringLiteral("Page\\s+\\d+ rot:\\s+(\\d+)"));
    QList<PdfPage> pages;
    for (const QRegularExpressionMatch& match : pageSize.globalMatch(info))
        pages.append({QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())});
    qsizetype page = 0;
    for (const QRegularExpressionMatch& match : pageTurn.globalMatch(info))
        if (page < pages.size())
            pages[page++].rotation = match.captured(1).toInt();
    return pages;
}

} // namespace ReportPages
