/*
 * Moves the number, discount, decimal-place and line-text defaults between one IdentNrWerte record
 * and two places: the stored settings, reached through keys built from an index, and the shared
 * variables the running program works with. IdentNrLaden fills the record from both.
 * IdentNrSpeichern writes it back in separate steps, one for the formats and defaults and one for
 * the numbers, so storing a whole record takes a call for each step.
 */
#include "admin/IdentNrVorgaben.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/FührendeZahl.h"
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"

#include <QLocale>

namespace zarfin {

namespace {

// One letter for each kind of document, at the same position as its name in VorgangsartNamen:
// index 1 is N with "Angebot", index 2 is A with "Auftrag". The letter becomes part of the stored
// key, so index 0 gives "LetzteIdentNrR:"; reordering the letters would attach stored numbers to
// other kinds.
const QString kArten = QStringLiteral("RNALGB");

QString identNrSchlüssel(int i) { return QStringLiteral("LetzteIdentNr%1:").arg(kArten[i]); }
QString anzeigetextSchlüssel(int i) { return QStringLiteral("VorgangsartAnzeigetext%1:").arg(kArten[i]); }
// Here the index itself goes into the key, "LetzteDatenNr0:" being the first, so the order of
// these numbers is fixed by what is already stored.
QString stammNrSchlüssel(int i) { return QStringLiteral("LetzteDatenNr%1:").arg(i); }
// The discount keys count from 1 while the arrays of the record count from 0, hence the n - 1
// wherever they meet.
QString skontoTageSchlüssel(int n) { return QStringLiteral("VorgabeSkontoTage%1:").arg(n); }
QString skontoProzentSchlüssel(int n) { return QStringLiteral("VorgabeSkontoProzent%1:").arg(n); }

const QString kFälligTage = QStringLiteral("VorgabeFälligTage:");
const QString kMengen = QStringLiteral("MengenNachkommaStellen:");
const QString kPreise = QStringLiteral("ArtikelVKNachkomma");

// An empty input becomes 0, and a number out of range moves to the nearer limit, -1 to 0 for
// example. Clamping comes before the narrowing to 16 bits, so a large number cannot wrap around.
std::int16_t dezimalstellen(const std::optional<int>& wert) {
    return std::int16_t(std::clamp(wert.value_or(0), 0, DezimalstellenHöchstens));
}

} // namespace

QStringList VorgangsartNamen() {
    return {QStringLiteral("Rechnung"), QStringLiteral("Angebot"), QStringLiteral("Auftrag"),
            QStringLiteral("Lieferschein"), QStringLiteral("Gutschrift"), QStringLiteral("Bestellung")};
}

QStringList StammnummerNamen() {
    return {QStringLiteral("Kunden"), QStringLiteral("Lieferanten"), QStringLiteral("Artikel"),
            QStringLiteral("Textbausteine")};
}

// 0 means that the size is not known, either because the database is closed or because the engine
// could not supply it; the second case is logged.
int IdentNrFeldgröße() {
    if (!HauptDatenbank.isOpen()) return 0;
    try {
        return int(HauptDatenbank.TableDefs()[QStringLiteral("Vorgang")].Fields()[QStringLiteral("IdentNr")].Size());
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("IdentNrFeldgröße"), fehler);
        return 0;
    }
}

IdentNrWerte IdentNrLaden() {
    IdentNrWerte w;
    for (int i = 0; i < VorgangsartenAnzahl; ++i) {
        w.identNr[i] = EinstellungLesen(identNrSchlüssel(i));
        w.anzeigetext[i] = EinstellungLesen(anzeigetextSchlüssel(i));
    }
    for (int i = 0; i < StammnummernAnzahl; ++i) w.stammNr[i] = EinstellungLesen(stammNrSchlüssel(i));
    // Decimal places are taken from the shared variables, not read from the settings again; the
    // line texts and the last two values below are too.
    w.mengenDezimalstellen = MengenDezimalstellen;
    w.preisDezimalstellen = PreisDezimalstellen;
    w.fälligTage = FührendeZahl(EinstellungLesen(kFälligTage));
    for (int n = 1; n <= 2; ++n) {
        w.skontoTage[n - 1] = FührendeZahl(EinstellungLesen(skontoTageSchlüssel(n)));
        bool zahl = false;
        const double prozent = QLocale().toDouble(EinstellungLesen(skontoProzentSchlüssel(n)), &zahl);
        if (zahl) w.skontoProzent[n - 1] = prozent;
    }
    w.rabatt = VorgabeZeilentexte.Rabatt;
    w.aufschlag = VorgabeZeilentexte.Aufschlag;
    w.summe = VorgabeZeilentexte.Summe;
    w.zwischensumme = VorgabeZeilentexte.Zwischensumme;
    w.suchlistenZeilen = SuchlistenZeilen;
    w.navigatorVerzögerung = NavigatorVerzögerung;
    return w;
}

void IdentNrSpeichern(const IdentNrWerte& w, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Dezimalstellen) {
        // The variables are set first and the settings written from them, so both hold the clamped
        // number. The formats are set up after that, as the call takes no arguments and the new
        // places have to be in the variables by then.
        MengenDezimalstellen = dezimalstellen(w.mengenDezimalstellen);
        PreisDezimalstellen = dezimalstellen(w.preisDezimalstellen);
        EinstellungSchreiben(kMengen, QString::number(MengenDezimalstellen));
        EinstellungSchreiben(kPreise, QString::number(PreisDezimalstellen));
        ZahlenformateEinrichten();

        // Emptied due days keep the stored ones; the discount terms store an empty input as 0.
        if (w.fälligTage) EinstellungSchreiben(kFälligTage, QString::number(*w.fälligTage));
        for (int n = 1; n <= 2; ++n) {
            EinstellungSchreiben(skontoTageSchlüssel(n), QString::number(w.skontoTage[n - 1].value_or(0)));
            EinstellungSchreiben(skontoProzentSchlüssel(n), WertAlsText(QVariant(w.skontoProzent[n - 1].value_or(0))));
        }
        VorgabeZeilentexte.Rabatt = w.rabatt;
        VorgabeZeilentexte.Aufschlag = w.aufschlag;
        VorgabeZeilentexte.Summe = w.summe;
        VorgabeZeilentexte.Zwischensumme = w.zwischensumme;
        EinstellungSchreiben(QStringLiteral("VorgabeRabattzeile:"), w.rabatt);
        EinstellungSchreiben(QStringLiteral("VorgabeAufschlagzeile:"), w.aufschlag);
        EinstellungSchreiben(QStringLiteral("VorgabeSummenzeile:"), w.summe);
        EinstellungSchreiben(QStringLiteral("VorgabeZwischensummenzeile:"), w.zwischensumme);
        // An empty row count keeps the current one, whereas an empty delay becomes 0. For these
        // two only the shared variables change here, and both values must fit into 16 bits.
        if (w.suchlistenZeilen) SuchlistenZeilen = std::int16_t(*w.suchlistenZeilen);
        NavigatorVerzögerung = std::int16_t(w.navigatorVerzögerung.value_or(0));
    } else if (schritt == Speicherschritt::Nummern) {
        for (int i = 0; i < VorgangsartenAnzahl; ++i) {
            // A number without a value leaves the stored one alone, but the display text is
            // written regardless, so clearing it clears the setting. A record from IdentNrLaden
            // has every number set; reset an entry to keep it from being written back.
            if (w.identNr[i]) EinstellungSchreiben(identNrSchlüssel(i), *w.identNr[i]);
            EinstellungSchreiben(anzeigetextSchlüssel(i), w.anzeigetext[i]);
        }
        for (int i = 0; i < StammnummernAnzahl; ++i)
            if (w.stammNr[i]) EinstellungSchreiben(stammNrSchlüssel(i), *w.stammNr[i]);
    }
}

} // namespace zarfin
