/*
 * Loads and stores the choices of the e-invoice dialog and the tables of its settings. The mail
 * options lie in an ini section that the caller names, the rest in the settings reached by
 * EinstellungLesen and EinstellungSchreiben. ERgEinstellungenLesen and ERgEinstellungenSchreiben
 * are a pair: a key or text form changed in one must change in the other. The table functions rely
 * on fixed column positions and build their keys from a prefix and a name or digit;
 * ERgEinstellungenKopieren selects by some of these prefixes.
 */
#include "einvoice/ERgEinstellungen.h"

#include "admin/KontenSchlüssel.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "core/DateiHilfen.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <optional>

namespace zarfin {

namespace {

// Blanks around the number are allowed: " 3 " gives 3. Empty text, "1,5" or a number too large for
// int gives no value, so each caller picks its own fallback.
std::optional<int> ganzzahl(const QString& text) {
    bool ok = false;
    const int wert = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

// A box's stored state: checked for any whole number but 0, unchecked otherwise.
bool einstellungKästchen(const QString& schlüssel, const QString& vorgabe) {
    // Text that is no whole number falls back to 0 and not to the default passed in, so such an
    // entry leaves the box unchecked even where the default is "1".
    return ganzzahl(EinstellungLesen(schlüssel, vorgabe)).value_or(0) != 0;
}

bool iniKästchen(const QString& abschnitt, const QString& schlüssel, const QString& vorgabe) {
    return ganzzahl(IniLesen(abschnitt, schlüssel, vorgabe)).value_or(0) != 0;
}

QString kästchen(bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); }

QString zelle(const grid::DatenArray& tabelle, qint64 zeile, int spalte) {
    return WertAlsText(tabelle.Value(zeile, spalte));
}

} // namespace

ERgEinstellungen ERgEinstellungenLesen(const QString& Abschnitt) {
    ERgEinstellungen w;
    const std::optional<int> format = ganzzahl(EinstellungLesen("ERgFormat", "1"));
    // Only 0 to 3 are list entries; "7" or an empty text becomes -1, no choice. Written back as
    // "-1" it is read as -1 again.
    w.Format = format && *format >= 0 && *format <= 3 ? *format : -1;
    w.Speicherort = EinstellungLesen("ERgSpeicherort", OrdnerVonPfad(DatenbankPfad));
    // Named after its document from the first output on, not ".xml"; the kind keeps an
    // invoice and a credit note of one number apart.
    w.Dateiname = EinstellungLesen("ERgDateiname", QStringLiteral("ERechnung_{Vorgang.Vorgangsart}{Vorgang.IdentNr}"));
    w.MitEMail = einstellungKästchen("ERgmitEMail", "0");
    // Read as a switch and not as a number, with unreadable text counting as on. The writing side
    // therefore passes the bool itself and not the "1" or "0" of the other boxes.
    w.WindowsFunktionen = TextAlsSchalter(IniLesen(Abschnitt, "EMailFunktionWindows", "-1")).value_or(true);
    w.MitDialog = iniKästchen(Abschnitt, "EMailmitDialog", "1");
    w.Sonderzeichen = iniKästchen(Abschnitt, "EMailmitSonderzeichenUmwandeln", "0");
    w.Leerzeichen = iniKästchen(Abschnitt, "EMailmitLeerzeichenErsetzen", "1");
    w.LetzteEMailSpeichern = iniKästchen(Abschnitt, "ERgLetzteEMailSpeichern", "0");
    // The switch must have been read before this point; when it is off, subject and text stay
    // empty even if an earlier mail is still stored.
    if (w.LetzteEMailSpeichern) {
        const QString letzte = EinstellungLesen("ERgLetzteEMail", {}, true);
        if (!letzte.isEmpty()) {
            const QStringList teile = TextZerlegen(letzte, QStringLiteral("|"));
            // "Rechnung|Guten Tag" gives subject and text. value() returns an empty text for a
            // part that is not there, so an entry without a bar still gives its subject.
            w.LetzterBetreff = teile.value(0);
            w.LetzterText = teile.value(1);
        }
    }
    // The print dialogs' posting choice: only there, always on, always off.
    switch (ganzzahl(EinstellungLesen("VorgabeVGDruckVorgangverbuchen", "0")).value_or(-1)) {
    // Only here does the dialog's own stored choice count. A general setting that is no number
    // becomes -1 and ends in the default branch, which is off.
    case 0: w.Verbuchen = ganzzahl(EinstellungLesen("ERgStatusVerbuchung", "1")) == 1; break;
    case 1: w.Verbuchen = true; break;
    default: w.Verbuchen = false; break;
    }
    w.Viewer = EinstellungLesen("ExternerViewerERechnungProg");
    w.ViewerMitDatei = einstellungKästchen("ExternerViewerERechnungAufrufmitDatei", "1");
    w.RabattRundung = einstellungKästchen("ERgRabattRundungsdifferenz", "1");
    w.HinweisAnzeigen = einstellungKästchen("ERgHinweisAnzeige", "1");
    w.Freitextfeld = EinstellungLesen("ERgArtikelzeilenFreitextFeld");
    return w;
}

// Kept apart from ERgEinstellungenSchreiben, which calls it at its end, so these two settings can
// be stored without the rest.
void ERgSchreiberEinstellungenSpeichern(bool RabattRundung, const QString& Freitextfeld) {
    EinstellungSchreiben("ERgRabattRundungsdifferenz", kästchen(RabattRundung));
    EinstellungSchreiben("ERgArtikelzeilenFreitextFeld", Freitextfeld);
}

void ERgEinstellungenSchreiben(const ERgEinstellungen& w, bool fürVorgang, const QString& Abschnitt) {
    // Without a transaction only the two settings after this block are stored, and the other
    // fields of w are ignored.
    if (fürVorgang) {
        IniSchreiben(Abschnitt, "EMailFunktionWindows", w.WindowsFunktionen);
        IniSchreiben(Abschnitt, "EMailmitDialog", kästchen(w.MitDialog));
        IniSchreiben(Abschnitt, "EMailmitSonderzeichenUmwandeln", kästchen(w.Sonderzeichen));
        IniSchreiben(Abschnitt, "EMailmitLeerzeichenErsetzen", kästchen(w.Leerzeichen));
        IniSchreiben(Abschnitt, "ERgLetzteEMailSpeichern", kästchen(w.LetzteEMailSpeichern));
        EinstellungSchreiben("ERgmitEMail", kästchen(w.MitEMail));
        EinstellungSchreiben("ERgFormat", QString::number(w.Format));
        EinstellungSchreiben("ERgSpeicherort", w.Speicherort);
        EinstellungSchreiben("ERgDateiname", w.Dateiname);
        // Joined with the bar at which ERgEinstellungenLesen splits. With the switch off the entry
        // is not overwritten, but reading skips it as well.
        if (w.LetzteEMailSpeichern) EinstellungSchreiben("ERgLetzteEMail", w.LetzterBetreff + "|" + w.LetzterText, true);
        EinstellungSchreiben("ERgStatusVerbuchung", kästchen(w.Verbuchen));
        EinstellungSchreiben("ExternerViewerERechnungProg", w.Viewer);
        EinstellungSchreiben("ExternerViewerERechnungAufrufmitDatei", kästchen(w.ViewerMitDatei));
        EinstellungSchreiben("ERgHinweisAnzeige", kästchen(w.HinweisAnzeigen));
    }
    ERgSchreiberEinstellungenSpeichern(w.RabattRundung, w.Freitextfeld);
}

QStringList ArtikelFreitextEinträge() {
    // The entry for "off" comes first and is there in every case, so the list is never empty, even
    // with the article table closed.
    QStringList einträge{ERgFreitextAus};
    try {
        if (!ArtikelSatz.isOpen()) return einträge;
        for (const jet::Field& f : ArtikelSatz.Fields()) {
            const QString name = f.Name();
            // Upper case serves the comparison only; the list receives the name as the field
            // spells it.
            const QString gross = name.toUpper();
            if (gross == u"BEMERKUNG" || (gross >= u"VARIOFELD1" && gross <= u"VARIOFELD8")) einträge << name;
        }
    } catch (const std::exception& fehler) {
        // Without the article table only "ausgeschaltet" is offered.
        jet::logError(QStringLiteral("ArtikelFreitextEinträge"), fehler);
    }
    return einträge;
}

void ZUGFeRDVariableSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile) {
    // Column 0 completes the key and column 1 is the value. ERgEinstellungenKopieren finds these
    // rows by the prefix, so both places have to change together.
    EinstellungSchreiben("ZUGFeRDVariable" + zelle(Tabelle, Zeile, 0), zelle(Tabelle, Zeile, 1));
}

void ZUGFeRDKundenFeldSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile) {
    const QString name = zelle(Tabelle, Zeile, 0);
    // One row makes two entries: column 1 goes to the standard mapping, column 2 to the
    // alternative one, under the same name.
    EinstellungSchreiben("ZUGFeRDKundenFeldStandard" + name, zelle(Tabelle, Zeile, 1));
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativ" + name, zelle(Tabelle, Zeile, 2));
}

void UStKategorienVorgabe(grid::DatenArray& Tabelle) {
    // Both dimensions run from 0 to 4: five tax keys as rows and five columns. The row number is
    // the tax key itself, on which UStKategorieSpeichern relies.
    Tabelle.ReDim(0, 4, 0, 4);
    for (int s = 0; s < 5; ++s) Tabelle.setColumnType(s, s == 1 ? grid::DatenArray::Zahl : grid::DatenArray::Text);
    for (int k = 0; k < 5; ++k) {
        const QString ziffer = QString::number(k);
        Tabelle.setValue(k, 0, UStSchlüsselText(k));
        Tabelle.setValue(k, 1, double(UStSätze[std::size_t(k)]));
        // The colon belongs to the key of both accounts but not to that of the category: row 1
        // reads "FiBuKontoErlös1:", "FiBuKontoUSt1:" and "ZUGFeRDUStKategorie1".
        Tabelle.setValue(k, 2, EinstellungLesen("FiBuKontoErlös" + ziffer + ":"));
        Tabelle.setValue(k, 3, EinstellungLesen("FiBuKontoUSt" + ziffer + ":"));
        Tabelle.setValue(k, 4, EinstellungLesen("ZUGFeRDUStKategorie" + ziffer));
    }
}

void UStKategorieSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile) {
    // The row is used as an array index below, so one outside the five tax keys is ignored and
    // nothing is stored.
    if (Zeile < 0 || Zeile > 4) return;
    const QString kategorie = zelle(Tabelle, Zeile, 4);
    // The array in memory changes together with the stored setting, so the running program does
    // not go on with the old category. Only column 4 is taken from the row.
    ZUGFeRDKategorien[std::size_t(Zeile)] = kategorie;
    EinstellungSchreiben("ZUGFeRDUStKategorie" + QString::number(Zeile), kategorie);
}

QString ZUGFeRDEinheitenText(const grid::DatenArray& Tabelle) {
    QStringList zeilen;
    // Each row becomes one line, the unit as typed and its code in upper case: "Stück" and "h87"
    // give "Stück;H87".
    for (qint64 z = Tabelle.LowerBound(1); z <= Tabelle.UpperBound(1); ++z)
        zeilen << zelle(Tabelle, z, 0) + ";" + zelle(Tabelle, z, 1).toUpper();
    return zeilen.join(QStringLiteral("\r\n"));
}

bool ZUGFeRDEinheitenSpeichern(const grid::DatenArray& Tabelle) {
    // The whole table is one setting, so a change to one row stores all of them anew, and the
    // caller learns from the return value whether that worked.
    return EinstellungSchreiben("ZUGFeRDUnitCodes", ZUGFeRDEinheitenText(Tabelle), true);
}

} // namespace zarfin
