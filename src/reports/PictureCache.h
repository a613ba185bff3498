#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QHash>

// Decodes each distinct picture once and keeps it once in the document, however many pages
// show it.
class PictureCache {
public:
    explicit PictureCache(ReportDocumentBuilder& document) : m_document(document) {}

    // The document's id of the picture these bytes hold; -1 when they hold no image.
    int idOf(const QByteArray& bytes);

private:
    ReportDocumentBuilder& m_document;
    QHash<QByteArray, int> m_ids; // by content
};
