#include <QGuiApplication>
#include <gtest/gtest.h>

// Fonts and painting need a GUI application (offscreen in tests).
int main(int argc, char** argv) {
    // Logs go to the working folder, which each test makes its own.
    qputenv("TAVERNICA_PORTABLE", "1");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
