// Names in a folder the group shares, moved, removed and made as names: a link
// another user put there is never followed (real Unix users; the suite runs as
// root in CI).
#include "platform/system/FileName.h"
#include "support/Namenstausch.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace zarfin::system {
namespace {

class FileName : public ::testing::Test {
protected:
    void SetUp() override {
        test::UnixbenutzerOderÜberspringen(benutzer, ordner);
        if (IsSkipped()) return;
        opfer.emplace(benutzer->a);
        nirgends = QFileInfo(opfer->pfad()).dir().filePath("neu");
    }
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    std::optional<test::Opferdatei> opfer;
    QString nirgends; // where a link leading nowhere would make a file of the victim's owner
};

// A link under the new name, leading to another user's file or to nothing, stops the
// move with its description; removing it takes the link, not what it leads to.
TEST_F(FileName, ALinkUnderTheNewNameStopsTheMoveAndGoesAsALink) {
    if (IsSkipped()) return;
    const QString alt = ordner->datei("FIRMA.MDB"), kopie = ordner->datei("FIRMA.BAK");
    QFile datei(alt);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.write("daten") == 5);
    datei.close();
    test::Zuweisen(alt, benutzer->a.uid, benutzer->team, 0660);
    for (const QString& ziel : {opfer->pfad(), nirgends}) {
        SCOPED_TRACE(ziel.toStdString());
        test::Verknüpfen(benutzer->b, kopie, ziel);
        test::AlsBenutzer als(benutzer->a, 022);
        QString grund;
        EXPECT_EQ(moveName(alt, kopie, &grund), EEXIST);
        EXPECT_TRUE(grund.contains(kopie) && grund.contains("symbolische Verknüpfung")) << grund.toStdString();
        EXPECT_TRUE(QFileInfo(alt).isFile());
        EXPECT_EQ(removeName(kopie, &grund), 0);
        EXPECT_FALSE(QFileInfo(kopie).isSymLink());
        EXPECT_EQ(removeName(kopie, &grund), 0) << "nothing there is nothing to remove";
    }
    EXPECT_FALSE(QFileInfo::exists(nirgends));
    EXPECT_TRUE(opfer->unverändert());
    {
        test::AlsBenutzer als(benutzer->a, 022);
        QString grund;
        EXPECT_EQ(moveName(alt, kopie, &grund), 0) << grund.toStdString();
        ASSERT_TRUE(QDir().mkdir(alt));
        EXPECT_EQ(removeName(alt, &grund), EISDIR);
        EXPECT_TRUE(grund.contains(alt + " kann nicht entfernt werden")) << grund.toStdString();
    }
    EXPECT_TRUE(QFileInfo(kopie).isFile());
}

// A folder made below the shared one: a link of the colleague's under its name or a
// name above it is refused and named; the user's own link is its folder; a file there
// is no folder.
TEST_F(FileName, AFolderIsMadeNeverThroughAColleaguesLink) {
    if (IsSkipped()) return;
    const QString privat = QFileInfo(opfer->pfad()).path();
    test::Verknüpfen(benutzer->b, ordner->datei("fremd"), privat);
    test::Verknüpfen(benutzer->a, ordner->datei("eigen"), privat);
    {
        QFile datei(ordner->datei("datei"));
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* ordner;
        const char* grund; // empty: made
    } fälle[] = {
        {"neu/tief", ""},
        {"fremd", "fremd ist eine symbolische Verknüpfung"},
        {"fremd/tief", "fremd ist eine symbolische Verknüpfung"},
        {"eigen/tief", ""},
        {"datei/tief", "unter dem Namen steht eine Datei"},
    };
    test::AlsBenutzer als(benutzer->a, 022);
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.ordner);
        const QString grund = makeFolders(ordner->datei(fall.ordner));
        if (*fall.grund == 0) {
            EXPECT_TRUE(grund.isEmpty()) << grund.toStdString();
            EXPECT_TRUE(QFileInfo(ordner->datei(fall.ordner)).isDir());
        } else {
            EXPECT_TRUE(grund.startsWith("Der Ordner " + ordner->pfad()) && grund.contains(fall.grund))
                << grund.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(privat + "/tief").isDir()) << "through the user's own link";
    EXPECT_EQ(QDir(privat).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

} // namespace
} // namespace zarfin::system
