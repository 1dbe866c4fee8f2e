/*
 * Hands the data of a transaction to the report engine as variables or fields. The functions for
 * customer, agent and article first place the shared KundenSatz or ArtikelSatz on the wanted row,
 * then let zeileDefinieren walk its columns; query rows go through abfrageDefinieren as they
 * stand. Outside the print pass nothing is looked up. ZeilenfelderDefinieren advances the counters
 * in Zeilendaten, so in the print pass it must run once per line and in the order of the print.
 */
#include "reports/Vorgangsreportdaten.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/report/Engine.h"

#include <algorithm>

namespace zarfin {

using namespace zarfin::jet;
namespace typ = report::typ;

bool PositionWirdNummeriert(const QVariant& zeilenart, const QVariant& gesamtPreisNetto) {
    // Null has to be refused here: every string contains the empty one, so a line kind that is
    // empty text passes the test below.
    if (zeilenart.isNull()) return false;
    // Any amount other than zero counts, a negative one too. A "T" line with amount 0 is numbered
    // only when PositionsNrOhnePreisAktiv is on.
    const bool mitPreis = Currency::fromVariant(NzWert(gesamtPreisNetto)) != Currency();
    // Compared with case: a lower-case "a" is looked up as an article but gets no number.
    return (mitPreis || PositionsNrOhnePreisAktiv) && QStringLiteral("TA").contains(WertAlsText(zeilenart));
}

QString NächstePositionsNr(Positionszustand& z) {
    return QString::number(++z.Zähler);
}

// Counts up the line's own level and joins the counters from the top down to it. Lines of the
// levels 0, 0, 1, 2, 1, 0 get "1", "2", "2.1", "2.1.1", "2.2" and "3".
QString NächsteEbenePositionsNr(Positionszustand& z, const QVariant& ebeneNr) {
    // The clamp keeps the index inside the three counters: a level of 5 counts as 2, one of -1 as
    // 0.
    const std::int16_t ebene = std::int16_t(std::clamp(LeerZuNull(ebeneNr).toInt(), 0, 2));
    if (z.LetzteEbene >= 0 && ebene < z.LetzteEbene) {
        // Leaving a deeper level: its numbering starts anew under the next parent.
        z.Ebenen[size_t(z.LetzteEbene)] = 0;
        // A jump from level 2 to 0 also leaves level 1 behind. After "2.1.1" and "3" the next line
        // of level 1 thus becomes "3.1"; without this reset it would be "3.2".
        if (z.LetzteEbene == 2 && ebene == 0) z.Ebenen[1] = 0;
    }
    ++z.Ebenen[size_t(ebene)];
    // A line may come without its parents. These then count as 1, so a first line of level 2 reads
    // "1.1.1", and as the 1 is stored, a following line of level 0 gets "2".
    for (int e = 0; e < ebene; ++e)
        if (z.Ebenen[size_t(e)] == 0) z.Ebenen[size_t(e)] = 1;
    z.LetzteEbene = ebene;
    QStringList teile;
    for (int e = 0; e <= ebene; ++e)
        teile << QString::number(z.Ebenen[size_t(e)]);
    return teile.join('.');
}

QString Zahlungshinweis(const QString& vorgangsart, const QString& zahlung, const QString& kundenNr) {
    // Only a credit note with a payment text is looked into; other documents get their text back
    // untrimmed and without a query.
    if (vorgangsart != u"G" || zahlung.trimmed().isEmpty()) return zahlung;
    const QString gleich = " AND Trim(Zahlung) = " + sql::quoted(zahlung.trimmed());
    const QString kunde = sql::quoted(kundenNr);
    try {
        // The customer's record is asked first, and the documents only when it has no match. It
        // matters only whether a row exists, so one is enough.
        for (const QString& abfrage :
             {"SELECT OPKontoNr FROM Kunden WHERE OPKontoNr = " + kunde + gleich,
              "SELECT TOP 1 Nummer FROM Vorgang WHERE KundenNr = " + kunde + " AND Vorgangsart <> 'G'" + gleich}) {
            Recordset satz = HauptDatenbank.OpenRecordset(abfrage, dbOpenSnapshot, dbReadOnly);
            const bool übernommen = !satz.Eof();
            satz.Close();
            if (übernommen) return {};
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Zahlungshinweis"), fehler);
        return {};
    }
    return zahlung;
}

bool PersonenkontoFinden(const QVariant& nummer) {
    bool gefunden = false;
    try {
        const QString schlüssel = WertAlsText(nummer);
        gefunden = !schlüssel.isEmpty() && KundeFinden(schlüssel);
        // Puts KundenSatz back on a row whose columns can be read. That row belongs to some other
        // account, so callers must go by the return value and not by the current record.
        if (!gefunden) KundenSatz.MoveFirst();
    } catch (const std::exception& fehler) {
        // An unreadable account counts as missing.
        jet::logIgnored(QStringLiteral("PersonenkontoFinden"), fehler);
    }
    return gefunden;
}

namespace {

// Asks the engine whether the loaded project uses the name; an answer other than 1 counts as
// unused.
bool wirdBenutzt(long job, const QString& name, bool alsFeld) {
    return (alsFeld ? report::LlPrintIsFieldUsedA(job, name) : report::LlPrintIsVariableUsedA(job, name)) ==
           1;
}

void textDefinieren(long job, const QString& name, const QString& inhalt, long typCode, bool alsFeld) {
    if (alsFeld)
        report::LlDefineFieldExtA(job, name, inhalt, typCode);
    else
        report::LlDefineVariableExtA(job, name, inhalt, typCode);
}

// The value of a column whose row was not found: empty, "no date", no picture.
void fehlendDefinieren(long job, const QString& name, const Field& feld, bool alsFeld) {
    switch (feld.Type()) {
    case dbText:
    case dbMemo:
        textDefinieren(job, name, {}, typ::Text, alsFeld);
        break;
    case dbInteger:
    case dbLong:
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        textDefinieren(job, name, {}, typ::Zahl, alsFeld);
        break;
    case dbBoolean:
        textDefinieren(job, name, {}, typ::JaNein, alsFeld);
        break;
    case dbDate:
        textDefinieren(job, name, FesteForm(1e100), typ::Datum, alsFeld);
        break;
    case dbLongBinary:
        if (alsFeld)
            report::LlDefineFieldExtHandleA(job, name, 0, typ::Bitmap);
        else
            report::LlDefineVariableExtHandleA(job, name, 0, typ::Bitmap);
        break;
    // Column types not listed above get no definition for a missing row.
    default:
        break;
    }
}

// How picture columns are treated in the print pass. Zeile loads the picture of the row found,
// Keins defines them with handle 0, and OhneWert leaves them out when the row was found. A missing
// row gets handle 0 in all three cases.
enum class Bild { Keins, Zeile, OhneWert };

// One data set over the columns of a shared recordset: samples, or in the
// print pass the used names from the found row or as missing.
void zeileDefinieren(long job, const Recordset& rs, const QString& präfix, bool alsFeld, Durchgang durchgang,
                     bool gefunden, Bild bild) {
    const bool druck = durchgang == Durchgang::Druck;
    long handle = 0;
    // Loaded once before the loop; each picture column in use gets this same handle.
    if (druck && gefunden && bild == Bild::Zeile) handle = BildHandle(rs.value(QStringLiteral("Grafik")));
    for (const Field& f : rs.Fields()) {
        const QString name = präfix + f.Name();
        try {
            if (!druck) {
                DatenfeldDefinieren(job, name, f, alsFeld, durchgang);
                continue;
            }
            if (!wirdBenutzt(job, name, alsFeld)) continue;
            // The recordset then stands on a row that does not belong to the number, so its values
            // must not be read: they would print another customer's or article's data.
            if (!gefunden)
                fehlendDefinieren(job, name, f, alsFeld);
            else if (f.Type() != dbLongBinary)
                DatenfeldDefinieren(job, name, f, alsFeld, Durchgang::Werte);
            else if (bild != Bild::OhneWert)
                DatenfeldDefinieren(job, name, f, alsFeld, Durchgang::Werte, handle);
        } catch (const std::exception& fehler) {
            // A column that cannot be read keeps its earlier definition.
            jet::logIgnored(QStringLiteral("zeileDefinieren"), fehler);
        }
    }
}

// The columns of a query as "table.field" names; pictures are not offered.
void abfrageDefinieren(long job, const Recordset& rs, const QString& präfix, Durchgang durchgang) {
    for (const Field& f : rs.Fields()) {
        if (f.Type() == dbLongBinary) continue;
        // A given prefix replaces the table name: EbeneNr from a table Vorgangszeilen becomes
        // "Vorgangszeilen.EbeneNr", while the customer query's columns all start with
        // "VorgangKunden.".
        const QString name = (präfix.isEmpty() ? f.SourceTable() + '.' : präfix) + f.SourceField();
        try {
            DatenfeldDefinieren(job, name, f, true, durchgang);
        } catch (const std::exception& fehler) {
            // A column that cannot be read keeps its earlier definition.
            jet::logIgnored(QStringLiteral("abfrageDefinieren"), fehler);
        }
    }
}

} // namespace

void KundenVariablenDefinieren(long job, Durchgang durchgang, const QVariant& kundenNr, bool bilder) {
    // The lookup moves KundenSatz and must come before the columns are read. Outside the print
    // pass the && skips it and the record stays where it is.
    const bool gefunden = durchgang == Durchgang::Druck && PersonenkontoFinden(kundenNr);
    zeileDefinieren(job, KundenSatz, QStringLiteral("Kunden."), false, durchgang, gefunden,
                    bilder ? Bild::Zeile : Bild::Keins);
}

// Uses the same KundenSatz as the customer functions, so after the print pass it no longer stands
// on the customer.
void VertreterVariablenDefinieren(long job, Durchgang durchgang, const QVariant& vertreterNr) {
    const bool gefunden = durchgang == Durchgang::Druck && PersonenkontoFinden(vertreterNr);
    zeileDefinieren(job, KundenSatz, QStringLiteral("Vertreter."), false, durchgang, gefunden, Bild::Keins);
}

void KundenfelderDefinieren(long job, Durchgang durchgang, const QVariant& kundenNr) {
    const bool gefunden = durchgang == Durchgang::Druck && PersonenkontoFinden(kundenNr);
    zeileDefinieren(job, KundenSatz, QStringLiteral("Kunden."), true, durchgang, gefunden, Bild::OhneWert);
}

// Looks nothing up: `kunden` must already stand on the row to be output.
void VorgangKundenfelderDefinieren(long job, Durchgang durchgang, const Recordset& kunden) {
    abfrageDefinieren(job, kunden, QStringLiteral("VorgangKunden."), durchgang);
}

// Stops at the first name in use. Zeilendaten keeps such an answer, which spares
// ZeilenfelderDefinieren the article lookup on each line.
bool ArtikelfelderInGebrauch(long job) {
    try {
        for (const Field& f : ArtikelSatz.Fields())
            if (wirdBenutzt(job, QStringLiteral("Vorgangszeilen.Artikel.") + f.Name(), true)) return true;
    } catch (const std::exception& fehler) {
        // Without the articles no article field is in use.
        jet::logIgnored(QStringLiteral("ArtikelfelderInGebrauch"), fehler);
    }
    return false;
}

void ArtikelfelderDefinieren(long job, Durchgang durchgang, const Recordset* zeile, bool bilder) {
    bool gefunden = false;
    if (durchgang == Durchgang::Druck && zeile) {
        try {
            const QString nummer = WertAlsText(zeile->value(QStringLiteral("ArtikelNr")));
            // A text line or an empty article number skips the search, and its article fields are
            // output as missing.
            if (WertAlsText(zeile->value(QStringLiteral("Zeilenart"))).toUpper() == QLatin1String("A") &&
                !nummer.isEmpty()) {
                // Seek goes by the current index of ArtikelSatz, which must therefore already be
                // set to the article number.
                ArtikelSatz.Seek(QStringLiteral("="), {nummer});
                gefunden = !ArtikelSatz.NoMatch();
            }
            // After a Seek without a match there is no valid current record, so the first row is
            // taken for reading the columns.
            if (!gefunden) ArtikelSatz.MoveFirst();
        } catch (const std::exception& fehler) {
            // An article that cannot be looked up counts as missing.
            jet::logIgnored(QStringLiteral("ArtikelfelderDefinieren"), fehler);
        }
    }
    zeileDefinieren(job, ArtikelSatz, QStringLiteral("Vorgangszeilen.Artikel."), true, durchgang, gefunden,
                    bilder ? Bild::Zeile : Bild::Keins);
}

void ZeilenfelderDefinieren(long job, Durchgang durchgang, const Recordset& zeilen, Zeilendaten& daten) {
    abfrageDefinieren(job, zeilen, {}, durchgang);
    if (durchgang != Durchgang::Druck) {
        ArtikelfelderDefinieren(job, durchgang);
        return;
    }
    if (daten.ArtikelInGebrauch) ArtikelfelderDefinieren(job, durchgang, &zeilen, daten.ArtikelBilder);
    bool nummeriert = false;
    try {
        nummeriert = PositionWirdNummeriert(zeilen.value(QStringLiteral("Zeilenart")),
                                            zeilen.value(QStringLiteral("GesamtPreisNetto")));
    } catch (const std::exception& fehler) {
        // An unreadable line gets no number.
        jet::logIgnored(QStringLiteral("ZeilenfelderDefinieren"), fehler);
    }
    const QString flach = QStringLiteral("Vorgangszeilen.RgDruck.PositionsNr");
    // The counter moves only for a numbered line and only when the project uses the field. Others
    // get an empty text, so the number of the line before is not repeated: priced, unpriced,
    // priced gives "1", "" and "2" when numbers without a price are off.
    if (wirdBenutzt(job, flach, true))
        report::LlDefineFieldExtA(job, flach, nummeriert ? NächstePositionsNr(daten.Positionen) : QString(),
                                  typ::Text);
    const QString gestuft = QStringLiteral("Vorgangszeilen.RgDruck.EbenePositionsNr");
    // This numbering has counters of its own and runs independently of the flat one.
    if (wirdBenutzt(job, gestuft, true)) {
        QString text;
        if (nummeriert) {
            try {
                text = NächsteEbenePositionsNr(daten.Positionen, zeilen.value(QStringLiteral("EbeneNr")));
            } catch (const std::exception& fehler) {
                // An unreadable level leaves the number empty.
                jet::logIgnored(QStringLiteral("ZeilenfelderDefinieren"), fehler);
            }
        }
        report::LlDefineFieldExtA(job, gestuft, text, typ::Text);
    }
}

} // namespace zarfin
