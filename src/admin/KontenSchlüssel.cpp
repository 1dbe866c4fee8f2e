/*
 * Moves the posting switches, accounts, VAT keys and commission keys between value structs on one
 * side and shared variables and the settings table on the other. Loading takes switches and rates
 * from the shared variables, but accounts, posting texts and VAT categories from the settings. The
 * save functions act only on the steps they know and leave everything alone for the others. On
 * saving, each VAT row passes through UStAbgleichen first, so the rate and category that are
 * stored fit together.
 */
#include "admin/KontenSchlüssel.h"

#include "admin/OptAllgSeiten.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"

#include <QLocale>

namespace zarfin {

namespace {

// The two account keys end in a colon and the category key does not. Loading and saving share
// these helpers, so a changed spelling would lose sight of the values already stored.
QString erlösSchlüssel(int i) { return QStringLiteral("FiBuKontoErlös%1:").arg(i); }
QString ustKontoSchlüssel(int i) { return QStringLiteral("FiBuKontoUSt%1:").arg(i); }
QString kategorieSchlüssel(int i) { return QStringLiteral("ZUGFeRDUStKategorie%1").arg(i); }

// The categories that force a rate of 0. The comparison minds upper and lower case, so "ae" counts
// as an unknown category.
bool nullsatzKategorie(const QString& kategorie) {
    return kategorie == u"AE" || kategorie == u"K" || kategorie == u"Z" || kategorie == u"G" || kategorie == u"E";
}

} // namespace

QString UStSchlüsselText(int schlüssel) {
    if (schlüssel == 0) return QStringLiteral("0 - Vorgabe Auslandskunden");
    if (schlüssel == 1) return QStringLiteral("1 - Vorgabe Normalkunden");
    return QStringLiteral("%1 - Weiterer Steuersatz").arg(schlüssel);
}

UStAbgleich UStAbgleichen(float satz, const QString& kategorie) {
    // A negative rate counts as 0 before the category is looked at: -5 with "S" ends as 0 with
    // "E".
    UStAbgleich a{satz < 0 ? 0.0f : satz, kategorie};
    // Here the category wins over the rate: 19 with "AE" becomes 0 with "AE", while 19 with an
    // empty category keeps its rate and gets "S".
    if (nullsatzKategorie(a.kategorie)) {
        a.satz = 0;
    } else if (a.kategorie != u"S") {
        // An empty or unknown category: the one a rate of this size needs.
        a.kategorie = a.satz > 0 ? QStringLiteral("S") : QStringLiteral("E");
    } else if (a.satz == 0) {
        a.kategorie = QStringLiteral("E");
    }
    return a;
}

QStringList ProvisionsBerechnungsarten() {
    return {QStringLiteral("Provision vom EK berechnen"), QStringLiteral("Provision vom Umsatz berechnen")};
}

KontenWerte KontenLaden() {
    KontenWerte w;
    w.buchungErzeugen = BuchungErzeugenAktiv;
    w.buchungMitArtikel = BuchungMitArtikelAktiv;
    w.kontoRechnungen = EinstellungLesen(QStringLiteral("FiBuKontoFordRG:"));
    w.textRechnungen = EinstellungLesen(QStringLiteral("FiBuBuchungstextRG:"));
    w.kontoGutschriften = EinstellungLesen(QStringLiteral("FiBuKontoFordGS:"));
    w.textGutschriften = EinstellungLesen(QStringLiteral("FiBuBuchungstextGS:"));
    for (int i = 0; i < UStSchlüsselAnzahl; ++i) {
        UStSchlüsselZeile& z = w.ust[i];
        // Rate and category come from different places and are shown as they are; they are made to
        // agree only on saving.
        z.satz = UStSätze[i];
        z.erlöskonto = EinstellungLesen(erlösSchlüssel(i));
        z.ustKonto = EinstellungLesen(ustKontoSchlüssel(i));
        z.kategorie = EinstellungLesen(kategorieSchlüssel(i));
    }
    return w;
}

void KontenSpeichern(const KontenWerte& w, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Verbuchung) {
        BuchungErzeugenAktiv = w.buchungErzeugen;
        BuchungMitArtikelAktiv = w.buchungMitArtikel;
        EinstellungSchreiben(QStringLiteral("Buchungerzeugen:"), SchalterText(w.buchungErzeugen));
        EinstellungSchreiben(QStringLiteral("BuchungmitArtikel:"), SchalterText(w.buchungMitArtikel));
        return;
    }
    if (schritt != Speicherschritt::Konten) return;
    EinstellungSchreiben(QStringLiteral("FiBuKontoFordRG:"), w.kontoRechnungen);
    EinstellungSchreiben(QStringLiteral("FiBuKontoFordGS:"), w.kontoGutschriften);
    EinstellungSchreiben(QStringLiteral("FiBuBuchungstextRG:"), w.textRechnungen);
    EinstellungSchreiben(QStringLiteral("FiBuBuchungstextGS:"), w.textGutschriften);
    for (int i = 0; i < UStSchlüsselAnzahl; ++i) {
        const UStSchlüsselZeile& z = w.ust[i];
        EinstellungSchreiben(erlösSchlüssel(i), z.erlöskonto);
        // Written as entered for now. The check after the matching below empties it again when the
        // rate ends as 0, so that check has to stay behind this line.
        EinstellungSchreiben(ustKontoSchlüssel(i), z.ustKonto);
        // An emptied rate counts as 0, so a row with "S" and no rate is stored as 0 with "E".
        const UStAbgleich a = UStAbgleichen(float(z.satz.value_or(0)), z.kategorie);
        UStSätze[i] = a.satz;
        ZUGFeRDKategorien[i] = a.kategorie;
        // A zero rate never keeps a VAT account, even one entered in the same edit.
        if (a.satz == 0) EinstellungSchreiben(ustKontoSchlüssel(i), QString());
        EinstellungSchreiben(QStringLiteral("USt%1:").arg(i), WertAlsText(QVariant(a.satz)));
        EinstellungSchreiben(kategorieSchlüssel(i), a.kategorie);
    }
}

ProvisionsWerte ProvisionLaden() {
    ProvisionsWerte w;
    for (int n = 0; n < ProvisionsSchlüsselAnzahl; ++n) {
        w.bemerkung[n] = ProvisionsBemerkungen[n];
        w.prozent[n] = ProvisionsSätze[n];
    }
    // Only 1 stands for the revenue; any other number loads as 0, and saving narrows the choice in
    // the same way.
    w.berechnungsart = ProvisionUmsatzModus == 1 ? 1 : 0;
    w.separaterDialog = SeparateProvisionsDialogeAnzeigen;
    return w;
}

void ProvisionSpeichern(const ProvisionsWerte& w, Speicherschritt schritt) {
    if (schritt != Speicherschritt::Provision) return;
    for (int n = 0; n < ProvisionsSchlüsselAnzahl; ++n) {
        ProvisionsBemerkungen[n] = w.bemerkung[n];
        EinstellungSchreiben(QStringLiteral("VertreterProvisionBemerkung%1:").arg(n), w.bemerkung[n]);
        const std::optional<double>& prozent = w.prozent[n];
        // The rate is narrowed to float before it becomes text, so the stored text is made from
        // the same value that the shared rate receives.
        EinstellungSchreiben(QStringLiteral("VertreterProvision%1:").arg(n),
                             prozent ? WertAlsText(QVariant(float(*prozent))) : QString());
        // An emptied cell keeps the rate in use; the next opening reads the empty text as 0.
        if (prozent) ProvisionsSätze[n] = float(*prozent);
    }
    ProvisionUmsatzModus = std::int16_t(w.berechnungsart == 1 ? 1 : 0);
    EinstellungSchreiben(QStringLiteral("ProvisionUmsatz:"), QString::number(ProvisionUmsatzModus));
    SeparateProvisionsDialogeAnzeigen = w.separaterDialog;
}

} // namespace zarfin
