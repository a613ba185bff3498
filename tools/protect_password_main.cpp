// Prints the protected form of a database password for the Password line of the
// [SQLServer] section of localsettings.dat. The password is read from standard input,
// never from the command line, where other users of the machine could see it.
#include "CommandLine.h"
#include "settings/PasswordProtector.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        std::fputs("usage: skillory-protect-password < password\n"
                   "Reads the database password from standard input and prints the line to put into\n"
                   "the [SQLServer] section of localsettings.dat on this machine.\n",
                   stderr);
        return 2;
    }
    const QString password = CommandLine::readSecret("Password: ");
    try {
        QTextStream(stdout) << "Password=" << PasswordProtector::protect(password) << Qt::endl;
    } catch (const PasswordProtector::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
