#pragma once

#include <QString>
#include <QStringList>

// The setup script that attaches the training database "Document" to a local SQL Server
// instance, widens the columns an older database holds too narrow, and gives the program's
// login access to it. A pure function of its inputs,
// so its text can be checked without a server.
namespace SqlServerSetupScript {

// The folders searched for Zorvek\Data\Document.mdf, in order.
QStringList candidateFolders();

// A T-SQL Unicode string literal: N'...' with every apostrophe doubled.
QString literal(const QString& text);

// The whole script: batches separated by lines that hold only "GO".
QString build(const QString& loginName, const QString& password);

} // namespace SqlServerSetupScript
