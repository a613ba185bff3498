// Prints the protected form of a database password for the Password line of the
// [SQLServer] section of localsettings.dat. The password is read from standard input,
// never from the command line, where other users of the machine could see it.
#include "app/PasswordProtector.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

QString readPassword() {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs("Password: ", stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        std::fputs("usage: skillory-protect-password < password\n"
                   "Reads the database password from standard input and prints the line to put into\n"
                   "the [SQLServer] section of localsettings.dat on this machine.\n",
                   stderr);
        return 2;
    }
    const QString password = readPassword();
    try {
        QTextStream(stdout) << "Password=" << PasswordProtector::protect(password) << Qt::endl;
    } catch (const PasswordProtector::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
