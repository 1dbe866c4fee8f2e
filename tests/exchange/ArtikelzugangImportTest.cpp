// The article-receipt import: the preview of a fixture file against the
// company's articles (missing articles, zero and non-numeric quantities
// dropped), the column lists, each status text, and the import of the
// preview as unposted rows, each row on its own.
#include "exchange/ArtikelzugangImport.h"
#include "platform/jet/Constants.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/MitKennung.h"
#include "support/OffeneFirma.h"

#include <QLocale>

namespace zarfin {
namespace {

struct Artikelzugang : test::OffeneFirma {
    void SetUp() override {
        OffeneFirma::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A1', 'Schraube')", jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('A2', 'Mutter')", jet::dbFailOnError);
        dir.write("zugang.csv", "Nr;Menge;Serie\r\nA1;-3;S1\r\nA2;2,5;\r\nFEHLT;4;\r\nA1;0;X\r\nA2;abc;\r\nA1;1;\"S;2\"\r\n");
    }
    static ZugangLeseOptionen optionen() {
        ZugangLeseOptionen o;
        o.Importdatei = "zugang.csv";
        o.ArtikelSpalte = 1;
        o.MengenSpalte = 2;
        o.SerienSpalte = 3;
        return o;
    }
    static QList<QVariantList> zeilen(const grid::DatenArray& a) {
        QList<QVariantList> z;
        for (qint64 r = a.LowerBound(1); r <= a.UpperBound(1); ++r) z << QVariantList{a.Value(r, 0), a.Value(r, 1), a.Value(r, 2), a.Value(r, 3)};
        return z;
    }
};

TEST_F(Artikelzugang, PreviewKeepsKnownArticlesWithAQuantity) {
    const ZugangLeseErgebnis e = ZugangsdateiLesen(optionen());
    EXPECT_EQ(e.Status, "Einlesen der Daten beendet");
    EXPECT_EQ(e.Spalten, QStringList({"Nr", "Menge", "Serie"}));
    EXPECT_EQ(zeilen(e.Vorschaudaten), (QList<QVariantList>{{"A1", "Schraube", "S1", -3.0f}, {"A2", "Mutter", "", 2.5f}, {"A1", "Schraube", "S;2", 1.0f}}));
    EXPECT_EQ(ZugangVorschauTitel(e), "Aktuell eingelesene Datenzeilen (3 von 7)");
    EXPECT_EQ(e.Vorschaudaten.ColumnType(0), grid::DatenArray::Text);
    // Each line left out is named with its reason.
    EXPECT_EQ(e.Übergangen.Begründungen("Zeile"), "Zeile 4: Artikel „FEHLT“ ist nicht gespeichert\r"
                                                  "Zeile 5: Artikel A1: die Veränderung „0“ ist keine Zahl außer 0\r"
                                                  "Zeile 6: Artikel A2: die Veränderung „abc“ ist keine Zahl außer 0");

    // Without a serial column the serials stay empty; without the names line
    // the lists offer "Spalte 1" to "Spalte 99" and the first line is data.
    ZugangLeseOptionen o = optionen();
    o.SerienSpalte = 0;
    o.mitFeldnamen = false;
    const ZugangLeseErgebnis ohne = ZugangsdateiLesen(o);
    ASSERT_TRUE(ohne.Spalten.has_value());
    EXPECT_EQ(ohne.Spalten->size(), 99);
    EXPECT_EQ(ohne.Spalten->front(), "Spalte 1");
    EXPECT_EQ(ohne.Spalten->back(), "Spalte 99");
    EXPECT_EQ(ZugangVorschauTitel(ohne), "Aktuell eingelesene Datenzeilen (3 von 7)");
    for (const QVariantList& z : zeilen(ohne.Vorschaudaten)) EXPECT_EQ(z[2], "");
}

// A file saved as UTF-8, with or without the mark, or as UTF-16 with it, finds
// its articles and serials as one in 1252 does; the mark is no part of the
// first number. A file that claims UTF-8 but is not shows nothing and says why.
TEST_F(Artikelzugang, Utf8AndAnsiFilesFindTheSameArticles) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Suchname) VALUES ('GRÖSSE-1', 'Maß')", jet::dbFailOnError);
    const struct {
        const char* name;
        QByteArray bytes;
    } fälle[] = {
        {"UTF-8 mit BOM", "\xEF\xBB\xBFGR\xC3\x96SSE-1;2;M\xC3\xA4rz\r\nA1;1;\r\n"},
        {"UTF-8", "GR\xC3\x96SSE-1;2;M\xC3\xA4rz\r\nA1;1;\r\n"},
        {"1252", "GR\xD6SSE-1;2;M\xE4rz\r\nA1;1;\r\n"},
        {"UTF-16 LE", test::MitKennung(QString::fromUtf8("GRÖSSE-1;2;März\r\nA1;1;\r\n"), QStringConverter::Utf16LE)},
        {"UTF-16 BE", test::MitKennung(QString::fromUtf8("GRÖSSE-1;2;März\r\nA1;1;"), QStringConverter::Utf16BE)},
    };
    ZugangLeseOptionen o = optionen();
    o.mitFeldnamen = false;
    for (const auto& f : fälle) {
        dir.write("zugang.csv", f.bytes);
        const ZugangLeseErgebnis e = ZugangsdateiLesen(o);
        EXPECT_EQ(zeilen(e.Vorschaudaten), (QList<QVariantList>{{"GRÖSSE-1", "Maß", "März", 2.0f}, {"A1", "Schraube", "", 1.0f}}))
            << f.name;
        EXPECT_TRUE(e.Fehlermeldung.isEmpty()) << f.name;
    }
    const QString pfad = dir.write("zugang.csv", "\xEF\xBB\xBF" "A1;1;\r\nGR\xD6SSE-1;2;M\xE4rz\r\n");
    for (const bool mitFeldnamen : {true, false}) {
        o.mitFeldnamen = mitFeldnamen;
        const ZugangLeseErgebnis e = ZugangsdateiLesen(o);
        EXPECT_EQ(e.Vorschaudaten.Count(1), 0) << mitFeldnamen;
        EXPECT_EQ(e.Fehlermeldung, "Die Datei " + pfad + " ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt "
                                   "ist ab Zeile 2 aber kein gültiges UTF-8.\r\rBitte die Datei als UTF-8 oder ANSI "
                                   "(Windows-1252) neu speichern.") << mitFeldnamen;
    }
}

TEST_F(Artikelzugang, StatusWhenTheReadingCannotStart) {
    const auto mit = [](auto ändern) {
        ZugangLeseOptionen o = optionen();
        ändern(o);
        return o;
    };
    const struct {
        ZugangLeseOptionen o;
        const char* status;
        bool spalten;
    } fälle[] = {
        {mit([](auto& o) { o.Importdatei.clear(); }), "Datei ist nicht vorhanden", false},
        {mit([](auto& o) { o.Importdatei = "fehlt.csv"; }), "Datei ist nicht vorhanden", false},
        {mit([](auto& o) { o.Trennzeichen = 0; }), "Das Feldtrennzeichen fehlt noch", false},
        {mit([](auto& o) { o.ArtikelSpalte = 0; }), "Das Datenfeld ArtikelNr fehlt noch", true},
        {mit([](auto& o) { o.MengenSpalte = 0; }), "Das Datenfeld Veränderung fehlt noch", true},
        // A stored column the file's names line does not offer.
        {mit([](auto& o) { o.ArtikelSpalte = 4; }), "Das Datenfeld ArtikelNr fehlt noch", true},
    };
    for (const auto& f : fälle) {
        const ZugangLeseErgebnis e = ZugangsdateiLesen(f.o);
        EXPECT_EQ(e.Status, QString::fromUtf8(f.status));
        EXPECT_EQ(e.Spalten.has_value(), f.spalten) << f.status;
        EXPECT_EQ(ZugangVorschauTitel(e), "Aktuell eingelesene Datenzeilen (0 von 0)") << f.status;
    }
}

TEST_F(Artikelzugang, ImportAddsUnpostedRowsEachOnItsOwn) {
    grid::DatenArray vorschau = ZugangsdateiLesen(optionen()).Vorschaudaten;
    // A number longer than the field fails alone.
    const qint64 r = vorschau.UpperBound(1) + 1;
    vorschau.InsertRows(r);
    vorschau.setValue(r, 0, QString(30, u'X'));
    vorschau.setValue(r, 3, 1.0f);
    const ZugangImportErgebnis e = ZugangImportieren(vorschau, ZugangsdateiLesen(optionen()).Übergangen);
    EXPECT_EQ(e.Zeilen, 4);
    EXPECT_EQ(e.OhneFehler, 3);
    test::ErwarteteFehlerprotokollEinträge(1);
    // The message names the lines the reading left out and the row the table refused.
    const QString meldung = ZugangImportMeldung(e);
    EXPECT_TRUE(meldung.startsWith("Importierte Datenzeile:  4\rDavon ohne Fehler: 3\r\r"
                                   "3 Datensätze übernommen, 4 abgewiesen.\r\rZeile 4: Artikel „FEHLT“ ist nicht gespeichert\r"))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("\rZeile 4: Vorschauzeile mit Artikel " + QString(30, u'X') + ": ")) << meldung.toStdString();
    jet::Recordset rs = HauptDatenbank.OpenRecordset("SELECT Nummer, SerienNr, Veränderung, Verbucht FROM Artikelzugang ORDER BY LfdNr", jet::dbOpenSnapshot);
    QList<QVariantList> geschrieben;
    for (; !rs.Eof(); rs.MoveNext()) geschrieben << QVariantList{rs.value(0), rs.value(1), rs.value(2), rs.value(3)};
    EXPECT_EQ(geschrieben, (QList<QVariantList>{{"A1", "S1", -3.0, false}, {"A2", "", 2.5, false}, {"A1", "S;2", 1.0, false}}));
}

} // namespace
} // namespace zarfin
