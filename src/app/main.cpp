#include "windows/StartUpSequence.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    StartUpSequence startUp;
    return startUp.run();
}
