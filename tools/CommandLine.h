#pragma once

#include "settings/ProgramFolder.h"

#include <QCommandLineOption>
#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

// What the set-up tools share on their command lines.
namespace CommandLine {

inline QCommandLineOption settingsOption() {
    return {QStringLiteral("settings"),
            QStringLiteral("The settings file (default: localsettings.dat in the program folder)."),
            QStringLiteral("file"), ProgramFolder::settingsFile()};
}

// Prints the reason to standard error and gives the exit code of a failed run.
inline int fail(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
    return 1;
}

// One line from standard input. On a terminal the prompt is shown and the typing is not
// echoed; secrets are never taken from the command line, where others could see them.
inline QString readSecret(const char* prompt) {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fputs(prompt, stderr);
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    static QTextStream in(stdin);
    const QString line = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fputs("\n", stderr);
    }
    return line;
}

} // namespace CommandLine
