#include "reports/PictureCache.h"

#include <QImage>

int PictureCache::idOf(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return -1;
    auto known = m_ids.constFind(bytes);
    if (known == m_ids.constEnd()) {
        QImage image;
        known = m_ids.insert(bytes, image.loadFromData(bytes) ? m_document.addPicture(image) : -1);
    }
    return *known;
}
