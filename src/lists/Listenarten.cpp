/*
 * Describes each kind of list window in one table row and turns such a row into the start state of
 * the window. ListeDaten copies the row and then adds what a constant cannot express: the journal
 * statement, fixed conditions and orders, the lock type and the menu file name. Settings and
 * globals are gathered beforehand by ListenOptionenLesen, so the state depends only on the
 * arguments of ListeDaten. The fixed condition and order set here are what ListeAbfrageBauen later
 * starts from.
 */
#include "lists/Listenarten.h"

#include "core/Einstellungen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/Constants.h"

namespace zarfin {

namespace {

// One row of the table. The rows are initialised by position, so a new member must be added at the
// same place in each of them.
struct Art {
    int art;
    // Empty for kinds 300 and 700; it also decides the menu file name when menüDatei is empty.
    const char* titel;
    // Differs from art for two kinds: 600 works as 2 and 601 as 5.
    int stammArt;
    const char* symbol;
    const char* druckkontext;
    int hilfe;
    const char* menüDatei; // "" by rule
    bool einmalig;
    const char* grundSQL;  // "" for the journal and the kinds whose sub-list sets it
    const char* schlüssel;
    const char* sortFeld;
    const char* videofeld;
    // Empty for kinds 201 and 500.
    const char* tabelle;
    bool bearbeitbar;      // opened with SperrModus instead of read-only
};

// The kinds table; the journal statement is built apart.
const Art kArten[] = {
    {1, "Artikel-Liste", 1, "ListeArtikel", "ArtikelListe", 230, "MenuArtikel-ListeV18.cb2", false,
     "SELECT * FROM Artikel", "Nummer", "Nummer", "Suchname", "Artikel", false},
    {2, "Kunden-Liste", 2, "ListeKunden", "KundenListe", 210, "MenuKunden-ListeV18.cb2", false,
     "SELECT * FROM Kunden", "OPKontoNr", "OPKontoNr", "Suchname", "Kunden", false},
    {3, "Vorgangs-Liste", 3, "ListeVorgang", "VorgangListe", 320, "", false,
     "SELECT Vorgang.*, Kunden.Suchname FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Vorgang.KundenNr",
     "Nummer", "IdentNr", "IdentNr", "Vorgang", false},
    {4, "Textbausteine-Liste", 4, "ListeTexte", "TextListe", 255, "", false, "SELECT * FROM Textbausteine", "Nummer",
     "Nummer", "Suchname", "Textbausteine", false},
    {5, "Rechnungs-Liste", 5, "ListeRechnung", "RgBuchListe", 350, "", false, "", "LfdNr", "IdentNr", "IdentNr",
     "Rechnungsbuch", false},
    {6, "Povisionsabrechnung", 6, "ListeProvision", "ProvisionListe", 330, "", false,
     "SELECT * FROM Vorgang, Kunden, Vorgang LEFT JOIN Kunden ON Kunden.OPKontonr = Vorgang.VertreterNr", "Nummer",
     "Vorgang.VertreterNr", "IdentNr", "Vorgang", false},
    {201, "Rechnungsbuch", 201, "RgBuch", "RgBuchListe", 340, "", true, "", "LfdNr", "IdentNr", "IdentNr", "", true},
    {300, "", 300, "ListeArtikel", "", 235, "", false, "", "", "", "Suchname", "Artikel", false},
    {400, "Artikel-Preiskorrektur", 400, "ListeArtikel", "", 245, "", true, "", "", "", "Suchname", "Artikel", true},
    {500, "Artikel-Zugang", 500, "ListeArtikel", "ArtikelZugang", 240, "MenuArtikel-ZugangV17.cb2", true,
     "SELECT Artikelzugang.*, Artikel.Suchname FROM Artikelzugang, Artikel, Artikelzugang LEFT JOIN Artikel ON "
     "Artikelzugang.Nummer = Artikel.Nummer",
     "", "Artikelzugang.Nummer", "Suchname", "", true},
    {600, "Kunden-Serienbrief", 2, "Brief", "", 215, "", true, "SELECT * FROM Kunden", "OPKontoNr", "OPKontoNr",
     "Suchname", "Kunden", false},
    {601, "Kunden-Mahnwesen", 5, "BriefMahnung", "KundenMahnung", 220, "", true,
     "SELECT Rechnungsbuch.*, Kunden.* FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = "
     "Rechnungsbuch.KundenNr",
     "LfdNr", "KundenNr", "IdentNr", "Rechnungsbuch", true},
    {700, "", 700, "ListeKunden", "", 212, "", false, "", "", "", "Suchname", "Kunden", false},
};

// By list code 0 to 12.
const int kCodes[] = {2, 1, 300, 4, 3, 6, 5, 600, 601, 500, 400, 201, 700};

// Returns a pointer into the constant table, valid for the whole run of the program, or nullptr
// for an unknown kind.
const Art* artVon(int art) {
    for (const Art& a : kArten)
        if (a.art == art) return &a;
    return nullptr;
}

// A setting that is absent or cannot be read as a yes/no value counts as off.
bool schalter(const char* schlüssel) { return EinstellungAlsBoolean(EinstellungLesen(schlüssel, "0")).value_or(false); }

} // namespace

bool ListenartBekannt(int art) { return artVon(art) != nullptr; }

// The upper bound belongs to the 13 entries of kCodes and must grow with them. Code 7 gives 600; a
// code out of range gives 0, which ListenartBekannt rejects.
int ListenartVonCode(int code) { return code >= 0 && code <= 12 ? kCodes[code] : 0; }

ListenOptionen ListenOptionenLesen() {
    ListenOptionen o;
    o.RechnungsbuchMitUStSpalten = schalter("RechnungsbuchMitUStSpalten");
    o.ProvisionslisteMitAufträgen = schalter("ProvisionslisteMitAufträgen");
    o.UStSätze = UStSätze;
    o.SperrModus = SperrModus;
    return o;
}

// With mitUSt each of the five rates adds two columns: the tax amount from the transaction and the
// rate as a constant. A rate of 19 at index 1 yields USt1 and "19 AS UStProzentsatz1". The inner
// SELECT may return only one row, so it relies on Vorgang.Nummer being unique; without a matching
// transaction the amount is Null.
QString JournalSQL(bool mitUSt, const std::array<float, 5>& sätze) {
    QString sql = QStringLiteral("SELECT Rechnungsbuch.*, ");
    if (mitUSt)
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i);
            // A single-precision rate as the dialect writes a number: seven digits, decimal point.
            sql += "(SELECT USt" + n + " FROM Vorgang WHERE Vorgang.Nummer = Rechnungsbuch.VorgangNr) as USt" + n + ", " +
                   QString::number(double(sätze[std::size_t(i)]), 'g', 7) + " AS UStProzentsatz" + n + ", ";
        }
    // The LEFT JOIN keeps journal entries whose customer record does not exist; their Suchname is
    // Null.
    return sql + "Kunden.Suchname FROM Rechnungsbuch LEFT JOIN Kunden ON Kunden.OPKontonr = Rechnungsbuch.KundenNr";
}

StammTabellenZustand ListeDaten(int art, const ListenOptionen& optionen) {
    StammTabellenZustand z;
    z.Listenart = art;
    z.StammArt = art;
    const Art* a = artVon(art);
    // An unknown kind comes back with just its two kind numbers set and everything else at its
    // default.
    if (!a) return z;
    z.ListenTitel = QString::fromUtf8(a->titel);
    z.StammArt = a->stammArt;
    z.Symbolname = QString::fromUtf8(a->symbol);
    z.Druckkontext = QString::fromUtf8(a->druckkontext);
    z.Hilfekontext = a->hilfe;
    z.einmalig = a->einmalig;
    z.GrundSQL = QString::fromUtf8(a->grundSQL);
    z.SchlüsselFeld = QString::fromUtf8(a->schlüssel);
    z.SortFeld = QString::fromUtf8(a->sortFeld);
    z.Videofeld = QString::fromUtf8(a->videofeld);
    z.Tabellenname = QString::fromUtf8(a->tabelle);
    // Kinds not marked as editable get the read-only lock, whatever SperrModus says.
    z.Sperrart = a->bearbeitbar ? optionen.SperrModus : jet::dbReadOnlyLock;
    // The invoice list always carries the tax columns, while the journal 201 has them only when
    // the setting is on.
    if (art == 5 || art == 201)
        z.GrundSQL = JournalSQL(art == 5 || optionen.RechnungsbuchMitUStSpalten, optionen.UStSätze);
    if (art == 6) {
        // A representative number that is Null or made of blanks drops out, since neither compares
        // as unequal to '' after Trim.
        z.FestBedingung = QStringLiteral("(Vorgang.GesamtProvision <> 0 AND Vorgang.Vorgangsart IN ('R', 'G') AND "
                                         "Trim('' + Vorgang.VertreterNr) <> '')");
        // Rows of one representative and currency come together, in date order. The query builder
        // applies this order once the window is activated.
        z.FestSortierung = QStringLiteral("Vorgang.VertreterNr ASC, Vorgang.Währung ASC, Vorgang.VorgangsDatum ASC");
    }
    if (art == 601) {
        // Must not become empty, because the query builder appends its customer subquery with a
        // leading " AND ". Entries without a customer record also fall out here, as their
        // Kunden.Mahnsperre is Null.
        z.FestBedingung = QStringLiteral("Rechnungsbuch.Mahnsperre = False AND Rechnungsbuch.REST <> 0 AND "
                                         "Kunden.Mahnsperre = False");
        z.FestSortierung =
            QStringLiteral("Rechnungsbuch.KundenNr ASC, Rechnungsbuch.Währung ASC, Rechnungsbuch.VorgangsDatum ASC");
    }
    if (art == 201) {
        z.SortRichtung = QStringLiteral("DESC");
        // Added to the help text the state already has, so the general hints remain.
        z.Hilfetext += QStringLiteral(", Zahlung eingeben per<ENTER/Doppelclick>");
    }
    if (art == 500)
        z.Hilfetext += QStringLiteral(", Zugangsdaten ändern<ENTER/Doppelclick>, Neuer Zugang <F9/Neu>");
    // The query builder tests for the same three kinds when it passes over the choice lists; both
    // places must be changed together.
    z.Sonderliste = art == 300 || art == 400 || art == 700;
    // An empty table entry means the name is built from the title: kind 3 gives
    // "MenuVorgangs-ListeV13.cb2", and kind 300, without a title, gives "MenuSonderlistenV13.cb2".
    // The title counts as it is now; setting another one later does not change the file name.
    z.MenüDatei = *a->menüDatei
                      ? QString::fromUtf8(a->menüDatei)
                      : "Menu" + (z.ListenTitel.isEmpty() ? QStringLiteral("Sonderlisten") : z.ListenTitel) + "V13.cb2";
    return z;
}

} // namespace zarfin
