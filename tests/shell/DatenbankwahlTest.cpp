// The first start's company made from the template, in a program folder that
// its group shares (real Unix users; the suite runs as root in CI).
#include "shell/Datenbankwahl.h"

#include "database/Vorlage.h"
#include "support/Einstellungsdatei.h"
#include "support/Unixbenutzer.h"

#include <gtest/gtest.h>
#include <optional>

using namespace zarfin;

TEST(DatenbankWählen, TheCompanyMadeInAFolderItsGroupSharesIsTheGroups) {
    std::optional<test::Benutzerkreis> benutzer;
    std::optional<test::GeteilterOrdner> ordner;
    test::UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    database::VorlageSchreiben(ordner->datei("ZARF.MDB"));
    std::optional<QString> pfad;
    {
        test::AlsBenutzer als(benutzer->a, 022);
        pfad = DatenbankWählen("", ordner->pfad() + "/");
    }
    ASSERT_EQ(pfad, ordner->datei("ZARFIN.MDB"));
    test::AlsBenutzer als(benutzer->b, 022);
    EXPECT_NO_THROW(test::EinstellungInDatei(*pfad, "Firma", "von b"));
}
