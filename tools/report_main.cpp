// Renders a report template with data from a JSON fixture, or one of the program's reports with
// data read from its database for a key, to PDF, RTF, XLSX or a text dump of its pages, and
// lints templates: what reading them finds and, with data, what laying them out cuts short or
// draws in another font. Needs no display.
#include "CommandLine.h"
#include "engine/DatabaseError.h"
#include "reports/DocumentDump.h"
#include "reports/InfoReport.h"
#include "reports/LayoutEngine.h"
#include "reports/ReportExporter.h"
#include "reports/ReportFixture.h"
#include "reports/TemplateLint.h"
#include "reports/TemplateXml.h"
#include "reports/XlsxExporter.h"
#include "settings/TrainingDatabase.h"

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

// Writes the text with a newline to standard error and hands back code, so callers can return
// fail(...) directly.
int fail(const QString& text, int code) {
    QTextStream(stderr) << text << Qt::endl;
    return code;
}

// Qt::endl flushes after each line; an empty list prints nothing.
void printLines(FILE* stream, const QStringList& lines) {
    QTextStream out(stream);
    for (const QString& line : lines)
        out << line << Qt::endl;
}

// Without --data the result is an empty ReportData, which counts as success. With --data, a
// nullopt from ReportFixture::readFile makes main stop with exitUsage and the error it was handed.
std::optional<ReportData> fixture(const QCommandLineParser& parser, const QCommandLineOption& dataOption,
                                  QString* error) {
    if (!parser.isSet(dataOption))
        return ReportData();
    return ReportFixture::readFile(parser.value(dataOption), error);
}

// QSaveFile writes a temporary file and puts it in place of fileName only on commit, so a failed
// write leaves an existing file unchanged. The error names the file.
bool writeText(const QString& text, const QString& fileName, QString* error) {
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    return false;
}

// data is null unless --data was given. The findings go to standard output, one per line.
int lint(const QString& templatePath, const ReportData* data) {
    const QStringList findings = TemplateLint::findings(templatePath, data);
    printLines(stdout, findings);
    return findings.isEmpty() ? exitClean : exitFindings;
}

struct RenderOutput {
    QString fileName; // empty: the page dump on standard output
    // Set by --data-only; only an xlsx output accepts it.
    bool dataOnly = false;
};

// The exporter for the output file's suffix; none for a page dump (.txt).
std::unique_ptr<ReportExporter> exporterOf(const RenderOutput& output) {
    const std::optional<ExportFormat> format = exportFormatOf(output.fileName);
    // Xlsx is built here instead of through exporterFor so that the data-only choice reaches it.
    // Other formats come from exporterFor, and a name with no known format gives nullptr.
    if (format == ExportFormat::Xlsx)
        return std::make_unique<XlsxExporter>(XlsxOptions{output.dataOnly});
    return format ? exporterFor(*format) : nullptr;
}

LoadedTemplate templateFile(const QString& path) {
    TemplateXml::ReadResult read = TemplateXml::read(path);
    // Problems found while reading do not stop here: they travel as the template's issues, and
    // render prints them as warnings.
    return {std::move(read.layout), path, std::move(read.issues)};
}

// One of the program's reports: its name as the command line gives it ("employee").
std::optional<ReportSources::Report> reportNamed(const QString& name) {
    // A name's index picks the report at the same position in ReportSources::reports(), so the two
    // lists must stay in the same order. The name is lowered first, so "Event" also matches.
    static const QStringList names{QStringLiteral("employee"), QStringLiteral("event"),
                                   QStringLiteral("course"), QStringLiteral("quiz"),
                                   QStringLiteral("request")};
    const qsizetype index = names.indexOf(name.toLower());
    if (index < 0)
        return std::nullopt;
    return ReportSources::reports().at(index);
}

int render(const LoadedTemplate& loaded, const ReportData& data, const RenderOutput& output) {
    const bool dump = output.fileName.isEmpty();
    const std::unique_ptr<ReportExporter> exporter = exporterOf(output);
    // A .txt file has no exporter but is still accepted: it gets the page dump written into it. A
    // name like out.docx ends with exitUsage.
    if (!dump && !exporter && !output.fileName.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return fail(QStringLiteral("--out takes a .pdf, .rtf, .xlsx or .txt file: %1").arg(output.fileName),
                    exitUsage);
    // --data-only with a .pdf, .rtf, .txt or --dump is a usage error.
    if (output.dataOnly && (!exporter || exporter->format() != ExportFormat::Xlsx))
        return fail(QStringLiteral("--data-only goes with an .xlsx file"), exitUsage);

    QStringList warnings;
    for (const TemplateIssue& issue : loaded.issues)
        warnings << issue.text();
    const QString source = loaded.file.isEmpty() ? QStringLiteral("the built-in layout") : loaded.file;
    // A template without pages still has its reading issues printed before it fails with
    // exitFindings.
    if (loaded.layout.pages.empty()) {
        printLines(stderr, warnings);
        return fail(QStringLiteral("%1: the template has no page to print").arg(source), exitFindings);
    }
    QStringList layoutIssues;
    // Laid out with today's date. Layout issues follow the reading issues, and all of them go to
    // standard error before any output, so a dump on standard output carries no warnings.
    const ReportDocument document = InfoReport::layout(loaded, data, QDate::currentDate(), &layoutIssues);
    warnings << layoutIssues;
    printLines(stderr, warnings);

    QString error;
    if (dump) {
        QTextStream(stdout) << DocumentDump::text(document);
        return exitClean;
    }
    // Without an exporter only .txt can get here, and it receives the same text as --dump, written
    // through writeText.
    const bool written = exporter ? exporter->write(document, output.fileName, {}, &error)
                                  : writeText(DocumentDump::text(document), output.fileName, &error);
    return written ? exitClean : fail(error, exitFindings);
}

struct DatabaseOptions {
    // layout holds the --template option and data the --data option. Here data is used only to
    // reject the combination, and layout overrides the language's template choice.
    QCommandLineOption report, key, language, settings, layout, data;
};

// A report of the program for one key, its data read from the database the settings name.
int renderFromDatabase(const QCommandLineParser& parser, const DatabaseOptions& options,
                       const RenderOutput& output) {
    const std::optional<ReportSources::Report> report = reportNamed(parser.value(options.report));
    if (!report)
        return fail(QStringLiteral("--report takes employee, event, course, quiz or request: %1")
                        .arg(parser.value(options.report)),
                    exitUsage);
    // For example, --report event --key E001 --data f.json is refused, and so is --report event
    // with both --language and --template.
    if (!parser.isSet(options.key) || parser.isSet(options.data) ||
        (parser.isSet(options.language) && parser.isSet(options.layout)))
        return fail(
            QStringLiteral("--report needs --key, takes no --data, and takes --language or --template, "
                           "not both."),
            exitUsage);
    try {
        TrainingDatabase database(QStringLiteral("report"), parser.value(options.settings));
        database.open();
        InfoReport info(*report, database.database(), database.dialect());
        info.setKey(parser.value(options.key));
        // Without --language, the settings table's current language picks the template.
        const QString language = parser.isSet(options.language) ? parser.value(options.language)
                                                                : database.settingsTable().current().Language;
        const LoadedTemplate loaded = parser.isSet(options.layout)
                                          ? templateFile(parser.value(options.layout))
                                          : info.loadTemplate(language, ProgramFolder::path());
        return render(loaded, info.readData(), output);
    } catch (const ConnectionError& e) {
        return fail(e.text(), exitFindings);
    } catch (const DatabaseError& e) {
        return fail(e.text(), exitFindings);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Uses the offscreen platform so that no display is needed, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders a Skillory report template with data from a JSON fixture, renders one of the program's\n"
        "reports with data from its database, or lints templates.\n"
        "  skillory-report --template FILE [--data FIXTURE.json] (--out OUT.pdf|.rtf|.xlsx|.txt | --dump)\n"
        "      [--data-only]\n"
        "  skillory-report --report employee|event|course|quiz|request --key KEY [--settings FILE]\n"
        "      [--language LANGUAGE | --template FILE] (--out OUT.pdf|.rtf|.xlsx|.txt | --dump) "
        "[--data-only]\n"
        "  skillory-report --lint FILE [--data FIXTURE.json]\n"
        "Lint exits with 0 when the template is clean and 1 when it has findings; "
        "2 means the command line or the fixture could not be used."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption templateOption(
        QStringLiteral("template"), QStringLiteral("The template to render."), QStringLiteral("file"));
    const QCommandLineOption dataOption(QStringLiteral("data"),
                                        QStringLiteral("The report's data as a JSON fixture."),
                                        QStringLiteral("fixture"));
    const QCommandLineOption outOption(
        QStringLiteral("out"),
        QStringLiteral("The file to write: PDF (.pdf), rich text (.rtf), Excel "
                       "workbook (.xlsx) or page dump (.txt)."),
        QStringLiteral("file"));
    const QCommandLineOption dumpOption(QStringLiteral("dump"),
                                        QStringLiteral("Prints the page dump instead."));
    const QCommandLineOption lintOption(QStringLiteral("lint"), QStringLiteral("The template to lint."),
                                        QStringLiteral("file"));
    const QCommandLineOption dataOnlyOption(
        QStringLiteral("data-only"),
        QStringLiteral("Writes only the texts that show fields into the workbook: no captions, dates or page "
                       "numbers."));
    const QCommandLineOption reportOption(QStringLiteral("report"),
                                          QStringLiteral("The program's report to render from the database."),
                                          QStringLiteral("name"));
    const QCommandLineOption keyOption(QStringLiteral("key"), QStringLiteral("The record the report prints."),
                                       QStringLiteral("key"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("Picks the template as the program does (default: the settings file's language)."),
        QStringLiteral("language"));
    const QCommandLineOption settingsOption = CommandLine::settingsOption();
    parser.addOptions({templateOption, dataOption, outOption, dumpOption, lintOption, dataOnlyOption,
                       reportOption, keyOption, languageOption, settingsOption});
    // parse instead of process, so that an unknown or incomplete option ends through fail with
    // exitUsage.
    if (!parser.parse(app.arguments()))
        return fail(parser.errorText(), exitUsage);
    // showHelp prints the help and ends the program with exitClean.
    if (parser.isSet(helpOption))
        parser.showHelp(exitClean);
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("Unexpected arguments: %1").arg(parser.positionalArguments().join(' ')),
                    exitUsage);

    const bool linting = parser.isSet(lintOption);
    const bool fromDatabase = parser.isSet(reportOption);
    const bool rendering = parser.isSet(templateOption) || fromDatabase;
    const bool writing = parser.isSet(outOption) || parser.isSet(dumpOption);
    // Exactly one mode must be chosen. --lint a.xml passes (linting true, rendering and writing
    // false). --template t.xml --dump passes. --template t.xml alone fails because linting equals
    // writing, --lint a.xml --template t.xml fails because linting equals rendering, and --out
    // together with --dump fails on its own.
    if (linting == rendering || linting == writing || (parser.isSet(outOption) && parser.isSet(dumpOption)))
        return fail(QStringLiteral("Give either --lint FILE, or --template FILE or --report NAME with one of "
                                   "--out or --dump (--help tells more)."),
                    exitUsage);

    // An empty file name stands for the page dump on standard output; render checks the
    // --data-only combination.
    const RenderOutput output{parser.isSet(dumpOption) ? QString() : parser.value(outOption),
                              parser.isSet(dataOnlyOption)};
    if (fromDatabase)
        return renderFromDatabase(
            parser, {reportOption, keyOption, languageOption, settingsOption, templateOption, dataOption},
            output);

    QString error;
    // The fixture is read for linting and for rendering from a template alike, so an unreadable
    // fixture stops both with exitUsage.
    const std::optional<ReportData> data = fixture(parser, dataOption, &error);
    if (!data)
        return fail(error, exitUsage);
    if (linting)
        return lint(parser.value(lintOption), parser.isSet(dataOption) ? &*data : nullptr);
    // Without --data the template is rendered with an empty ReportData.
    return render(templateFile(parser.value(templateOption)), *data, output);
}
