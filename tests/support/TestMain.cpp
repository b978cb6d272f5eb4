#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Logs in each test's own folder, never in the user's state folder.
    qputenv("TAVERNICA_PORTABLE", "1");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
