/*
 * Checks the functions for designing masks: naming and listing mask files, turning elements into
 * text lines and back, editing tab pages, and moving an element's frame by keyboard. The page
 * tests start from dreiSeiten and change that one MaskenZustand in place, where titles, page count
 * and the elements' page numbers have to stay in step. The file tests need the fixture, because
 * its SetUp makes the test folder the global one; the others work on their arguments alone.
 */
#include "MaskenUmgebung.h"

#include "masks/Maskengestaltung.h"

#include <gtest/gtest.h>

using namespace zarfin;

namespace {

using Gestaltung = test::MaskenUmgebung;

// Three pages; element e stands on page seiten[e - 1].
MaskenZustand dreiSeiten(std::initializer_list<int> seiten) {
    MaskenZustand m;
    m.MaskenKopf.SeitenTitel = "&Eins|Zwei|Drei";
    m.SeitenAnzahl = 3;
    // Entry 0 belongs to no page; page n has its settings at index n, so three pages need four
    // entries.
    m.MaskenKopf.SeitenFarbe = {0, 11, 22, 33};
    m.MaskenKopf.SeitenPosition = {0, 0, 0, 0};
    m.MaskenKopf.SeitenAusrichtung = {0, 0, 0, 0};
    m.MaskenKopf.SeitenEffekt = {0, 0, 0, 0};
    int n = 0;
    for (int s : seiten) {
        MaskenElementSatz e;
        e.Klasse = ElementKlasse::Eingabe;
        // The running name F1, F2 and so on lets a test see which elements are left after a
        // deletion.
        e.Feld = QString("F%1").arg(++n);
        e.Seite = qint16(s);
        m.MaskenElemente.append(e);
    }
    m.MaskenElementAnzahl = n;
    return m;
}

QList<int> seitenDerElemente(const MaskenZustand& m) {
    QList<int> s;
    // Starts at 1 because entry 0 of the list is a placeholder and no element.
    for (int e = 1; e <= m.MaskenElementAnzahl; ++e) s.append(m.MaskenElemente[e].Seite);
    return s;
}

} // namespace

TEST_F(Gestaltung, ProposesTheFirstFreeNameAndListsTheKindsFiles) {
    EXPECT_EQ(NeuerMaskenname("Artikel"), "MaskeArtikel0001.TXT");
    dir.write("MaskeArtikel0001.TXT", "x");
    dir.write("MaskeArtikel0003.TXT", "x");
    dir.write("MaskeKunden0002.TXT", "x");
    // The gap between 0001 and 0003 is filled first. The Kunden file with 0002 does not block the
    // number, since each kind counts for itself.
    EXPECT_EQ(NeuerMaskenname("Artikel"), "MaskeArtikel0002.TXT");
    for (int i = 2; i <= 9; ++i) dir.write(QString("MaskeArtikel000%1.TXT").arg(i), "x");
    // The number is padded to four digits, so 0010 follows 0009.
    EXPECT_EQ(NeuerMaskenname("Artikel"), "MaskeArtikel0010.TXT");
    EXPECT_EQ(Maskendateien("Kunden"), QStringList{"MaskeKunden0002.TXT"});
    EXPECT_EQ(MaskenNamensteil("maskeartikel0003.txt", "Artikel"), "0003");
}

TEST_F(Gestaltung, ElementLinesRoundTripAndANewElementStartsTopLeft) {
    MaskenZustand m = dreiSeiten({0, 2, 3});
    m.MaskenElemente[2].Beschriftung = "Preis";
    const QString zeilen = ElementZeilen(m);
    MaskenZustand neu;
    ElementeAusZeilen(neu, zeilen);
    EXPECT_EQ(neu.MaskenElementAnzahl, 3);
    EXPECT_EQ(neu.MaskenElemente[2].Beschriftung, "Preis");
    // Reading lines replaces the elements instead of adding to them. Empty text leaves the
    // placeholder at index 0, hence a size of 1 with a count of 0.
    ElementeAusZeilen(neu, "");
    EXPECT_EQ(neu.MaskenElementAnzahl, 0);
    EXPECT_EQ(neu.MaskenElemente.size(), 1);

    MaskenElementSatz weit = m.MaskenElemente[1];
    weit.Left = 50;
    weit.Top = 60;
    weit.Width = 5;
    weit.Height = 5;
    weit.Klasse = ElementKlasse::Sonstiges;
    weit.Feld = "Grafik";
    // The line carries 50, 60, 5 and 5, but appending resets the place to the corner and the size
    // to 20 by 10; class and field are kept.
    ElementAnhängen(m, MaskenElementZeile(weit));
    ASSERT_EQ(m.MaskenElementAnzahl, 4);
    const MaskenElementSatz& e = m.MaskenElemente[4];
    EXPECT_EQ(std::tuple(e.Left, e.Top, e.Width, e.Height), std::tuple(0.f, 0.f, 20.f, 10.f));
    // The class is matched without regard to case, and a semicolon follows every name, the last
    // one included.
    EXPECT_EQ(FelderDerKlasse(m, "eingabe"), "F1;F2;F3;");
    EXPECT_EQ(FelderDerKlasse(m, ElementKlasse::Sonstiges), "Grafik;");
}

TEST(Karteiseiten, AddDeleteAndSwapMoveTitlesAndElements) {
    MaskenZustand leer;
    // The first title is set without a leading bar, which would otherwise count as an extra empty
    // page.
    KarteiseiteHinzufügen(leer, "&Neu");
    EXPECT_EQ(leer.MaskenKopf.SeitenTitel, "&Neu");
    EXPECT_EQ(leer.SeitenAnzahl, 1);
    EXPECT_EQ(leer.MaskenKopf.SeitenFarbe.size(), 2);

    MaskenZustand m = dreiSeiten({1, 2, 3, 0, 2});
    // The elements on page 2 go with it, the one on page 3 moves down to 2, and page 0 is
    // untouched: {1, 2, 3, 0, 2} becomes {1, 2, 0}.
    KarteiseiteLöschen(m, 2);
    EXPECT_EQ(m.MaskenKopf.SeitenTitel, "&Eins|Drei");
    EXPECT_EQ(m.SeitenAnzahl, 2);
    EXPECT_EQ(seitenDerElemente(m), (QList<int>{1, 2, 0}));
    EXPECT_EQ(m.MaskenElemente[2].Feld, "F3");
    EXPECT_EQ(m.MaskenKopf.SeitenFarbe, (QList<qint32>{0, 11, 22}));

    MaskenZustand letzte = dreiSeiten({3, 3});
    KarteiseiteLöschen(letzte, 3);
    EXPECT_EQ(letzte.MaskenKopf.SeitenTitel, "&Eins|Zwei");
    EXPECT_EQ(letzte.MaskenElementAnzahl, 0);

    MaskenZustand t = dreiSeiten({1, 2, 3, 2});
    // Elements follow their page: those on 2 move to 3 and the other way round, while page 1
    // stays.
    KarteiseitenTauschen(t, 2, 3);
    EXPECT_EQ(t.MaskenKopf.SeitenTitel, "&Eins|Drei|Zwei");
    EXPECT_EQ(seitenDerElemente(t), (QList<int>{1, 3, 2, 3}));

    // The list starts with its heading and an empty entry, so page n stands at index n + 1; the
    // access-key marks are removed.
    EXPECT_EQ(KarteiseitenAuswahl("Wahl", "&Eins|Zw&ei"), (QStringList{"Wahl", "", "Eins", "Zwei"}));
}

TEST(Positionsrahmen, ArrowKeysMoveOrSizeByTheFirstModifier) {
    struct Fall {
        int key, shift;
        Rahmenschritt erwartet;
    } fälle[] = {
        {37, 0, {-1, 0, 0, 0, true}},     {39, 1 | 2, {10, 0, 0, 0, true}}, {38, 2 | 4, {0, -100, 0, 0, false}},
        {40, 4, {0, 0, 0, 1, false}},     {37, 4, {0, 0, -1, 0, true}},     {40, 1 | 4, {0, 10, 0, 0, false}},
        {65, 0, {0, 0, 0, 0, false}},
    };
    for (const Fall& f : fälle) {
        const Rahmenschritt s = RahmenTaste(f.key, f.shift);
        EXPECT_EQ(std::tuple(s.Left, s.Top, s.Width, s.Height, s.Verbraucht),
                  std::tuple(f.erwartet.Left, f.erwartet.Top, f.erwartet.Width, f.erwartet.Height,
                             f.erwartet.Verbraucht))
            << f.key << " " << f.shift;
    }
    MaskenElementSatz e;
    e.Feld = "Name1";
    e.Klasse = ElementKlasse::Eingabe;
    e.Beschriftung = "Name";
    EXPECT_EQ(RahmenText(e), "Name1 -> Eingabe; Beschriftung: Name; Hilfstext: <ohne>");
}

TEST(Maskentexte, RefuseTheCharactersThatSplitAMaskLine) {
    // An empty result means that the text may be used; "&" is allowed because titles mark their
    // access key with it.
    EXPECT_EQ(UnzulässigesMaskenzeichen("Preis & Menge"), "");
    EXPECT_EQ(UnzulässigesMaskenzeichen("a;b"), "\";\" (Semikolon)");
    EXPECT_EQ(UnzulässigesMaskenzeichen("a|b"), "\"|\" (senkrechter Strich)");
    EXPECT_EQ(UnzulässigesMaskenzeichen("a\nb"), "Zeilenumbruch");
}
