/*
 * Maps picture bytes to document picture ids, decoding and adding each distinct content once;
 * bytes that do not decode are remembered as -1 too.
 */
#include "reports/PictureCache.h"

#include <QImage>

int PictureCache::idOf(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return -1;
    auto known = m_ids.constFind(bytes);
    if (known == m_ids.constEnd()) {
        QImage image;
        const int id = image.loadFromData(bytes) ? m_document.addPicture(image) : -1;
        if (id >= 0)
            m_sizes.insert(id, image.size());
        known = m_ids.insert(bytes, id);
    }
    return *known;
}
