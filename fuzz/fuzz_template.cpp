// Report templates: any bytes read as a template file. Reading never fails outright; what it
// kept, written canonically and read again, must write the same bytes, and every issue must
// point into the file.
#include "FuzzCheck.h"

#include "reports/TemplateXml.h"
#include "reports/TemplateXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TemplateXml::ReadResult first = TemplateXmlReader(bytes, QStringLiteral("fuzz.fr3")).read();
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    for (const TemplateIssue& issue : first.issues) {
        FUZZ_CHECK(!issue.message.isEmpty(), issue.text());
        FUZZ_CHECK(issue.line >= 0 && issue.line <= lines && issue.column >= 0, issue.text());
    }

    const QByteArray written = TemplateXml::write(first.layout);
    const TemplateXml::ReadResult second = TemplateXmlReader(written, QStringLiteral("written.fr3")).read();
    const QByteArray rewritten = TemplateXml::write(second.layout);
    FUZZ_CHECK(rewritten == written, QStringLiteral("written:\n%1\nwritten again:\n%2")
                                         .arg(QString::fromUtf8(written), QString::fromUtf8(rewritten)));
    return 0;
}
