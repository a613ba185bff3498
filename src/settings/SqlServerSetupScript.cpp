#include "settings/SqlServerSetupScript.h"

#include "engine/SchemaUpgrade.h"

namespace SqlServerSetupScript {

QStringList candidateFolders() {
    return {QStringLiteral("C:\\Program Files"),
            QStringLiteral("C:\\Archivos de programa"),
            QStringLiteral("C:\\Programlar"),
            QStringLiteral("C:\\Programme"),
            QStringLiteral("C:\\Programas"),
            QStringLiteral("C:\\Programmi"),
            QStringLiteral("C:\\Program"),
            QStringLiteral("D:\\Program Files"),
            QStringLiteral("D:\\Archivos de programa"),
            QStringLiteral("D:\\Programlar"),
            QStringLiteral("D:\\Programme"),
            QStringLiteral("E:\\Program Files"),
            QStringLiteral("F:\\Program Files")};
}

QString literal(const QString& text) {
    return QStringLiteral("N'") + QString(text).replace(QLatin1String("'"), QLatin1String("''")) +
           QLatin1Char('\'');
}

namespace {

const QString Go = QStringLiteral("GO");

QString attachBatch(const QString& folder) {
    const QString data = folder + QStringLiteral("\\Zorvek\\Data\\Document.mdf");
    const QString log = folder + QStringLiteral("\\Zorvek\\Data\\Document_log.LDF");
    return QStringLiteral("IF DB_ID(N'Document') IS NULL\n"
                          "    CREATE DATABASE [Document] ON (FILENAME = %1), (FILENAME = %2) FOR ATTACH;")
        .arg(literal(data), literal(log));
}

// Login name and password travel only as string literals; the statement that needs them as
// an identifier is built on the server with QUOTENAME, so no text of theirs is ever SQL.
QString createLoginBatch(const QString& loginName, const QString& password, const QString& tail = {}) {
    QString batch =
        QStringLiteral(
            "DECLARE @login sysname = %1;\n"
            "DECLARE @password nvarchar(128) = %2;\n"
            "IF NOT EXISTS (SELECT 1 FROM sys.server_principals WHERE name = @login)\n"
            "BEGIN\n"
            "    DECLARE @language sysname = N'us_english';\n"
            "    IF NOT EXISTS (SELECT 1 FROM sys.syslanguages WHERE name = @language)\n"
            "        SET @language = @@LANGUAGE;\n"
            "    DECLARE @sql nvarchar(max) = N'CREATE LOGIN ' + QUOTENAME(@login)\n"
            "        + N' WITH PASSWORD = ' + QUOTENAME(@password, N'''')\n"
            "        + N', DEFAULT_DATABASE = [master], DEFAULT_LANGUAGE = ' + QUOTENAME(@language)\n"
            "        + N', CHECK_POLICY = OFF';\n"
            "    EXEC (@sql);\n"
            "END;")
            .arg(literal(loginName), literal(password));
    if (!tail.isEmpty())
        batch += QLatin1Char('\n') + tail;
    return batch;
}

QString option(const QString& setting) {
    return QStringLiteral("ALTER DATABASE [Document] SET %1;").arg(setting);
}

// Today's ALTER DATABASE forms of the classic database options, in their classic order.
QStringList databaseOptions() {
    return {
        option(QStringLiteral("AUTO_CLOSE OFF")),                  // autoclose false
        option(QStringLiteral("RECOVERY FULL")),                   // select into/bulkcopy false
        option(QStringLiteral("RECOVERY FULL")),                   // trunc. log on chkpt. false
        option(QStringLiteral("PAGE_VERIFY TORN_PAGE_DETECTION")), // torn page detection true
        option(QStringLiteral("READ_WRITE")),                      // read only false
        option(QStringLiteral("MULTI_USER")),                      // dbo use only false
        option(QStringLiteral("MULTI_USER")),                      // single user false
        option(QStringLiteral("AUTO_SHRINK OFF")),                 // autoshrink false
        option(QStringLiteral("ANSI_NULL_DEFAULT OFF")),           // ANSI null default false
        option(QStringLiteral("RECURSIVE_TRIGGERS OFF")),          // recursive triggers false
        option(QStringLiteral("ANSI_NULLS OFF")),                  // ANSI nulls false
        option(QStringLiteral("CONCAT_NULL_YIELDS_NULL OFF")),     // concat null yields null false
        option(QStringLiteral("CURSOR_CLOSE_ON_COMMIT OFF")),      // cursor close on commit false
        option(QStringLiteral("CURSOR_DEFAULT GLOBAL")),           // default to local cursor false
        option(QStringLiteral("QUOTED_IDENTIFIER OFF")),           // quoted identifier false
        option(QStringLiteral("ANSI_WARNINGS OFF")),               // ANSI warnings false
        option(QStringLiteral("AUTO_CREATE_STATISTICS ON")),       // auto create statistics true
        option(QStringLiteral("AUTO_UPDATE_STATISTICS ON")),       // auto update statistics true
        option(QStringLiteral("DB_CHAINING OFF")),                 // db chaining false
    };
}

// The login gets a user in the training database with read and write access there only.
QString databaseUserBatch(const QString& loginName) {
    return QStringLiteral(
               "USE [Document];\n"
               "DECLARE @login sysname = %1;\n"
               "DECLARE @sql nvarchar(max);\n"
               "IF NOT EXISTS (SELECT 1 FROM sys.database_principals WHERE name = @login)\n"
               "BEGIN\n"
               "    SET @sql = N'CREATE USER ' + QUOTENAME(@login) + N' FOR LOGIN ' + QUOTENAME(@login);\n"
               "    EXEC (@sql);\n"
               "END;\n"
               "SET @sql = N'ALTER ROLE [db_datareader] ADD MEMBER ' + QUOTENAME(@login);\n"
               "EXEC (@sql);\n"
               "SET @sql = N'ALTER ROLE [db_datawriter] ADD MEMBER ' + QUOTENAME(@login);\n"
               "EXEC (@sql);")
        .arg(literal(loginName));
}

} // namespace

QString build(const QString& loginName, const QString& password) {
    QStringList batches;
    for (const QString& folder : candidateFolders())
        batches << attachBatch(folder);
    batches << QStringLiteral("USE [Document];");
    // A database attached from an older installation gets today's column widths.
    batches << SchemaUpgrade::sqlServerBatch();
    const QStringList options = databaseOptions();
    batches << createLoginBatch(loginName, password, options.first());
    for (qsizetype i = 1; i < options.size(); ++i)
        batches << options[i];
    batches << QStringLiteral("USE [Document];\n") + createLoginBatch(loginName, password);
    batches << databaseUserBatch(loginName);

    QString script;
    for (const QString& batch : batches)
        script += batch + QLatin1Char('\n') + Go + QLatin1Char('\n');
    return script;
}

} // namespace SqlServerSetupScript
