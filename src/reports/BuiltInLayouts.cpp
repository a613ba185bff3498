#include "reports/BuiltInLayouts.h"

#include "domain/ReportSources.h"

// The layouts live in a static library: their resource must be registered by hand, or the
// linker leaves it out of the program. Outside any namespace, as the macro requires.
static void registerBuiltInLayouts() {
    Q_INIT_RESOURCE(reports);
}

namespace BuiltInLayouts {

QStringList baseNames() {
    QStringList names;
    for (const ReportSources::Report report : ReportSources::reports())
        names << ReportSources::definition(report).templateBaseName;
    return names;
}

QString fileName(const QString& baseName) {
    return baseName + QStringLiteral(".English.fr3");
}

QString resourcePath(const QString& baseName) {
    static const bool registered = (registerBuiltInLayouts(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/reports/") + fileName(baseName);
}

TemplateXml::ReadResult read(const QString& baseName) {
    return TemplateXml::read(resourcePath(baseName));
}

} // namespace BuiltInLayouts
