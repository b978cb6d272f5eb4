#include "WidgetTestSupport.h"
#include "screens/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test starts with boxes and dialogs that fail it when nobody answers them: one that a
// test before left answered, or unanswered, never waits for a person.
class FailUnansweredBoxes : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { FailOnUnexpectedBoxes(); }
};

} // namespace

int main(int argc, char** argv) {
    // Logs in each test's own folder, never in the user's state folder.
    qputenv("TAVERNICA_PORTABLE", "1");
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeDir;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QDir::toNativeSeparators(runtimeDir.path()).toUtf8());
    QApplication app(argc, argv);
    LoadApplicationFonts();
    FailOnUnexpectedBoxes();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailUnansweredBoxes);
    return RUN_ALL_TESTS();
}
