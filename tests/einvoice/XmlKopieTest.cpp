#include "einvoice/ERechnung.h"
#include "support/Schreibgrenze.h"
#include "support/Namenstausch.h"
#include "support/TempDir.h"
#include "support/Unixbenutzer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <gtest/gtest.h>

namespace zarfin::test {
namespace {

// ".PDF" becomes ".XML" in the file name only, in any case, as often as it stands there.
TEST(XmlKopie, Zielnamen) {
    const struct { const char* pdf; const char* xml; } fälle[] = {
        {"/export/Rechnung.pdf", "/export/Rechnung.XML"},
        {"/export/Angebot.pdf.pdf", "/export/Angebot.XML.XML"},
        {"/export/alt.PDF/R-1.Pdf", "/export/alt.PDF/R-1.XML"},
        {"C:\\Export.pdf\\R-1.PDF", "C:\\Export.pdf\\R-1.XML"},
        {"/export/R-1.XML", "/export/R-1.XML"},
        {"R-1.pdf", "R-1.XML"},
    };
    for (const auto& f : fälle) EXPECT_EQ(ERechnungXmlZiel(f.pdf), f.xml) << f.pdf;
}

TEST(XmlKopie, KopierenErsetzenUndMelden) {
    TempDir dir;
    const QString quelle = dir.write("factur-x.xml", "<neu/>");
    dir.write("Rechnung.XML", "<alt/>");
    EXPECT_EQ(ERechnungXmlKopieren(quelle, dir.file("Rechnung.pdf")).art, ERechnungsergebnis::Art::Geschrieben);
    EXPECT_EQ(dir.read("Rechnung.XML"), "<neu/>");

    // The PDF named so that its XML would be the source itself: the source stays.
    EXPECT_EQ(ERechnungXmlKopieren(quelle, quelle).art, ERechnungsergebnis::Art::Geschrieben);
    EXPECT_EQ(dir.read("factur-x.xml"), "<neu/>");

    const ERechnungsergebnis fehler = ERechnungXmlKopieren(quelle, dir.file("fehlt/Rechnung.pdf"));
    ASSERT_TRUE(fehler.fehlgeschlagen());
    const QStringList zeilen = fehler.Meldung.split('\r');
    ASSERT_EQ(zeilen.size(), 6) << fehler.Meldung.toStdString();
    EXPECT_EQ(zeilen[0], "Fehler beim Umkopieren der E-Rechnung (ZUGFeRD-XML-Datei) ");
    EXPECT_EQ(zeilen[1], "in das Zielverzeichnis der PDF-Ausgabe.");
    EXPECT_TRUE(zeilen[2].startsWith("Nr: "));
    EXPECT_TRUE(zeilen[3].startsWith("Beschreibung: ") && zeilen[3].size() > 15) << "the real reason";
    EXPECT_EQ(zeilen[4], "Quelldatei: " + quelle);
    EXPECT_EQ(zeilen[5], "Zieldatei: " + dir.file("fehlt/Rechnung.XML"));
    EXPECT_EQ(dir.read("factur-x.xml"), "<neu/>");

    // A disk that fills up during the copy: the XML of an earlier export stays.
    const QString groß = dir.write("xrechnung.xml", QByteArray(1000, 'x'));
    ERechnungsergebnis voll;
    {
        Schreibgrenze vollePlatte(100);
        voll = ERechnungXmlKopieren(groß, dir.file("Rechnung.pdf"));
    }
    EXPECT_TRUE(voll.fehlgeschlagen());
    EXPECT_TRUE(voll.Meldung.startsWith("Fehler beim Umkopieren der E-Rechnung")) << voll.Meldung.toStdString();
    EXPECT_EQ(dir.read("Rechnung.XML"), "<neu/>");
    EXPECT_EQ(QDir(dir.path()).entryList({"Rechnung*"}, QDir::Files), QStringList{"Rechnung.XML"});
}

// A colleague links the XML's name beside the PDF to the source: the XML is copied
// there all the same, and "written" means it is there as a file of its own.
TEST(XmlKopie, ALinkToTheSourceUnderTheXmlsNameIsNoCopy) {
    std::optional<Benutzerkreis> benutzer;
    std::optional<GeteilterOrdner> ordner;
    UnixbenutzerOderÜberspringen(benutzer, ordner);
    if (IsSkipped()) return;
    TempDir privat;
    const QString quelle = privat.write("factur-x.xml", "<neu/>");
    Zuweisen(privat.path(), benutzer->a.uid, benutzer->a.gruppe, 0755);
    Zuweisen(quelle, benutzer->a.uid, benutzer->a.gruppe, 0644);
    const QString xml = ordner->datei("Rechnung.XML");
    Verknüpfen(benutzer->b, xml, quelle);
    ERechnungsergebnis kopie;
    {
        AlsBenutzer als(benutzer->a, 022);
        kopie = ERechnungXmlKopieren(quelle, ordner->datei("Rechnung.pdf"));
    }
    EXPECT_EQ(kopie.art, ERechnungsergebnis::Art::Geschrieben) << kopie.Meldung.toStdString();
    EXPECT_FALSE(QFileInfo(xml).isSymLink());
    EXPECT_EQ(LesenAls(benutzer->b, xml), "<neu/>");
    EXPECT_EQ(QFileInfo(xml).ownerId(), benutzer->a.uid);
}

} // namespace
} // namespace zarfin::test
