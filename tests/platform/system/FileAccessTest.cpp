// The reason given for a file that could not be shared names what it should
// have been shared like: the file it replaces, or its folder where none stood.
#include "platform/system/FileAccess.h"
#include "support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace zarfin::system {
namespace {

TEST(FileAccess, TheUnsharedReasonNamesTheOldFileOrElseTheFolder) {
    test::TempDir dir;
    const QString neu = dir.path() + "/neu.txt";
    const QString alt = dir.write("alt.txt", "alt");
    const QString fehlt = dir.path() + "/fehlt.txt";
    const struct {
        QString reference, like;
    } cases[] = {
        {alt, "die Rechte von " + alt + " nicht"},
        {fehlt, "die Rechte des Ordners " + dir.path() + " nicht"},
    };
    for (const auto& c : cases) {
        const QString reason = unsharedReason(neu, c.reference, EPERM);
        EXPECT_TRUE(reason.startsWith("Die Datei " + neu + " kann die Gruppe und " + c.like)) << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(qt_error_string(EPERM))) << reason.toStdString();
    }
}

} // namespace
} // namespace zarfin::system
