// Renders a report template with data from a JSON fixture to PDF or to a text dump of its
// pages, and lints templates: what reading them finds and, with data, what laying them out
// cuts short or draws in another font. Needs no display.
#include "reports/DocumentDump.h"
#include "reports/LayoutEngine.h"
#include "reports/PdfExport.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateLint.h"
#include "reports/TemplateXml.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Exit codes: done and clean, findings or a failed run, a command line or fixture not usable.
constexpr int exitClean = 0;
constexpr int exitFindings = 1;
constexpr int exitUsage = 2;

int fail(const QString& text, int code) {
    QTextStream(stderr) << text << Qt::endl;
    return code;
}

void printLines(FILE* stream, const QStringList& lines) {
    QTextStream out(stream);
    for (const QString& line : lines)
        out << line << Qt::endl;
}

std::optional<ReportData> fixture(const QCommandLineParser& parser, const QCommandLineOption& dataOption,
                                  QString* error) {
    if (!parser.isSet(dataOption))
        return ReportData();
    return ReportFixture::readFile(parser.value(dataOption), error);
}

bool writeText(const QString& text, const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return false;
}

int lint(const QString& templatePath, const ReportData* data) {
    const QStringList findings = TemplateLint::findings(templatePath, data);
    printLines(stdout, findings);
    return findings.isEmpty() ? exitClean : exitFindings;
}

int render(const QString& templatePath, const ReportData& data, const QString& out, bool dump) {
    const bool pdf = out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    if (!dump && !pdf && !out.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return fail(QStringLiteral("--out takes a .pdf or a .txt file: %1").arg(out), exitUsage);

    const TemplateXml::ReadResult read = TemplateXml::read(templatePath);
    QStringList warnings;
    for (const TemplateIssue& issue : read.issues)
        warnings << issue.text();
    if (read.layout.pages.empty()) {
        printLines(stderr, warnings);
        return fail(QStringLiteral("%1: the template has no page to print").arg(templatePath), exitFindings);
    }
    LayoutEngine engine;
    const ReportDocument document = engine.layout(read.layout, data, {QDate::currentDate()});
    warnings << engine.issues();
    printLines(stderr, warnings);

    QString error;
    if (dump) {
        QTextStream(stdout) << DocumentDump::text(document);
        return exitClean;
    }
    const bool written =
        pdf ? PdfExport::write(document, out, &error) : writeText(DocumentDump::text(document), out, &error);
    return written ? exitClean : fail(error, exitFindings);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders a Skillory report template with data from a JSON fixture, or lints templates.\n"
        "  skillory-report --template FILE [--data FIXTURE.json] (--out OUT.pdf|OUT.txt | --dump)\n"
        "  skillory-report --lint FILE [--data FIXTURE.json]\n"
        "Lint exits with 0 when the template is clean and 1 when it has findings; "
        "2 means the command line or the fixture could not be used."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption templateOption(
        QStringLiteral("template"), QStringLiteral("The template to render."), QStringLiteral("file"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("The report's data as a JSON fixture."),
                                        QStringLiteral("fixture"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("The PDF (.pdf) or page dump (.txt) to write."),
                                       QStringLiteral("file"));
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
                                        QStringLiteral("Prints the page dump instead."));
    const QCommandLineOption lintOption(QStringLiteral("lint"), QStringLiteral("The template to lint."),
                                        QStringLiteral("file"));
    parser.addOptions({templateOption, dataOption, outOption, dumpOption, lintOption});
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), exitUsage);
    if (parser.isSet(helpOption))
        parser.showHelp(exitClean);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected arguments: %1").arg(parser.positionalArguments().join(' ')),
                    exitUsage);

    const bool linting = parser.isSet(lintOption);
    const bool rendering = parser.isSet(templateOption);
    const bool output = parser.isSet(outOption) || parser.isSet(dumpOption);
    if (linting == rendering || linting == output || (parser.isSet(outOption) && parser.isSet(dumpOption)))
        return fail(QStringLiteral("Give either --lint FILE, or --template FILE with one of --out or --dump "
                                   "(--help tells more)."),
                    exitUsage);

    QString error;
    const std::optional<ReportData> data = fixture(parser, dataOption, &error);
    if (!data)
        return fail(error, exitUsage);
    if (linting)
        return lint(parser.value(lintOption), parser.isSet(dataOption) ? &*data : nullptr);
    return render(parser.value(templateOption), *data, parser.value(outOption), parser.isSet(dumpOption));
}
