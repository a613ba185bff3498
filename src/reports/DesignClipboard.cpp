/*
 * payload wraps the selected objects in a one-page, one-band template that carries the source
 * layout's datasets, serialised with TemplateXml::write. objects reads such bytes back with
 * TemplateXml::read and flattens the objects of every band of every page in order. It enforces the
 * byte limit before parsing and the object limit while collecting.
 */
#include "reports/DesignClipboard.h"

#include "reports/TemplateXml.h"

#include <QBuffer>
#include <QCoreApplication>
#include <algorithm>

namespace DesignClipboard {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportDesigner", text);
}

// Returning nullopt_t lets it convert to any optional; the reason is written only when the caller
// passed an error pointer.
std::nullopt_t fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

QByteArray payload(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects) {
    TemplateBand band;
    band.kind = BandKind::Header;
    band.name = QStringLiteral("Clipboard");
    for (const DesignObjectRef& ref : objects)
        if (const TemplateObject* object = DesignAddress::object(layout, ref)) {
            band.objects.push_back(*object);
            // The band grows to the lowest object bottom, starting from the band's default height,
            // so every copied object lies inside it.
            band.height = std::max(band.height, boundsOf(*object).bottom());
        }
    TemplatePage page;
    page.name = QStringLiteral("Clipboard");
    page.bands.push_back(std::move(band));
    ReportTemplate copy;
    copy.dataSets = layout.dataSets;
    copy.pages.push_back(std::move(page));
    return TemplateXml::write(copy);
}

QMimeData* mimeData(const ReportTemplate& layout, const std::vector<DesignObjectRef>& objects) {
    auto* data = new QMimeData;
    data->setData(mimeType, payload(layout, objects));
    return data;
}

bool canPaste(const QMimeData* data) {
    return data && data->hasFormat(mimeType);
}

std::optional<std::vector<TemplateObject>> objects(const QByteArray& payload, QString* error) {
    // Checked before parsing, so an oversized payload never reaches the XML reader.
    if (payload.size() > maximumBytes)
        return fail(error, tr("The objects to paste are too large (%1 bytes, at most %2).")
                               .arg(payload.size())
                               .arg(maximumBytes));
    QBuffer buffer;
    buffer.setData(payload);
    buffer.open(QIODevice::ReadOnly);
    // Faults inside the objects (a field the source report had and this one lacks) do not stop
    // a paste; the template check names them afterwards like any other.
    const TemplateXml::ReadResult read = TemplateXml::read(buffer, tr("clipboard"));
    // Fails only when no page could be read; the message gives the first issue, or says the
    // clipboard is empty.
    if (read.layout.pages.empty())
        return fail(error, tr("The clipboard holds no report objects: %1")
                               .arg(read.issues.empty() ? tr("it is empty") : read.issues.front().message));
    std::vector<TemplateObject> found;
    for (const TemplatePage& page : read.layout.pages)
        for (const TemplateBand& band : page.bands) {
            // Checked before each band's objects are added: with 9990 found, a band of 11 exceeds
            // 10000 and fails.
            if (found.size() + band.objects.size() > maximumObjects)
                return fail(error,
                            tr("The clipboard holds more than %1 report objects.").arg(maximumObjects));
            found.insert(found.end(), band.objects.begin(), band.objects.end());
        }
    return found;
}

} // namespace DesignClipboard
