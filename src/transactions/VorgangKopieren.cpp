#include "transactions/VorgangKopieren.h"

#include "core/SystemAbfragen.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeilenmitnahme.h"

namespace zarfin {

namespace {

// Fields a new transaction does not take from its source: its own key, number
// and kind, today's date, the down payment (only a conversion carries it on),
// and the state flags of a document nobody has posted, converted or exported
// yet (a carried-over export flag would keep a new invoice's direct debit from
// ever being collected).
bool eigenesFeld(const QString& feld) {
    static const QStringList felder{"Nummer",      "IdentNr",         "Vorgangsart", "VorgangsDatum",
                                    "Anzahlung",   "AnzahlungAus",    "Verbucht",    "LSEinfügung",
                                    "ABUmwandelnInRG", "TolvuExport"};
    return felder.contains(feld, Qt::CaseInsensitive);
}

// What the customer paid on the order is paid on the document it becomes: the
// invoice asks only for the rest. A second document of the same source takes
// what the first left of it. A copy is a new deal, and a credit note credits
// the whole invoice, so neither takes it.
void anzahlungÜbernehmen(Beleg& neu, const Beleg& quelle, bool übernehmen) {
    if (übernehmen) {
        const QVariant anzahlung = quelle.kopf.value(QStringLiteral("Anzahlung"));
        const jet::Currency rest = AnzahlungsRest(quelle.Nummer(), anzahlung);
        neu.kopf.insert(QStringLiteral("Anzahlung"), rest == jet::Currency::fromVariant(anzahlung) ? anzahlung : rest.toDouble());
        if (rest != jet::Currency()) neu.kopf.insert(QStringLiteral("AnzahlungAus"), quelle.Nummer());
    }
    const QVariant anzahlung = neu.kopf.value(QStringLiteral("Anzahlung"));
    const jet::Currency brutto = jet::Currency::fromVariant(neu.kopf.value(QStringLiteral("GesamtBrutto")));
    neu.kopf.insert(QStringLiteral("Rest"), (brutto - jet::Currency::fromVariant(anzahlung)).toDouble());
}

// A negated document turns the shipping its header states round with its lines.
void versandNegieren(QVariantMap& kopf) {
    for (const char* feld : {"VersandNetto", "VersandUSt", "VersandBrutto"}) {
        const QVariant wert = kopf.value(QLatin1String(feld));
        if (!wert.isNull()) kopf.insert(QLatin1String(feld), (-jet::Currency::fromVariant(wert)).toDouble());
    }
}

// The quantities of a line that is neither without kind nor a percentage line.
void mengenNegieren(Vorgangszeile& zeile) {
    if (zeile.Zeilenart.isEmpty() || zeile.Zeilenart == Zeilenarten::Aufschlag || zeile.Zeilenart == Zeilenarten::Abschlag)
        return;
    for (std::optional<double>* menge : {&zeile.Bestellmenge, &zeile.Liefermenge})
        if (*menge) **menge = -**menge;
}

// Whether the line bills what its unit price and quantity give. A line stored
// before a back order's source kept its delivered quantity may not: its
// Liefermenge was raised to its Bestellmenge while it billed the pieces it
// delivered.
bool betragAusMengeUndPreis(const Vorgangszeile& zeile, const std::vector<Vorgangszeile>& vorige,
                            const Berechnungseinstellungen& einstellungen) {
    const QString art = ZeilenartGroß(zeile);
    if (art != Zeilenarten::Artikel && art != Zeilenarten::Text) return true;
    Vorgangszeile probe = zeile;
    ZeileBerechnen(probe, Zeilenspalte::EinzelPreis, vorige, einstellungen);
    return einstellungen.BruttoModus ? probe.GesamtPreisBrutto == zeile.GesamtPreisBrutto
                                     : probe.GesamtPreisNetto == zeile.GesamtPreisNetto;
}

// The lines with negated quantities priced again from their unit prices, but a
// line that billed other than quantity times price gets its amounts negated:
// the new document reverses what the source billed.
void negiertBepreisen(std::vector<Vorgangszeile>& zeilen, const std::vector<Vorgangszeile>& quelle,
                      const Berechnungseinstellungen& einstellungen) {
    std::vector<bool> eigenerBetrag;
    for (std::size_t i = 0; i < quelle.size(); ++i)
        eigenerBetrag.push_back(!betragAusMengeUndPreis(
            quelle[i], std::vector<Vorgangszeile>(quelle.begin(), quelle.begin() + std::ptrdiff_t(i)), einstellungen));
    ZeilenNeuBepreisen(zeilen, einstellungen);
    const auto negiert = [](const std::optional<jet::Currency>& betrag) {
        return betrag ? std::optional<jet::Currency>(-*betrag) : std::nullopt;
    };
    for (std::size_t i = 0; i < zeilen.size() && i < quelle.size(); ++i) {
        if (!eigenerBetrag[i]) continue;
        zeilen[i].GesamtPreisNetto = negiert(quelle[i].GesamtPreisNetto);
        zeilen[i].GesamtPreisBrutto = negiert(quelle[i].GesamtPreisBrutto);
    }
}

struct Anlage {
    qint32 quelle = 0;
    QString zielart; // kind letter of the new transaction; a copy keeps the source's
    bool kopie = true;
    bool negieren = false;
    Berechnungseinstellungen einstellungen;
};

Vorgangsanlage anlegen(const Anlage& a) {
    const QString verlauf = a.kopie ? QStringLiteral("der Kopieraktion") : QStringLiteral("der Umwandlung");
    const QString erzeugen = "Fehler beim Erzeugen des neuen Vorgangs im Verlauf " + verlauf + "!";
    const QString kennzeichnung = QStringLiteral("Fehler bei der Kennzeichnung des umzuwandelnden Vorgangs!");
    std::optional<Beleg> quelle;
    try {
        quelle = BelegLaden(a.quelle);
        if (!quelle) throw jet::JetError(3021, VorgangFehltText());
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("VorgangKopieren"), fehler);
        return {0, Vorgangsfehler(a.kopie ? erzeugen : kennzeichnung, fehler)};
    }
    const QString zielart = a.kopie ? quelle->Vorgangsart().toUpper() : a.zielart;
    Beleg neu = BelegUmwandlung(*quelle, zielart, a.kopie, a.negieren, a.einstellungen,
                                {AktuelleHauptwährung, ComputerName(), WindowsBenutzername(), QDateTime::currentDateTime()});
    // Whoever saved the source stays its author: a copy is no edit of a header.
    Speicherangaben angaben = AktuelleSpeicherangaben();
    angaben.eingabenGeändert = false;
    angaben.identNrNachVariofeld4 = false;
    const Belegspeicherung e = BelegSpeichern(neu, angaben);
    if (e.gespeichert()) return {neu.Nummer(), {}};
    if (e.ergebnis == Speicherergebnis::KeineNummer)
        return {0, Vorgangsfehler(erzeugen, jet::JetError(3260, KeineIdentNrMeldung()))};
    // Old data: the source's line is what the user mends, named by its number.
    if (e.ergebnis == Speicherergebnis::OhneSteuersatz)
        return {0, SpeicherfehlerMeldung("Der Vorgang " + quelle->IdentNr() + " wird nicht " +
                                             (a.kopie ? QStringLiteral("kopiert.") : QStringLiteral("umgewandelt.")),
                                         e)};
    const QString stufe =
        e.stufe == Speicherstufe::Kopf     ? "Fehler beim Speichern des neuen Vorgangs im Verlauf " + verlauf + "!"
        : e.stufe == Speicherstufe::Zeilen ? "Fehler beim Einfügen der Einzelzeilen in den " +
                                                 (a.kopie ? QStringLiteral("kopierten") : QStringLiteral("umgewandelten")) +
                                                 " Vorgang!"
                                           : kennzeichnung;
    return {0, Vorgangsfehler(stufe, jet::JetError(e.fehlerNr, e.fehlertext))};
}

} // namespace

Beleg BelegUmwandlung(const Beleg& quelle, const QString& zielart, bool kopie, bool MengenNegieren,
                      const Berechnungseinstellungen& einstellungen, const VorgangUrheber& urheber) {
    const QString quellart = quelle.Vorgangsart().toUpper();
    const bool lieferscheinInRechnung = !kopie && zielart == u"R" && quellart == u"L";
    const bool auftragInRechnung = !kopie && zielart == u"R" && quellart == u"A";
    const bool rechnungInLieferschein = !kopie && zielart == u"L" && quellart == u"R";
    Beleg neu = BelegNeu(zielart, urheber);
    for (auto it = quelle.kopf.cbegin(); it != quelle.kopf.cend(); ++it)
        if (!eigenesFeld(it.key())) neu.kopf.insert(it.key(), it.value());
    // The marker the table gives new rows, counted as a number unless it says otherwise.
    if (neu.IdentNr() != IdentNrAutomatischA) neu.kopf.insert(QStringLiteral("IdentNr"), IdentNrAutomatisch);
    neu.kopf.insert(QStringLiteral("Verbucht"), false);
    neu.kopf.insert(QStringLiteral("LSEinfügung"), rechnungInLieferschein);
    neu.kopf.insert(QStringLiteral("ABUmwandelnInRG"), auftragInRechnung);
    neu.kopf.insert(QStringLiteral("TolvuExport"), false);
    neu.kunde = quelle.kunde;
    neu.zeilen = quelle.zeilen;
    const Vorgangswährung währung = KopfWährung(quelle.kopf);
    const Mitnahme mitnahme{kopie ? Mitnahmeweg::Kopie : Mitnahmeweg::Umwandlung, quellart, zielart, währung, währung};
    for (Vorgangszeile& zeile : neu.zeilen) {
        zeile = ZeileMitnehmen(zeile, mitnahme);
        zeile.VorgangNr = 0;
        if (MengenNegieren) mengenNegieren(zeile);
    }
    if (lieferscheinInRechnung) neu.marken.push_back({quelle.Nummer(), QStringLiteral("LSEinfügung"), false});
    if (auftragInRechnung) neu.marken.push_back({quelle.Nummer(), QStringLiteral("ABUmwandelnInRG"), false});
    anzahlungÜbernehmen(neu, quelle, !kopie && !MengenNegieren);
    if (MengenNegieren) {
        versandNegieren(neu.kopf);
        negiertBepreisen(neu.zeilen, quelle.zeilen, einstellungen);
        BelegBerechnen(neu, einstellungen);
    }
    return neu;
}

Vorgangsanlage VorgangKopieren(qint32 quelle) { return anlegen({quelle, {}, true, false, {}}); }

Vorgangsanlage VorgangUmwandeln(qint32 quelle, bool& MengenNegieren, int Zielart,
                                const Berechnungseinstellungen& einstellungen) {
    if (!MengenNegieren) MengenNegieren = Zielart == 5;
    return anlegen({quelle, kVorgangsarten.mid(Zielart - 1, 1), false, MengenNegieren, einstellungen});
}

} // namespace zarfin
