// The main of every benchmark program: a Qt application object first, so
// event loops, timers and threads work as in the program.
#include "RunBenchmarks.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelto::bench::runBenchmarks(argc, argv);
}
