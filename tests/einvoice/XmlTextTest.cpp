/*
 * Checks how stored values become XML text: escaping, amounts, elements left out when empty, and
 * lookups of settings, customer fields, article fields and unit codes. The plain tests pass their
 * values straight in. The others run on the EinvoiceFirma fixture, whose two alias names only give
 * the tests separate suites. These store settings or a row first and then call the lookups, which
 * read that stored state. A setting stays in force until the next write within a test, so the
 * order of writes and expectations matters.
 */
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "core/Feldwerte.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/XmlText.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"

#include <QDate>

namespace zarfin::test {
namespace {

// Values reach the file as well-formed UTF-8: the table characters keep their
// bytes, "&", "<", ">" and '"' are escaped once (an entity already written
// is escaped again), control characters XML forbids are dropped.
TEST(XmlText, ZeichenUmwandeln) {
    // Dropping goes by whole characters, not by single QChars: the lone surrogate 0xD800 and
    // U+FFFE vanish, but the last emoji, also held as two surrogates, must come out as its four
    // UTF-8 bytes. Tab, CR and LF are control characters that stay, and the apostrophe is not
    // escaped.
    const struct { QString ein; QByteArray aus; } fälle[] = {
        {"Müller & Söhne", "M\xC3\xBCller &amp; S\xC3\xB6hne"},
        {"AT&amp;T", "AT&amp;amp;T"},
        {"À la carte", "\xC3\x80 la carte"},
        {"Preis 5 €", "Preis 5 \xE2\x82\xAC"},
        {"§ 13b", "\xC2\xA7 13b"},
        {"ÄÖÜäöüß éèêÉÈÊâáàÁÂ", "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F \xC3\xA9\xC3\xA8\xC3\xAA\xC3\x89\xC3\x88"
                                  "\xC3\x8A\xC3\xA2\xC3\xA1\xC3\xA0\xC3\x81\xC3\x82"},
        {"a<b>c\"d'e", "a&lt;b&gt;c&quot;d'e"},
        {"Señor – „m²“", "Se\xC3\xB1or \xE2\x80\x93 \xE2\x80\x9Em\xC2\xB2\xE2\x80\x9C"},
        {QString("x\x01y\x0Bz\tq\r\n"), "xyz\tq\r\n"},
        {QString("a") + QChar(0xD800) + "b" + QChar(0xFFFE), "ab"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80"},
        {"", ""},
    };
    for (const auto& f : fälle) EXPECT_EQ(XmlZeichenUmwandeln(f.ein), f.aus) << f.ein.toStdString();
}

TEST(XmlText, BetragFormat) {
    // Halves round away from zero by their decimal digits. The double nearest to 1.0005 lies
    // slightly below it, so rounding the binary value would give 1.000 instead of 1.001; 12.5
    // gives 13, not the even 12. A negative amount that rounds to zero loses its sign, and null or
    // non-numeric text counts as zero.
    const struct { QVariant wert; const char* muster; const char* aus; } fälle[] = {
        {QVariant(), "##########0.00", "0.00"},
        {-0.5, "##########0.00", "-0.50"},
        {1234.5, "##########0.0000", "1234.5000"},
        {1234.5, "##########0.00", "1234.50"},
        {2.345, "##########0.00", "2.35"},
        {-2.345, "##########0.00", "-2.35"},
        {-0.004, "##########0.00", "0.00"},
        {1000000, "##########0.00", "1000000.00"},
        {12.5, "0", "13"},
        {1.0005, "0.000", "1.001"},
        {QVariant("keine Zahl"), "0.00", "0.00"},
    };
    for (const auto& f : fälle)
        EXPECT_EQ(ZUGFeRDBetragFormat(f.wert, f.muster), QByteArray(f.aus)) << f.wert.toString().toStdString();
}

// Null, missing and empty values give an empty result without the tags, so appending it never adds
// an empty element.
TEST(XmlText, LeereWerteGebenKeinElement) {
    Feldwerte satz;
    satz.setzen("Datum", QDate(2027, 1, 31));
    satz.setzen("Leer", QVariant());
    satz.setzen("Text", "A & B");
    // The last argument true selects the date form: 31 January 2027 is written as 20270131.
    EXPECT_EQ(ZUGFeRDFeldElement(satz, "Datum", "<d>", "</d>", true), "<d>20270131</d>");
    EXPECT_EQ(ZUGFeRDFeldElement(satz, "Leer", "<d>", "</d>", true), "");
    EXPECT_EQ(ZUGFeRDFeldElement(satz, "fehlt", "<d>", "</d>"), "");
    // The field was set as "Text"; the lookup by name ignores case.
    EXPECT_EQ(ZUGFeRDFeldElement(satz, "text", "<t>", "</t>"), "<t>A &amp; B</t>");
    EXPECT_EQ(ZUGFeRDTextElement("", "<t>", "</t>"), "");
    EXPECT_EQ(ZUGFeRDTextElement("x", "", ""), "x");
}

using Emitter = EinvoiceFirma;

// Settings read trimmed; the customer mapping: alternative first, then the
// standard one, then the default; a placeholder without a point and a field
// the customer lacks give nothing.
TEST_F(Emitter, EinstellungenUndKundenfelder) {
    // The first argument below is the tail of this setting's key. Three spaces trim to nothing, so
    // the tags are left out as well.
    EinstellungSchreiben("ZUGFeRDVariableSteuerNr", "   ");
    EXPECT_EQ(ZUGFeRDVariableElement("SteuerNr", "<s>", "</s>"), "");
    EinstellungSchreiben("ZUGFeRDVariableSteuerNr", " 12/345 ");
    EXPECT_EQ(ZUGFeRDVariableElement("SteuerNr", "<s>", "</s>"), "<s>12/345</s>");

    Feldwerte kunde;
    kunde.setzen("BTX", "a@b.de");
    kunde.setzen("Webadresse", "www.b.de");
    kunde.setzen("Variofeld1", "Müller & Söhne");
    // Settings are looked up at each call, so every result below depends on the latest writes.
    // "BTX" is the default field; with nurAlternativ true neither it nor the standard mapping is
    // used.
    const auto email = [&](bool nurAlternativ = false) {
        return ZUGFeRDKundenFeldElement(kunde, "Email", "BTX", "<e>", "</e>", false, nurAlternativ);
    };
    EXPECT_EQ(email(), "<e>a@b.de</e>");
    EXPECT_EQ(email(true), "");
    EinstellungSchreiben("ZUGFeRDKundenFeldStandardEmail", "{Kunden.Webadresse}");
    EXPECT_EQ(email(), "<e>www.b.de</e>");
    EinstellungSchreiben("ZUGFeRDKundenFeldStandardEmail", "");
    EXPECT_EQ(email(), "<e>a@b.de</e>") << "an emptied standard mapping gives the default";
    // An alternative that is set but leads to no field does not fall back: the customer's BTX is
    // filled, yet the result stays empty. The address is not written out as literal text either.
    for (const char* alternativ : {"{BTX}", "Gibtsnicht", "info@firma.de"}) {
        EinstellungSchreiben("ZUGFeRDKundenFeldAlternativEmail", alternativ);
        EXPECT_EQ(email(), "") << alternativ;
    }
    // The placeholder and the bare field name in any case reach the same field.
    for (const char* alternativ : {"{Kunden.Variofeld1}", "variofeld1"}) {
        EinstellungSchreiben("ZUGFeRDKundenFeldAlternativEmail", alternativ);
        EXPECT_EQ(email(true), "<e>M\xC3\xBCller &amp; S\xC3\xB6hne</e>") << alternativ;
        EXPECT_EQ(ZUGFeRDKundenFeldElement(kunde, "Email", "BTX", "", ""), "M\xC3\xBCller &amp; S\xC3\xB6hne");
    }
}

TEST_F(Emitter, Artikelfeld) {
    HauptDatenbank.Execute("INSERT INTO Artikel (Nummer, Bemerkung) VALUES ('A1', 'Größe <L>')", jet::dbFailOnError);
    // The literal is split after \x9F because the following "e" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(ZUGFeRDArtikelFeldElement("A1", "Bemerkung", "<n>", "</n>"), "<n>Gr\xC3\xB6\xC3\x9F" "e &lt;L&gt;</n>");
    EXPECT_EQ(ZUGFeRDArtikelFeldElement("A2", "Bemerkung", "<n>", "</n>"), "");
    EXPECT_EQ(ZUGFeRDArtikelFeldElement("", "Bemerkung", "<n>", "</n>"), "");
    // The INSERT gave A1 no Suchname, so an existing article without a value ends like an unknown
    // one.
    EXPECT_EQ(ZUGFeRDArtikelFeldElement("A1", "Suchname", "<n>", "</n>"), "");
}

using Einheiten = EinvoiceFirma;

// The unit code: the stored lines before the built-in ones, the whole unit in
// any case; an unknown unit passes as it stands.
TEST_F(Einheiten, UnitCodeNachgeschlagen) {
    // These results need ZUGFeRDUnitCodes to be unset, so they come before the write below. A
    // blank unit gives C62, and surrounding spaces are ignored. "St" passes unchanged because it
    // is not taken as the start of "Stück" or "Stunde".
    const struct { const char* einheit; const char* code; } ohneGespeicherte[] = {
        {"", "C62"}, {"   ", "C62"}, {"kg", "KGM"}, {"KG", "KGM"}, {"Kilogramm", "KGM"}, {"Zentimeter", "CMT"},
        {"Millimeter", "MMT"}, {"Quadratmillimeter", "MMK"}, {"Meter", "MTR"}, {" Stunde ", "HUR"},
        {"Kilowattstunde", "KWH"}, {"Pauschale", "Pauschale"}, {"St", "St"}, {"Stück", "XPP"}, {"H87", "H87"}};
    for (const auto& f : ohneGespeicherte) EXPECT_EQ(ZUGFeRDUnitCodeErmitteln(f.einheit), f.code) << f.einheit;
    EXPECT_EQ(ZUGFeRDEinheitenListe(), ZUGFeRDEingebauteEinheiten());
    EXPECT_EQ(ZUGFeRDEingebauteEinheiten().size(), 26);

    // The parts of a line are trimmed, and what follows a second semicolon does not enter the
    // code.
    EinstellungSchreiben("ZUGFeRDUnitCodes", "Stück;H87\r\n Pauschale ; ls ;x\r\nohne Code\r\n", true);
    EXPECT_EQ(ZUGFeRDUnitCodeErmitteln("stück"), "H87");
    EXPECT_EQ(ZUGFeRDUnitCodeErmitteln("Pauschale"), "ls");
    // A stored line without a code still counts as a match: the result is empty, not the unit
    // itself.
    EXPECT_EQ(ZUGFeRDUnitCodeErmitteln("ohne code"), "");
    grid::DatenArray tabelle;
    ZUGFeRDEinheitenLaden(tabelle);
    // Three lines plus the empty rest after the final line break make four rows, counted from 0,
    // so row 3 is blank.
    ASSERT_EQ(tabelle.Count(1), 4);
    EXPECT_EQ(tabelle.Value(1, 0), "Pauschale");
    EXPECT_EQ(tabelle.Value(1, 1), "ls");
    EXPECT_EQ(tabelle.Value(3, 0), "");
    // 4 stored rows, the blank one included, and 26 built-in ones; "Stück" is in both and is not
    // merged.
    EXPECT_EQ(ZUGFeRDEinheitenListe().size(), 30);
}

TEST_F(Einheiten, TabellenDesDialogs) {
    EinstellungSchreiben("ZUGFeRDVariableIBAN2", "DE02");
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativReferenz", "{Kunden.Variofeld1}");
    EinstellungSchreiben("ZUGFeRDKundenFeldStandardEmail", "{Kunden.Webadresse}");
    grid::DatenArray variablen, kunden;
    ZUGFeRDVariablenVorgabe(variablen);
    // Rows have fixed places, so a variable added before row 13 or row 38 shifts the indexes
    // below.
    ASSERT_EQ(variablen.Count(1), 39);
    EXPECT_EQ(variablen.Value(13, 0), "IBAN2");
    EXPECT_EQ(variablen.Value(13, 1), "DE02");
    EXPECT_EQ(variablen.Value(38, 0), "EMail");
    ZUGFeRDKundenFelderVorgabe(kunden);
    ASSERT_EQ(kunden.Count(1), 10);
    // The stored {Kunden.Webadresse} does not appear here, although the element lookup uses it;
    // column 2 does show the stored alternative.
    EXPECT_EQ(kunden.Value(6, 1), "{Kunden.BTX}") << "the standard column shows the built-in text";
    EXPECT_EQ(kunden.Value(7, 1), "{Kunden.UStIDNr}");
    EXPECT_EQ(kunden.Value(9, 2), "{Kunden.Variofeld1}");
}

} // namespace
} // namespace zarfin::test
