#include <gtest/gtest.h>

#include <QApplication>

// Every test runs with a Qt application object, so event loops, timers and
// (offscreen) widgets work as in the program.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Widgets render offscreen unless a test run asks for a real display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KeltoTests"));
    QCoreApplication::setApplicationName(QStringLiteral("KeltoTests"));
    return RUN_ALL_TESTS();
}
