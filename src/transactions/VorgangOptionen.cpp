/*
 * Moves the window's view options between a VorgangOptionen struct and one INI section, and builds
 * the display texts of the kinds from the settings. Reading goes through two helpers that assign
 * only when the text can be parsed, so the caller's struct supplies the value otherwise. Writing
 * stores booleans as 1 or 0, which the reader takes back through its number branch.
 */
#include "transactions/VorgangOptionen.h"

#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/VorgangWerkzeuge.h"

#include <QStringList>

namespace zarfin {

const QString VorgangOptionenAbschnitt = QStringLiteral("Vorgangsmaske");

namespace {
// Booleans as the platform wrote them ("Wahr", "True", "-1") or as numbers.
void boolLesen(const QString& schlüssel, bool& ziel) {
    // The "0" stands in for a missing key and ends as false; an empty text fails every test below
    // and leaves the target alone.
    const QString text = IniLesen(VorgangOptionenAbschnitt, schlüssel, "0").trimmed();
    if (text.compare("True", Qt::CaseInsensitive) == 0 || text.compare("Wahr", Qt::CaseInsensitive) == 0) {
        ziel = true;
        return;
    }
    if (text.compare("False", Qt::CaseInsensitive) == 0 || text.compare("Falsch", Qt::CaseInsensitive) == 0) {
        ziel = false;
        return;
    }
    bool ok = false;
    const double zahl = text.toDouble(&ok);
    // Any number other than 0 counts as true, which is how "-1" is accepted.
    if (ok) ziel = zahl != 0;
}

void zahlLesen(const QString& schlüssel, const char* vorgabe, int min, int max, int& ziel) {
    bool ok = false;
    const int zahl = IniLesen(VorgangOptionenAbschnitt, schlüssel, vorgabe).trimmed().toInt(&ok);
    // A number out of range becomes 0 and not the key's default: SpaltenAufbau 9 gives 0, while a
    // missing key gives 1.
    if (ok) ziel = WertImBereich(zahl, min, max, 0);
}

void schreiben(const QString& schlüssel, const QVariant& wert) { IniSchreiben(VorgangOptionenAbschnitt, schlüssel, wert); }
} // namespace

void VorgangOptionenLesen(VorgangOptionen& o) {
    zahlLesen("Speicherfeld", "0", 0, 2, o.SpeicherfeldModus);
    boolLesen("NeueingabenAutomatischDrucken", o.NeueingabenAutomatischDrucken);
    zahlLesen("SpaltenAufbau", "1", -1, 7, o.ZeilenSpaltenAufbau);
    boolLesen("ZeilenSummierung", o.ZeilenSummierung);
    boolLesen("HintergrundHervorheben", o.HintergrundHervorheben);
    boolLesen("VarioTabelleEingabemodusGrößer", o.VarioEingabemodusGrößer);
    o.VarioTabelleFelder = IniLesen(VorgangOptionenAbschnitt, "VarioTabelleFelder", "");
    // Entries 0 and 2 are not read and keep what the struct holds, although writing stores all
    // nine.
    for (int ziffer : {1, 3, 4, 5, 6, 7, 8})
        boolLesen("Ausblenden" + QString::number(ziffer), o.KopfGruppeAusgeblendet[std::size_t(ziffer)]);
}

void VorgangOptionenSchreiben(const VorgangOptionen& o) {
    auto b = [](bool wert) { return wert ? QStringLiteral("1") : QStringLiteral("0"); };
    schreiben("Speicherfeld", QString::number(o.SpeicherfeldModus));
    schreiben("NeueingabenAutomatischDrucken", b(o.NeueingabenAutomatischDrucken));
    schreiben("SpaltenAufbau", QString::number(o.ZeilenSpaltenAufbau));
    schreiben("ZeilenSummierung", b(o.ZeilenSummierung));
    schreiben("HintergrundHervorheben", b(o.HintergrundHervorheben));
    schreiben("VarioTabelleEingabemodusGrößer", b(o.VarioEingabemodusGrößer));
    for (std::size_t ziffer = 0; ziffer < o.KopfGruppeAusgeblendet.size(); ++ziffer)
        schreiben("Ausblenden" + QString::number(ziffer), b(o.KopfGruppeAusgeblendet[ziffer]));
}

QStringList VorgangsartAnzeigetexte() {
    QStringList texte;
    for (QChar art : kVorgangsarten) {
        const QString name = VorgangsartName(art);
        const QString text = EinstellungLesen("VorgangsartAnzeigetext" + QString(art) + ":", name);
        // The default passed above does not replace a text that is stored but empty, so the fixed
        // name is put in here.
        texte << (text.isEmpty() ? name : text);
    }
    return texte;
}

QString RechnungUndGutschriftAnzeigetext() {
    // These keys end in the kind's position in "RNALGB", 1 for R and 5 for G, not in its letter as
    // above.
    return EinstellungLesen("VorgangsartAnzeigetext1:", "Rechnung") + " + " + EinstellungLesen("VorgangsartAnzeigetext5:", "Gutschrift");
}

} // namespace zarfin
