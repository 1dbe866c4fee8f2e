/*
 * Checks that named column layouts survive being written to a shared file and read back, and that
 * names match in any case when layouts are added, replaced, looked up or removed. A file that
 * holds something else must be left untouched.
 */
#include "platform/grid/LayoutFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace zarfin::grid {
namespace {

// Sets flags, a heading style, a width, value items and a style of its own, so that a property
// lost on the way to the file shows up.
ColumnSet sample() {
    ColumnSet set = plainColumns({"OPKontoNr", "Suchname"});
    set.filterBar = true;
    set.springMode = true;
    set.columns[1].headingStyle = styles::Descending;
    set.columns[1].width = 3000;
    set.columns[1].valueItems = {{"1", "eins"}};
    set.ensureStyle(styles::Ascending, styles::Heading).picture = "SortAufsteigend.bmp";
    return set;
}

TEST(LayoutFileTest, AddLoadReplaceAndRemoveByNameWithoutRegardToCase) {
    test::TempDir dir;
    const QString file = dir.file(kLayoutFileName);
    EXPECT_FALSE(layoutExists(file, "StammListeKunden")) << "no file yet";
    ASSERT_TRUE(addLayout(file, "StammListeKunden", sample()));
    ASSERT_TRUE(addLayout(file, "F5SuchlisteArtikel", plainColumns({"Nummer"})));
    EXPECT_TRUE(layoutExists(file, "stammlistekunden"));
    std::optional<ColumnSet> loaded = loadLayout(file, "StammListeKunden");
    ASSERT_TRUE(loaded);
    // Compared as JSON, which covers the whole set in one step.
    EXPECT_EQ(layoutToJson(*loaded), layoutToJson(sample())) << "everything survives the round trip";
    ColumnSet changed = sample();
    // One column fewer than before, so the count of 1 read back below proves that the new content
    // replaced the old.
    changed.columns.removeLast();
    ASSERT_TRUE(addLayout(file, "STAMMLISTEKUNDEN", changed));
    EXPECT_EQ(layoutNames(file).size(), 2) << "replaced, not added";
    EXPECT_EQ(loadLayout(file, "StammListeKunden")->columns.size(), 1);
    EXPECT_TRUE(removeLayout(file, "stammlistekunden"));
    EXPECT_FALSE(removeLayout(file, "StammListeKunden"));
    EXPECT_EQ(layoutNames(file), QStringList{"F5SuchlisteArtikel"});
}

TEST(LayoutFileTest, ABrokenFileIsNeitherReadNorOverwritten) {
    test::TempDir dir;
    const QString file = dir.write(kLayoutFileName, "kein Layout");
    EXPECT_FALSE(loadLayout(file, "X"));
    EXPECT_FALSE(addLayout(file, "X", sample()));
    EXPECT_EQ(dir.read(kLayoutFileName), "kein Layout");
}

} // namespace
} // namespace zarfin::grid
