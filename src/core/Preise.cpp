/*
 * Computes prices and keeps the two shared tables of exchange rates and shipping costs, which are
 * loaded from the database and the settings. The price of a bill of materials is built line by
 * line: StücklistenPreisBerechnen finds the article, FormelMengeBerechnen scales its prices, and
 * MengenpreisErmitteln may put a quantity price in place of the list price. Database errors are
 * caught and logged here and reach the caller as false or as no value. The calculation moves the
 * current record of the shared ArtikelSatz.
 */
#include "core/Preise.h"

#include "core/Ausdruck.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Suchtabelle.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

#include <QLocale>
#include <algorithm>

namespace zarfin {

namespace {

const QString kVersandkosten = QStringLiteral("VersandKostenNachGewicht");

std::optional<double> zahlMitPunktOderKomma(QString text) {
    text = text.trimmed().replace(u',', u'.');
    bool ok = false;
    const double zahl = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return zahl;
}

// Empty weights first, as the array sort placed them.
void nachGewichtSortieren(QList<VersandkostenZeile>& zeilen) {
    // Stable, so rows of equal weight keep the order in which they were entered.
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const VersandkostenZeile& a, const VersandkostenZeile& b) {
        return a.gewicht.value_or(-1e30f) < b.gewicht.value_or(-1e30f);
    });
}

// Null becomes 0, which FormelMengeBerechnen takes as "no price unit" when it comes from
// PreisProMenge.
float alsSingle(const QVariant& wert) { return wert.isNull() ? 0.0f : wert.toFloat(); }

} // namespace

bool WechselkurseLaden() {
    const QString schritt = QStringLiteral("WechselkurseLaden");
    const QString h = jet::sql::quoted(AktuelleHauptwährung);
    bool geladen = true;
    try {
        // This step must come before the loading below, so that a newly added 1 : 1 row is already
        // among the rates read. It has its own try block: when it fails, the existing rates are
        // still loaded.
        jet::Recordset eigener = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Wechselkurse WHERE Währung = %1 AND Hauptwährung = %1").arg(h), jet::dbOpenDynaset, 0,
            SperrModus);
        if (eigener.RecordCount() == 0) {
            eigener.AddNew();
            eigener.setValue(QStringLiteral("Währung"), AktuelleHauptwährung);
            eigener.setValue(QStringLiteral("Hauptwährung"), AktuelleHauptwährung);
            eigener.setValue(QStringLiteral("Einheit"), 1.0);
            eigener.setValue(QStringLiteral("Kurs"), 1.0);
            eigener.Update();
        }
        eigener.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(schritt, fehler);
        geladen = false;
    }
    try {
        jet::Recordset kurse = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT DISTINCT Einheit, Währung, Kurs FROM Wechselkurse WHERE Hauptwährung = %1 ORDER BY Währung")
                .arg(h),
            jet::dbOpenSnapshot, jet::dbReadOnly);
        // The rows are collected in a local list and assigned only after the last one was read, so
        // an error halfway leaves the shared table as it was.
        QList<Wechselkurs> tabelle;
        for (; !kurse.Eof(); kurse.MoveNext())
            tabelle << Wechselkurs{kurse.value(QStringLiteral("Einheit")).toDouble(),
                                   WertAlsText(kurse.value(QStringLiteral("Währung"))),
                                   kurse.value(QStringLiteral("Kurs")).toDouble()};
        kurse.Close();
        WechselkursTabelle = tabelle;
    } catch (const jet::JetError& fehler) {
        jet::logError(schritt, fehler);
        geladen = false;
    }
    return geladen;
}

QList<QStringList> WechselkursListe() {
    QList<QStringList> zeilen;
    for (const Wechselkurs& k : WechselkursTabelle)
        zeilen << QStringList{WertAlsText(k.einheit), k.währung, WertAlsText(k.kurs)};
    return zeilen;
}

QList<VersandkostenZeile> VersandkostenAusText(const QString& text) {
    QList<VersandkostenZeile> zeilen;
    for (const QString& eintrag : TextZerlegen(text, QStringLiteral("/"))) {
        const QStringList teile = TextZerlegen(eintrag, QStringLiteral(";"));
        // An entry that lacks one of its two parts is dropped, while one with an unreadable number
        // stays as a row without that value. "2,5;4.90/" gives the weight 2.5 and the cost 4.90;
        // "x;4.90/" gives a row with the cost alone.
        if (teile.size() < 2 || teile[0].isEmpty() || teile[1].isEmpty()) continue;
        VersandkostenZeile zeile;
        if (const std::optional<double> gewicht = zahlMitPunktOderKomma(teile[0])) zeile.gewicht = float(*gewicht);
        bool ok = false;
        const jet::Currency kosten = jet::Currency::fromString(QString(teile[1]).replace(u',', u'.'), &ok);
        if (ok) zeile.kosten = kosten;
        zeilen << zeile;
    }
    nachGewichtSortieren(zeilen);
    return zeilen;
}

QString VersandkostenAlsText(QList<VersandkostenZeile> zeilen) {
    nachGewichtSortieren(zeilen);
    QLocale zahlen;
    // Group separators would be misread on loading: 1250 written as "1.250" in a German locale
    // would come back as 1.25.
    zahlen.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text;
    for (const VersandkostenZeile& zeile : zeilen) {
        // Passing this test also means that both optionals hold a value, which the dereferences in
        // the next step rely on.
        if (zeile.gewicht.value_or(0) <= 0 || zeile.kosten.value_or(jet::Currency()) <= jet::Currency()) continue;
        // Seven digits suit the single precision of the weight: 0.1 is written as 0.1 and not with
        // the extra digits that its conversion to double brings.
        text += zahlen.toString(double(*zeile.gewicht), 'g', 7) + u';' + zahlen.toString(zeile.kosten->toDouble(), 'g', 15) + u'/';
    }
    return text;
}

void VersandkostenTabelleLaden() { VersandkostenTabelle = VersandkostenAusText(EinstellungLesen(kVersandkosten)); }

void VersandkostenTabelleSpeichern() {
    // Sorts the shared table itself, so its rows may change places. Incomplete rows stay in the
    // table but are missing from the stored text, and so are gone after the next load.
    nachGewichtSortieren(VersandkostenTabelle);
    EinstellungSchreiben(kVersandkosten, VersandkostenAlsText(VersandkostenTabelle));
}

bool MengenpreisErmitteln(float menge, const QString& nummer, jet::Currency& preis) {
    // A quantity of 0 is no failure: the price stays and no lookup is made.
    if (menge == 0) return true;
    // Most articles have no scale: the key's seek answers that without a query.
    try {
        jet::Recordset& staffeln = Suchtabelle(QStringLiteral("Mengenpreise"), QStringLiteral("Nummer"));
        staffeln.Seek(QStringLiteral("="), {nummer});
        if (staffeln.NoMatch()) return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MengenpreisErmitteln"), fehler);
        return false;
    }
    // The number goes into SQL text, which needs a decimal point whatever the user's locale is:
    // 2.5 must not become "2,5".
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString sql = QStringLiteral("SELECT Preis From MengenPreise WHERE Nummer = %1 AND %2 BETWEEN VonMenge AND BisMenge")
                            .arg(jet::sql::quoted(nummer), c.toString(double(menge), 'g', 7));
    try {
        jet::Recordset preise = HauptDatenbank.OpenRecordset(sql, jet::dbOpenSnapshot, jet::dbReadOnly);
        // Both limits of a step belong to it, so 10 falls into the step from 1 to 10. A quantity
        // outside the article's steps finds no row; the price then stays, and the result is still
        // true.
        if (!preise.Eof()) preis = jet::Currency::fromVariant(preise.value(QStringLiteral("Preis")));
        preise.Close();
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("MengenpreisErmitteln"), fehler);
        return false;
    }
}

jet::Currency EinkaufspreisJePreiseinheit(bool mittel, const QVariant& ek, const QVariant& ekMittel,
                                          const QVariant& preisProMenge) {
    if (!mittel) return jet::Currency::fromVariant(ek);
    const double einheit = preisProMenge.isNull() ? 0.0 : preisProMenge.toDouble();
    const jet::Currency stückpreis = jet::Currency::fromVariant(ekMittel);
    // An average of 0.05 per piece with a PreisProMenge of 100 gives 5.00. Without a price unit
    // the average is returned as it is, with no detour through double.
    return einheit != 0 ? jet::Currency::fromDouble(stückpreis.toDouble() * einheit) : stückpreis;
}

// Only builds the text; `tabelle` and `betrag` are inserted unquoted, so they must be valid SQL. A
// row without a currency, or in the main currency, is summed unconverted whatever its rate. For
// the others the amount is multiplied by the rate and divided by the unit, where Null or 0 counts
// as 1: 100 at the rate 2 per 100 units gives 2.00.
QString SummeInHauptwährungSQL(const QString& tabelle, const QString& betrag) {
    const QString t = tabelle + ".";
    const QString kurs = t + "Währungkurs", einheit = t + "Währungseinheit";
    // A row at the rate 1 is summed as it stands, found by two numbers: the currency's text
    // is compared by the engine's collation and an IN list costs a lookup, each far more than
    // the sum. The other rows go by their currency.
    return "CCur(Sum(IIf(" + kurs + " = 1 AND " + einheit + " = 1, " + betrag + ", IIf(IsNull(" + t + "Währung) OR " + t +
           "Währung = '' OR " + t + "Währung = " + jet::sql::quoted(AktuelleHauptwährung) + ", " + betrag +
           ", RoundHalfUp(" + betrag + " * IIf(Nz(" + kurs + ", 0) = 0, 1, " + kurs + ") / IIf(Nz(" + einheit +
           ", 0) = 0, 1, " + einheit + "), 2)))))";
}

std::optional<jet::Currency> FormelMengeBerechnen(jet::Currency preis, float menge, float preisProMenge,
                                                  const QString& formel, jet::Currency& ek,
                                                  const QString& artikelNr, float gesamtmenge,
                                                  bool* formelFehler) {
    // With Menge 3, a formula value of 2 and PreisProMenge 4 the factor is 3 * 2 / 4 = 1.5, so a
    // price of 10.00 contributes 15.00 and an `ek` of 6.00 becomes 9.00.
    float faktor = menge;
    if (!formel.isEmpty()) {
        if (const std::optional<double> wert = AusdruckBerechnen(formel))
            faktor = float(*wert) * menge;
        else if (formelFehler)
            *formelFehler = true;
    }
    if (preisProMenge != 0) faktor /= preisProMenge;
    ek = jet::Currency::fromDouble(ek.toDouble() * double(faktor));
    // The quantity price replaces the unscaled price, so the same factor applies to it afterwards.
    // The scale is looked up with `gesamtmenge`, not with the line's own quantity. `ek` is already
    // scaled when a failed lookup ends the function here.
    if (StücklistenMengenpreisAktiv && !MengenpreisErmitteln(gesamtmenge, artikelNr, preis))
        return std::nullopt;
    return jet::Currency::fromDouble(preis.toDouble() * double(faktor));
}

std::optional<jet::Currency> StücklistenPreisBerechnen(jet::Recordset& stückliste, jet::Currency vorgabepreis,
                                                       jet::Currency& ekSumme, bool neunummerieren,
                                                       QString* komponententext, float auftragsmenge,
                                                       bool* formelFehler) {
    jet::Currency summe;
    try {
        // Without lines `ekSumme` keeps the value the caller passed in; it is reset only once
        // there is something to add up.
        if (stückliste.RecordCount() == 0) return vorgabepreis;
        ekSumme = jet::Currency();
        // The clone has a current record of its own, so the loop does not move the caller's
        // position in the bill of materials.
        jet::Recordset zeilen = stückliste.Clone();
        int zähler = 1;
        for (zeilen.MoveFirst(); !zeilen.Eof(); zeilen.MoveNext()) {
            if (neunummerieren) {
                zeilen.Edit();
                zeilen.setValue(QStringLiteral("LfdNr"), zähler++);
                zeilen.Update();
            }
            const QString artikelNr = WertAlsText(zeilen.value(QStringLiteral("ArtikelNr")));
            ArtikelSatz.Seek(QStringLiteral("="), {artikelNr});
            // A line whose article is not found adds neither price nor text, but with
            // `neunummerieren` it has already received its LfdNr, so the numbering has no gaps.
            if (ArtikelSatz.NoMatch()) continue;
            // The average purchase price is used only when a component text is requested and
            // GewinnMitEKMittelAktiv is set; otherwise the article's EK counts.
            jet::Currency ek = EinkaufspreisJePreiseinheit(
                komponententext && GewinnMitEKMittelAktiv, ArtikelSatz.value(QStringLiteral("EK")),
                ArtikelSatz.value(QStringLiteral("EKMittel")), ArtikelSatz.value(QStringLiteral("PreisProMenge")));
            const float menge = alsSingle(zeilen.value(QStringLiteral("Menge")));
            // The line's quantity scales the price of one unit, while the quantity of the whole
            // order selects the scale: 4 pieces per unit in an order of 25 are looked up as 100
            // but priced as 4.
            const std::optional<jet::Currency> beitrag =
                FormelMengeBerechnen(jet::Currency::fromVariant(ArtikelSatz.value(QStringLiteral("Preis"))),
                                     menge, alsSingle(ArtikelSatz.value(QStringLiteral("PreisProMenge"))),
                                     WertAlsText(ArtikelSatz.value(QStringLiteral("Formel"))), ek, artikelNr,
                                     menge * auftragsmenge, formelFehler);
            // One failed lookup ends the whole calculation, since a sum without this line would
            // look like a valid price.
            if (!beitrag) return std::nullopt;
            summe += *beitrag;
            ekSumme += ek;
            if (komponententext) {
                // The line break goes between components, so the text neither starts nor ends with
                // an added one. Text already passed in by the caller is kept and continued.
                if (!komponententext->isEmpty()) *komponententext += QStringLiteral("\r\n");
                *komponententext += WertAlsText(zeilen.value(QStringLiteral("Menge"))) + u' ' +
                                    WertAlsText(ArtikelSatz.value(QStringLiteral("Mengeneinheit"))) +
                                    QStringLiteral("\r\n") + WertAlsText(ArtikelSatz.value(QStringLiteral("Bezeichnung")));
            }
        }
        zeilen.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("StücklistenPreisBerechnen"), fehler);
        return std::nullopt;
    }
    return summe;
}

} // namespace zarfin
