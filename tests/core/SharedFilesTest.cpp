#include "core/SharedFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// The working folder wins, so a build folder or a scripted run keeps its own templates; an
// installed terminal reads the share folder; a missing file is named in the working folder.
TEST(SharedFiles, WorkingFolderFirstThenShareFolder) {
    struct Case {
        bool inWorkingFolder;
        bool inShareFolder;
        const char* expected; // relative to the temporary folder
    };
    const Case cases[] = {
        {true, false, "work/Bon.fr3"},
        {false, true, "share/reports/Bon.fr3"},
        {true, true, "work/Bon.fr3"},
        {false, false, "work/Bon.fr3"},
    };
    for (const Case& c : cases) {
        ScopedWorkDir root;
        const QString base = root.path();
        QDir().mkpath(base + u"/work"_s);
        QDir::setCurrent(base + u"/work"_s);
        if (c.inWorkingFolder)
            Touch(base + u"/work/Bon.fr3"_s);
        if (c.inShareFolder)
            Touch(base + u"/share/reports/Bon.fr3"_s);
        EXPECT_EQ(QDir::cleanPath(SharedFile(u"reports"_s, u"Bon.fr3"_s, base + u"/share"_s)),
                  QDir::cleanPath(base + u'/' + QString::fromLatin1(c.expected)))
            << c.inWorkingFolder << c.inShareFolder;
    }
}
