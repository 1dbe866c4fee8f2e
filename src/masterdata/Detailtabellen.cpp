/*
 * Turns a record kind and a slot number into what that slot's grid needs: its query, its drop-down
 * list, whether to load it now, and its column layout. The slot number is the position in kArtikel
 * or kKunden, and DetailDropDownVon and DetailSpaltenSetzen branch on the same numbers, so a
 * change of order touches them all. DetailAbfrage builds the statement, and DetailSpaltenSetzen
 * then works on the columns of the recordset bound from it. A kind or slot without a table gives a
 * null pointer, an empty query or no place in the load list.
 */
#include "masterdata/Detailtabellen.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/ZahlenFormate.h"
#include "database/Feldbereiche.h"
#include "platform/grid/ColumnSet.h"
#include "platform/jet/Constants.h"
#include "platform/jet/sql/Quoting.h"

#include <QRegularExpression>

namespace zarfin {

namespace {
// The index is the slot, so a new entry belongs at the end. Each abfrage stops right after the
// comparison and each nachSchlüssel starts with a space, because DetailAbfrage puts the quoted key
// between them and adds nothing. The LEFT JOIN keeps a Stückliste row whose ArtikelNr has no
// article; the article's fields are then Null.
const DetailTabelle kArtikel[] = {
    {"Stückliste",
     "SELECT ArtikelNr, Bezeichnung, Bestand, Menge, LfdNr, HauptArtikelNr FROM Stückliste LEFT JOIN Artikel ON "
     "Artikel.Nummer = Stückliste.ArtikelNr WHERE HauptArtikelNr = ",
     " ORDER BY LfdNr"},
    {"LieferantenPreise", "SELECT * FROM LieferantenPreise WHERE ArtikelNr = ", " ORDER BY Preis"},
    {"Mengenpreise", "SELECT * FROM Mengenpreise WHERE Nummer = ", " ORDER BY VonMenge"},
    {"Preisgruppen", "SELECT * FROM Preisgruppen WHERE Nummer = ", " ORDER BY Preisgruppe"},
    {"SerienNummern",
     "SELECT SerienNr, Zugang, Abgang, KundenNr, ArtikelNr, LfdNr FROM SerienNummern WHERE ArtikelNr = ",
     " ORDER BY LfdNr"},
};
// The trailing true of slot 4 sets nurLesen. That query filters by KundenNr and sorts by LfdNr
// without selecting either, so its grid has no such columns. Where nachSchlüssel is empty the
// statement fixes no row order.
const DetailTabelle kKunden[] = {
    {"Sonderpreise", "SELECT Nummer, Bemerkung, Preis, OPKontoNr, LfdNr FROM Sonderpreise WHERE OPKontoNr = ",
     " ORDER BY Nummer"},
    {"Rechnungsanschrift",
     "SELECT Anschrift, Bemerkung, Zeile, OPKontoNr, LfdNr FROM Rechnungsanschrift WHERE OPKontoNr = ",
     " ORDER BY LfdNr"},
    {"Lieferanschrift", "SELECT Anschrift, Bemerkung, Zeile, OPKontoNr, LfdNr FROM Lieferanschrift WHERE OPKontoNr = ",
     " ORDER BY LfdNr"},
    {"Erlöskonten", "SELECT * FROM Erlöskonten WHERE KundenNr = ", ""},
    {"SerienNummern", "SELECT ArtikelNr, Abgang, SerienNr FROM SerienNummern WHERE KundenNr = ", " ORDER BY LfdNr",
     true},
    {"KundenVario", "SELECT * FROM KundenVario WHERE KundenNr = ", ""},
    {"Kontakte", "SELECT * FROM Kontakte WHERE KundenNr = ",
     " ORDER BY Datum DESC, Wiedervorlage DESC, Verfasser ASC, Kategorie ASC"},
    {"LieferantenRabatte", "SELECT * FROM LieferantenRabatte WHERE OPKontoNr = ", " ORDER BY LieferantenNrArtikel ASC"},
};

// The first number must equal the one DetailSpaltenSetzen enters in e.dropDown for the same slot.
// kArtikelliste and kSonderpreisliste share 0 without a clash, since one serves kind 1 and the
// other kind 2.
const DetailDropDown kArtikelliste{0, "Nummer", "SELECT * FROM Artikel", "StammListeStückliste", 1};
const DetailDropDown kLieferantenliste{1, "OPKontoNr", "SELECT * FROM Kunden WHERE OPKontoArt = 'L' OR OPKontoArt = 'B'",
                                       "StammListeEKPreise", 2};
const DetailDropDown kKontenliste{2, "OPKontoNr", "SELECT * FROM Kunden", "StammListeKundenSerienNr", 2};
const DetailDropDown kSonderpreisliste{0, "Nummer", "SELECT * FROM Artikel", "StammListeSonderpreise", 1};

constexpr qint64 kRot = 0xFF0000;
constexpr qint64 kWeiß = 0xFFFFFF;

// Applies the settings of one slot's columns; a column the query lacks is passed over.
class Spalten {
public:
    // Only references to the set and the size function are kept, so both must outlive the object.
    Spalten(grid::ColumnSet& set, int breite, const Feldgröße& größe) : set_(set), breite_(breite), größe_(größe) {}

    // Hides the named fields. Since an() shows a column again, the later of the two calls decides
    // for a field named in both.
    Spalten& aus(std::initializer_list<const char*> felder) {
        for (const char* feld : felder)
            if (grid::Column* c = set_.column(QString::fromUtf8(feld))) c->visible = false;
        return *this;
    }
    // Width in hundredths of the grid's width.
    grid::Column* an(const QString& feld, double einheiten, const QString& titel = {}) {
        // Null when the query lacks the field. begrenzt and the free helpers below accept that
        // null, so the calls can be nested without a check; code that uses the pointer directly
        // has to test it.
        grid::Column* c = set_.column(feld);
        if (!c) return nullptr;
        c->visible = true;
        // Cut to a whole number: a grid width of 12000 and 38 units give 4560.
        c->width = int(breite_ * einheiten / 100.0);
        if (!titel.isEmpty()) c->caption = titel;
        return c;
    }
    int index(const QString& feld) const { return set_.indexOf(feld); }
    // The cell takes no more characters than its field holds.
    grid::Column* begrenzt(grid::Column* c) const {
        // Looked up by dataField, because the caption may already have been replaced by another
        // title.
        if (c) c->dataWidth = größe_(c->dataField);
        return c;
    }

private:
    grid::ColumnSet& set_;
    int breite_;
    const Feldgröße& größe_;
};

// An ausrichtung below 0 leaves the column's alignment as it was.
void format(grid::Column* c, const QString& format, int ausrichtung = -1) {
    if (!c) return;
    c->numberFormat = format;
    if (ausrichtung >= 0) c->alignment = ausrichtung;
}
void sperren(grid::Column* c) {
    if (c) c->locked = true;
}
void rotNegativ(grid::Column* c) {
    if (c) c->redNegatives = true;
}
void langtext(grid::Column* c) {
    if (!c) return;
    c->backColor = kWeiß;
    c->foreColor = 0;
}
} // namespace

const DetailTabelle* DetailTabelleVon(int StammArt, int Slot) {
    // The upper bound comes from the array itself, so kind 1 ends at slot 4 and kind 2 at slot 7.
    // The pointer refers to a constant table; the caller does not free it.
    if (StammArt == 1 && Slot >= 0 && Slot < int(std::size(kArtikel))) return &kArtikel[Slot];
    if (StammArt == 2 && Slot >= 0 && Slot < int(std::size(kKunden))) return &kKunden[Slot];
    return nullptr;
}

QString DetailAbfrage(int StammArt, int Slot, const QVariant& Schlüssel) {
    const DetailTabelle* t = DetailTabelleVon(StammArt, Slot);
    if (!t) return {};
    // Key 4711 in article slot 1 gives "... WHERE ArtikelNr = '4711' ORDER BY Preis". The key is
    // compared as text even when it looks like a number.
    return t->abfrage + jet::sql::quoted(Schlüssel.isNull() ? QString() : Schlüssel.toString()) + t->nachSchlüssel;
}

const DetailDropDown* DetailDropDownVon(int StammArt, int Slot) {
    if (StammArt == 1 && Slot == 0) return &kArtikelliste;
    if (StammArt == 1 && Slot == 1) return &kLieferantenliste;
    if (StammArt == 1 && Slot == 4) return &kKontenliste;
    if (StammArt == 2 && Slot == 0) return &kSonderpreisliste;
    return nullptr;
}

QList<int> ZuLadendeSlots(int StammArt, int Seite, const std::array<int, DetailSlotAnzahl>& DetailSeite,
                          const std::array<bool, DetailSlotAnzahl>& DetailGeladen) {
    QList<int> liste;
    for (int s = 0; s < DetailSlotAnzahl; ++s) {
        if (!DetailTabelleVon(StammArt, s) || DetailGeladen[std::size_t(s)]) continue;
        const int seite = DetailSeite[std::size_t(s)];
        // With Seite 2 and DetailSeite {0, 2, 3, -1, ...}, slots 0 and 1 are listed: page 0 counts
        // as visible on every page, 3 is another page and a negative page means the slot is not
        // present.
        if (seite == 0 || (seite > 0 && seite == Seite)) liste << s;
    }
    return liste;
}

// Changes the set in place and returns the last input column and the drop-down columns. Slots 0 to
// 3, 6 and 7 are handled in the first chain and slot 4 in a block after it; slot 5 gets only the
// shared settings here, as its columns are laid out by VarioSpaltenSetzen. Any kind other than 1
// is treated as an account.
DetailSpaltenErgebnis DetailSpaltenSetzen(int StammArt, int Slot, grid::ColumnSet& set, int gridBreite,
                                          const Feldgröße& größe) {
    DetailSpaltenErgebnis e;
    Spalten s(set, gridBreite, größe);
    const QString preis = ZahlenFormate[2], menge = ZahlenFormate[3];
    const bool artikel = StammArt == 1;
    if (artikel && Slot == 0) {
        s.aus({"HauptArtikelNr", "LfdNr"});
        s.an("ArtikelNr", 20);
        // Bezeichnung and Bestand come from the joined article, not from the Stückliste row, so
        // they are locked.
        sperren(s.an("Bezeichnung", 35));
        grid::Column* bestand = s.an("Bestand", 15);
        format(bestand, menge);
        sperren(bestand);
        rotNegativ(bestand);
        grid::Column* m = s.an("Menge", 15);
        format(m, menge);
        rotNegativ(m);
        e.dropDown.insert("ArtikelNr", 0);
        // An index into the column set, not a position on screen; hidden columns count too.
        e.letzteSpalte = s.index("Menge");
    } else if (artikel && Slot == 1) {
        s.aus({"ArtikelNr", "LfdNr"});
        s.an("KundenNr", 25);
        s.begrenzt(s.an("Bemerkung", 38));
        format(s.an("Preis", 25), preis);
        e.dropDown.insert("KundenNr", 1);
        e.letzteSpalte = s.index("Preis");
    } else if (artikel && (Slot == 2 || Slot == 3)) {
        // Our quantity prices carry a running number of their own, hidden like the key.
        s.aus({"Nummer", "LfdNr"});
        if (Slot == 2) {
            format(s.an("VonMenge", 28, "Von"), menge);
            format(s.an("BisMenge", 28, "Bis"), menge);
        } else {
            format(s.an("Preisgruppe", 40), "General Number");
        }
        format(s.an("Preis", 25), preis);
        e.letzteSpalte = s.index("Preis");
    } else if (!artikel && Slot == 0) {
        s.aus({"OPKontoNr", "LfdNr"});
        s.an("Nummer", 25, "ArtikelNr");
        s.an("Bemerkung", 38);
        format(s.an("Preis", 25), preis);
        e.dropDown.insert("Nummer", 0);
        e.letzteSpalte = s.index("Preis");
    } else if (!artikel && (Slot == 1 || Slot == 2)) {
        s.aus({"LfdNr", "Zeile", "OPKontoNr"});
        langtext(s.begrenzt(s.an("Anschrift", 60, "Anschrift (Zeilenschaltung Shift + Enter)")));
        langtext(s.begrenzt(s.an("Bemerkung", 20)));
        e.letzteSpalte = s.index("Bemerkung");
        set.allowRowSizing = true;
    } else if (!artikel && Slot == 3) {
        // Hidden before the loop, which passes over invisible columns and so leaves the key
        // without title or width.
        s.aus({"KundenNr"});
        static const QRegularExpression konto("konto", QRegularExpression::CaseInsensitiveOption);
        for (grid::Column& c : set.columns) {
            if (!c.visible) continue;
            s.begrenzt(&c);
            // A column without a caption starts from its field name. Every "konto" in any case
            // becomes "-", so a title "AKonto1" would read "A-1".
            c.caption = (c.caption.isEmpty() ? c.dataField : c.caption).replace(konto, "-");
            c.width = int(gridBreite * 9.2 / 100.0);
        }
        e.letzteSpalte = int(set.columns.size()) - 1;
    } else if (!artikel && Slot == 6) {
        // The query selects every field, so those not meant for the grid are hidden by name.
        s.aus({"KundenNr", "LfdNr", "Text", "VorschauLLDateiinhalt", "VorschauLLDateiname"});
        format(s.an("Datum", 16), "Short Date", grid::AlignLeft);
        grid::Column* wv = s.an("Wiedervorlage", 16, "WV-Datum");
        format(wv, "Short Date", grid::AlignLeft);
        if (wv) wv->foreColor = kRot;
        if (grid::Column* c = s.an("Verfasser", 14)) c->merge = 1;
        if (grid::Column* c = s.an("Kategorie", 16)) c->merge = 1;
        s.an("Kurzhinweis", 25);
        e.letzteSpalte = s.index("Kurzhinweis");
    } else if (!artikel && Slot == 7) {
        s.aus({"OPKontoNr", "LfdNr"});
        // The query is a SELECT *, so the table decides the field sequence; the order values 1 to
        // 3 set it for the grid instead.
        if (grid::Column* c = s.an("LieferantenNrArtikel", 20, "LieferantNr")) c->order = 1;
        grid::Column* bemerkung = s.begrenzt(s.an("Bemerkung", 40));
        langtext(bemerkung);
        if (bemerkung) bemerkung->order = 2;
        grid::Column* rabatt = s.an("LieferantenRabatt", 20, "Rabatt in %");
        // In VB-style formats the backslash makes the percent sign plain text, so 5 is shown as 5
        // percent and not multiplied by 100. The three blank sections leave negative, zero and
        // Null values empty.
        format(rabatt, "##0.00 \\%; ; ; ", grid::AlignRight);
        if (rabatt) rabatt->order = 3;
        e.letzteSpalte = s.index("LieferantenRabatt");
    }
    if (Slot == 4) {
        s.aus({"LfdNr"});
        if (artikel) {
            s.an("SerienNr", 30);
            // an() has just made the column visible, so it must be hidden afterwards, not before.
            if (grid::Column* c = s.an("ArtikelNr", 20)) c->visible = false;
            format(s.an("Zugang", 20), "Short Date", grid::AlignLeft);
            format(s.an("Abgang", 20), "Short Date", grid::AlignLeft);
            // One percent is enough: KundenNr is the last visible column of this query, and
            // extendRightColumn below stretches the rightmost one over the free width.
            s.an("KundenNr", 1);
            e.dropDown.insert("KundenNr", 2);
            e.letzteSpalte = s.index("KundenNr");
        } else {
            // SerienNr comes last in this query and is stretched in the same way. This branch
            // locks what it shows and leaves letzteSpalte at -1, since nothing is entered here.
            sperren(s.an("SerienNr", 1));
            sperren(s.an("ArtikelNr", 20));
            grid::Column* zugang = s.an("Zugang", 20);
            format(zugang, "Short Date", grid::AlignLeft);
            if (zugang) zugang->visible = false;
            grid::Column* abgang = s.an("Abgang", 20);
            format(abgang, "Short Date", grid::AlignLeft);
            sperren(abgang);
            grid::Column* kunde = s.an("KundenNr", 1);
            sperren(kunde);
            if (kunde) kunde->visible = false;
        }
    }
    // A cell whose field's meaning limits it (a discount in percent) tells that range where it is typed.
    for (grid::Column& c : set.columns)
        if (!c.range && FeldBegrenzt(c.dataField)) c.range = FeldbereichVon(c.dataField, jet::dbDouble).zahlen();
    // From here on the settings apply to every slot. VarioSpaltenSetzen switches extendRightColumn
    // off again, so for slot 5 it has to run after this function.
    set.extendRightColumn = true;
    set.recordSelectors = true;
    set.alternatingRows = !OhneZebramuster;
    set.allowColSelect = false;
    return e;
}

} // namespace zarfin
