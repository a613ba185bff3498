#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QHash>
#include <QSize>

// Decodes each distinct picture once and keeps it once in the document, however many pages
// show it.
class PictureCache {
public:
    explicit PictureCache(ReportDocumentBuilder& document) : m_document(document) {}

    // The document's id of the picture these bytes hold; -1 when they hold no image.
    int idOf(const QByteArray& bytes);
    // The picture's size in pixels.
    QSize sizeOf(int id) const { return m_sizes.value(id); }

private:
    ReportDocumentBuilder& m_document;
    QHash<QByteArray, int> m_ids; // by content
    QHash<int, QSize> m_sizes;
};
