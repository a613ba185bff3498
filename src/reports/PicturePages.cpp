/*
 * Builds one landscape page per picture: a bold title at the top left, the date right-aligned on
 * the same baseline, and below them the picture scaled into the rest of the page. All positions
 * are in hundredths of a millimetre; the paper is taken portrait and its sides swapped for the
 * landscape extent.
 */
#include "reports/PicturePages.h"

#include <QFontMetrics>
#include <QLocale>

namespace PicturePages {

ReportDocument layout(const QString& title, const std::vector<QImage>& pictures, const QPageSize& paper,
                      const QDate& date) {
    constexpr int margin = 1500; // hundredths of a millimetre
    // The portrait size goes to startPage(); for example 210 × 297 mm gives 21000 × 29700 and an
    // extent of 29700 × 21000.
    const QSize paperSize = paper.size(QPageSize::Millimeter).toSize() * 100;
    const QSize extent(paperSize.height(), paperSize.width()); // landscape
    ReportFont font{QStringLiteral("Liberation Sans"), 500, true};
    const QFontMetrics metrics(font.toQFont());
    ReportDocumentBuilder builder;
    for (const QImage& picture : pictures) {
        builder.startPage(paperSize, QPageLayout::Landscape);
        const QRect titleBox(margin, margin, extent.width() - 2 * margin, metrics.height());
        TextItem heading;
        heading.box = titleBox;
        heading.font = font;
        heading.lines = {{title, QPoint(titleBox.left(), titleBox.top() + metrics.ascent())}};
        builder.add(heading);
        TextItem day = heading;
        day.font.bold = false;
        const QString dateText = QLocale().toString(date, QLocale::ShortFormat);
        const int dateWidth = QFontMetrics(day.font.toQFont()).horizontalAdvance(dateText);
        day.alignment = Qt::AlignRight | Qt::AlignTop;
        // Starting the date at the box's right minus its width makes it end at the right margin.
        day.lines = {{dateText, QPoint(titleBox.right() - dateWidth, heading.lines[0].baseline.y())}};
        builder.add(day);
        // The picture's room starts 5 mm below the title box and ends at the bottom margin.
        const QRect room(margin, titleBox.bottom() + 500, titleBox.width(),
                         extent.height() - titleBox.bottom() - 500 - margin);
        // A null picture or a page with no room still gets its title and date.
        if (picture.isNull() || room.isEmpty())
            continue;
        const QSize fitted = picture.size().scaled(room.size(), Qt::KeepAspectRatio);
        builder.add(PictureItem{builder.addPicture(picture), QRect(room.topLeft(), fitted)});
    }
    return builder.build();
}

} // namespace PicturePages
