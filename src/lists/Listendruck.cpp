/*
 * Turns the state of a list window into the texts and settings of its printout.
 * ListendruckVariablen condenses the chosen filters and the sort order into three report texts,
 * and MahnVariablenAnfügen adds fee and interest numbers to such a list of variables.
 * ListendruckVorbereiten fills the caller's print parameters by list kind. The functions share no
 * state: what they need comes in through their arguments or is read from the company settings at
 * the moment of the call.
 */
#include "lists/Listendruck.h"

#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "lists/Sonderlisten.h"
#include "platform/report/Expression.h"
#include "reports/DruckAusgabeParameter.h"

#include <QLocale>

namespace zarfin {

namespace {

// A company setting's number as the options dialog stores it ("5,50"), also
// with a decimal point; 0 when it is none.
double einstellungZahl(const QString& schlüssel) {
    const QString text = EinstellungLesen(schlüssel, QStringLiteral("0")).trimmed();
    bool zahl = false;
    // The default locale goes first. Under a German one "5,50" gives 5.5, while "5.50" is refused
    // because the dot is its group separator and needs three digits after it; the C locale then
    // reads that text as 5.5.
    double wert = QLocale().toDouble(text, &zahl);
    if (!zahl) wert = QLocale::c().toDouble(text, &zahl);
    return zahl ? wert : 0.0;
}

// The label of an input: its tag from the third character on, "&" removed.
QString beschriftung(const QString& tag) { return QString(tag).remove('&').mid(2); }

} // namespace

AusgabeVariablen ListendruckVariablen(const Listendruckstand& s) {
    const long text = report::typ::Text;
    QString allgemein = s.allgemein;
    if (s.währung) allgemein += "  Währung: " + *s.währung;

    QString speziell = s.speziell;
    // The label comes from the tag without its first two characters: "\2Von-Datum" gives
    // "Von-Datum". A range input holding only blanks adds nothing. The dates below keep just three
    // letters of their label, so that tag prints as "Von: ".
    if (!s.nrText.trimmed().isEmpty()) speziell += " " + beschriftung(s.nrTag) + ": " + s.nrText;
    for (const std::optional<Listendruckstand::Datum>& d : s.daten)
        if (d) speziell += " " + beschriftung(d->tag).left(3) + ": " + d->text;
    // The supplier-discount sub-list replaces the text built so far, so the special choice and the
    // dates drop out and only the general choice and the customer number remain.
    if (s.art == 300 && s.unterliste == kLieferantenRabattListe)
        speziell = s.allgemein + " " +
                   (s.nrText.trimmed().isEmpty() ? QStringLiteral("nicht definiert") : "für Kunden-Nr: " + s.nrText);

    // The extended order counts only when it is both switched on and not empty; otherwise the
    // heading sort is named, for instance "Nach: Suchname ASC", which the replacements below turn
    // into "Nach: Suchname Aufsteigend".
    QString reihenfolge = s.zusatzAktiv && !s.zusatz.isEmpty() ? "Erweiterte Sortierung: " + s.zusatz
                                                               : "Nach: " + s.sortFeld + " " + s.sortRichtung;
    reihenfolge.replace(QStringLiteral("ASC"), QStringLiteral("Aufsteigend"), Qt::CaseInsensitive);
    reihenfolge.replace(QStringLiteral("DESC"), QStringLiteral("Absteigend"), Qt::CaseInsensitive);
    // Comes last because it discards the order text altogether when only marked rows are printed.
    if (s.selektiv) reihenfolge = QStringLiteral("Selektivdruck nach Einzelauswahl");

    return {AusgabeVariable{},
            {QStringLiteral("Allgemeines.SelektionAllgemein"), allgemein, text},
            {QStringLiteral("Allgemeines.SelektionSpeziell"), speziell, text},
            {QStringLiteral("Allgemeines.SortierungReihenfolge"), reihenfolge, text}};
}

void MahnVariablenAnfügen(AusgabeVariablen& variablen) {
    const long zahl = report::typ::Zahl;
    // Lives outside the loop so a level can inherit. Settings of 5, nothing, 10, nothing give 5,
    // 5, 10, 10; a first level without a fee gives 0. Negative and unreadable fees count as
    // missing.
    double gebühr = 0;
    for (int stufe = 1; stufe <= 4; ++stufe) {
        const QString n = QString::number(stufe);
        if (const double eigene = einstellungZahl("MahnwesenMahngebührStufe" + n + ":"); eigene > 0) gebühr = eigene;
        variablen.append({"Mahnwesen.MahngebührMahnstufe" + n, gebühr, zahl});
    }
    variablen.append({QStringLiteral("Mahnwesen.Verzugszinsen"), einstellungZahl(QStringLiteral("MahnwesenVerzugszinsen:")),
                      zahl});
}

QString ListendruckSortierungen(const QString& fest, const QString& zusatz) {
    QStringList teile;
    if (!fest.isEmpty()) teile << fest;
    // The comparison covers the whole text, so two orders that differ in a single character are
    // both offered. With both empty the result is an empty string.
    if (!zusatz.isEmpty() && zusatz != fest) teile << zusatz;
    return teile.join(';');
}

// Sets the common values first and lets the kind override them, so the order of the two parts
// matters. Fields not assigned here keep what the caller put in `p`; KundenFelder, for example, is
// switched on for kind 201 but not off again.
QString ListendruckVorbereiten(TDruckAusgabeParameter& p, int art, const Listendruckvorgabe& v) {
    p.AlleProjektArten = true;
    p.ProjektArtNeu = 2;
    p.FeldnamenMitTabelle = false;
    switch (art) {
    case 6:
        p.AlleProjektArten = false;
        p.FeldnamenMitTabelle = true;
        p.VorgangKundenFelder = !v.provisionKontrolle;
        break;
    case 201:
        if (v.journalMitKunden) p.KundenFelder = true;
        break;
    case 300:
    case 500:
    case 700: p.FeldnamenMitTabelle = true; break;
    case 600:
        p.ProjektArtNeu = 3;
        p.AlleProjektArten = false;
        // Without an addressee both mail fields stay as passed in.
        if (v.adresse) {
            p.MailAdresseVorgabe = *v.adresse;
            p.MailFürKunde = true;
        }
        p.SerienMail = v.serienEmail;
        return v.serienEmail ? QStringLiteral("KundenEMail") : QStringLiteral("KundenBrief");
    case 601:
        p.AlleProjektArten = false;
        p.FeldnamenMitTabelle = true;
        break;
    default: break;
    }
    return {};
}

bool RechnungsbuchDruckMitKunden() {
    // A stored text that cannot be read as a boolean counts as off.
    return EinstellungAlsBoolean(EinstellungLesen(QStringLiteral("RechnungsbuchDruckMitKunden"), QStringLiteral("0")))
        .value_or(false);
}

// Yes means cancel here, so the caller has to stop on Yes and print on No.
QString LieferantenRabattDruckFrage(const QString& eintrag) {
    return "Die Sonderliste '" + eintrag +
           "' basiert \rauf der Eingabe einer einzelnen OPKontoNr (KundenNr).\rFür den einzelnen Kunden werden damit die "
           "definierten\rRabatte in die Gesamtliste eingetragen.\r\rOhne diese Einschränkung ist die Liste normalerweise "
           "unbrauchbar.\r\rMöchten Sie abbrechen (Ja) oder fortfahren (Nein)?";
}

} // namespace zarfin
