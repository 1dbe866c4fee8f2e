/*
 * Holds the rules for rows of the detail grids: converting a cell to its field type, checking a
 * row before it is stored, naming the field that links it to its master record, and limiting new
 * rows. The row check reads values through the passed accessor and looks up articles and accounts
 * in the main database. It reports one fault at a time, with the field it belongs to.
 * DetailZeilenKopieren relies on the link field as well.
 */
#include "masterdata/DetailZeilen.h"

#include "database/HauptDatenbank.h"
#include "platform/grid/CellValue.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {
const QString kErgänzen = QStringLiteral("\r\rBitte ergänzen Sie die Eingabe!");
const QString kKorrigieren = QStringLiteral("\r\rBitte korrigieren Sie die Eingabe!");

// Null and empty text both count as missing; a 0 is a value and passes.
bool fehlt(const QVariant& wert) {
    return wert.isNull() || wert.toString().isEmpty();
}

// The account's kind, or none when there is no such account.
std::optional<QString> kontoArt(const QString& nummer) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        "SELECT OPKontoArt FROM Kunden WHERE OPKontoNr = " + jet::sql::quoted(nummer), jet::dbOpenSnapshot);
    // No account and an account without a kind must stay apart, as callers test the optional for
    // existence.
    if (rs.Eof()) return std::nullopt;
    return rs.value("OPKontoArt").toString();
}

bool artikelVorhanden(const QString& nummer) {
    return !HauptDatenbank
                .OpenRecordset("SELECT Nummer FROM Artikel WHERE Nummer = " + jet::sql::quoted(nummer),
                               jet::dbOpenSnapshot)
                .Eof();
}

// Collects the first fault of a row: once fehler is set, later checks leave it alone, so the order
// of the calls decides which message the user sees. The row is held by reference and must outlive
// this object.
struct Prüfung {
    const DetailZeile& zeile;
    std::optional<DetailZeilenFehler> fehler;

    // A missing value.
    Prüfung& nötig(const char* feld, const QString& text) {
        if (!fehler && fehlt(zeile(QString::fromUtf8(feld)))) fehler = {text + kErgänzen, QString::fromUtf8(feld)};
        return *this;
    }
    // A value that is there but wrong.
    Prüfung& falsch(const char* feld, bool wennFalsch, const QString& text) {
        if (!fehler && wennFalsch) fehler = {text + kKorrigieren, QString::fromUtf8(feld)};
        return *this;
    }
    QString text(const char* feld) const { return zeile(QString::fromUtf8(feld)).toString(); }
};
} // namespace

// Converts a cell's value to the type of its field; no result means the input does not fit. Types
// not listed pass through unchanged.
std::optional<QVariant> DetailSpalteUmwandeln(int feldtyp, const QVariant& wert) {
    switch (feldtyp) {
    case jet::dbInteger:
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble: {
        // The grid's conversion stores an empty cell as Null; here it is no number.
        const std::optional<QVariant> zahl = grid::cellValue(wert, feldtyp);
        // Both a failed conversion and an empty cell are refused for number fields, while an empty
        // date keeps its Null.
        if (!zahl || zahl->isNull()) return std::nullopt;
        return zahl;
    }
    case jet::dbDate: return grid::cellValue(wert, feldtyp);
    default: return wert;
    }
}

// Each slot lists its checks in the order in which faults are reported. A slot without a branch,
// such as StammArt 2 with slot 3, has no rules and gives no fault.
std::optional<DetailZeilenFehler> DetailZeilePrüfen(int StammArt, int Slot, const DetailZeile& zeile,
                                                    const QVariant& AktuellerSchlüssel) {
    Prüfung p{zeile, {}};
    if (StammArt == 1 && Slot == 0) {
        p.nötig("ArtikelNr", "Die ArtikelNr fehlt noch!");
        // The arguments are worked out before falsch can look at fehler, hence the test for an
        // earlier fault in the condition itself. In the next check it also spares a database query
        // for an article number already refused.
        p.falsch("ArtikelNr", !p.fehler && p.text("ArtikelNr") == AktuellerSchlüssel.toString(),
                 "Der gewählte Stücklisten-Artikel ist der Haupt-Artikel!");
        p.falsch("ArtikelNr", !p.fehler && !artikelVorhanden(p.text("ArtikelNr")),
                 "Der gewählte Stücklisten-Artikel ist leider nicht vorhanden!");
        p.nötig("Menge", "Die Menge fehlt noch!");
    } else if (StammArt == 1 && Slot == 1) {
        p.nötig("KundenNr", "Die KundenNr des Lieferanten fehlt noch!");
        if (!p.fehler) {
            const std::optional<QString> art = kontoArt(p.text("KundenNr"));
            // An account of kind L or B passes, in capital or small letters. The test for a
            // missing account comes first, because the kind must not be read without one.
            p.falsch("KundenNr", !art || !QStringLiteral("LB").contains(*art, Qt::CaseInsensitive),
                     "Der gewählte Lieferant ist leider nicht vorhanden!");
        }
        p.nötig("Preis", "Die Preisangabe fehlt noch!");
    } else if (StammArt == 1 && Slot == 2) {
        p.nötig("VonMenge", "Die Angabe Von-Menge fehlt noch!")
            .nötig("BisMenge", "Die Angabe Bis-Menge fehlt noch!")
            .nötig("Preis", "Die Preisangabe fehlt noch!");
    } else if (StammArt == 1 && Slot == 3) {
        p.nötig("Preisgruppe", "Die Preisgruppe fehlt noch!").nötig("Preis", "Die Preisangabe fehlt noch!");
    } else if (StammArt == 1 && Slot == 4) {
        p.nötig("SerienNr", "Die SerienNr fehlt noch!");
        // The customer is optional here: an empty number passes, a filled one must exist, and the
        // account's kind does not matter.
        p.falsch("KundenNr", !p.fehler && !p.text("KundenNr").isEmpty() && !kontoArt(p.text("KundenNr")),
                 "Der gewählte Kunde ist leider nicht vorhanden!");
    } else if (StammArt == 2 && Slot == 0) {
        p.nötig("Nummer", "Die ArtikelNr fehlt noch!");
        p.falsch("Nummer", !p.fehler && !artikelVorhanden(p.text("Nummer")),
                 "Der gewählte Artikel ist leider nicht vorhanden!");
    } else if (StammArt == 2 && Slot == 7) {
        p.nötig("LieferantenNrArtikel", "Die LieferantNr fehlt noch!\rDie Nr (mit zugeordnetem Rabatt) darf nur\r"
                                        "einmal pro Kunde vergeben werden.");
    }
    return p.fehler;
}

// The slot is the index into the table of its StammArt, so the limits 5 and 8 must follow the
// lengths of the arrays. StammArt 2 with slot 3 gives KundenNr; slot 4 there has an empty name,
// the same result as a slot out of range.
QString DetailVerknüpfungsfeld(int StammArt, int Slot) {
    static const char* const artikel[] = {"HauptArtikelNr", "ArtikelNr", "Nummer", "Nummer", "ArtikelNr"};
    static const char* const konten[] = {"OPKontoNr", "OPKontoNr", "OPKontoNr", "KundenNr",
                                         "",          "KundenNr",  "KundenNr",  "OPKontoNr"};
    if (StammArt == 1 && Slot >= 0 && Slot < 5) return QString::fromUtf8(artikel[Slot]);
    if (StammArt == 2 && Slot >= 0 && Slot < 8) return QString::fromUtf8(konten[Slot]);
    return {};
}

// Slot 3 of StammArt 2 takes one row: with 0 rows a new one is allowed, with 1 it is refused.
// DetailZeilenKopieren keeps the same limit by deleting the old row first.
bool DetailNeueZeileErlaubt(int StammArt, int Slot, qint64 vorhandeneZeilen) {
    return !(StammArt == 2 && Slot == 3 && vorhandeneZeilen > 0);
}

} // namespace zarfin
