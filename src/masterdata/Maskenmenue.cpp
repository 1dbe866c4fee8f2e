/*
 * Builds the entry lists of the two right-click menus and turns a chosen position of the edit menu
 * back into a command. A choice comes back as a position alone, so the order of the entries is a
 * contract: Blättermenü must agree with Blätterbefehl, and Bearbeitungsmenü with
 * BearbeitungsbefehlAn. A separator is an empty string and takes up a position too.
 */
#include "masterdata/Maskenmenue.h"

#include "masks/Maskengestaltung.h"

namespace zarfin {

namespace {

QString speichernText(bool neu) {
    return (neu ? QStringLiteral("Neuen ") : QString()) + QStringLiteral("Datensatz speichern");
}

} // namespace

QStringList Blättermenü(const Blättermenüzustand& z) {
    // Without records, copying, deleting and the clipboard are disabled rather than left out, so
    // the positions behind them do not move.
    const bool leer = z.Datensätze < 1;
    QStringList e{
        Menüeintrag("Historie", "Historie", z.StammArt == 4),
        Menüeintrag("Drucken", "Drucken"),
        QString(),
        Menüeintrag("Suchmenü aufrufen", "Suchen"),
        Menüeintrag("Suche ausschalten"),
        Menüeintrag("Suchliste ausblenden", {}, false, z.SuchlisteAnzeige == 2),
        Menüeintrag("Suchfunktionen (Volltext-/Nummer) ausblenden", {}, false, !z.SuchfunktionenAnzeigen),
        Menüeintrag("Symbolleiste ausblenden", {}, false, !z.SymbolleisteSichtbar),
        QString(),
        Menüeintrag("Aktuellen Datensatz ändern", "Ändern"),
        Menüeintrag("Neuen Datensatz erstellen", "Neu"),
        Menüeintrag("Neuen Datensatz kopieren", "Neukopie", leer),
        Menüeintrag("Aktuellen Datensatz löschen", "Löschen", leer || z.LöschSperre),
        Menüeintrag("Daten in Zwischenablage kopieren", "Zwischenablage", leer),
        QString(),
        Menüeintrag("Maskengenerator einschalten", "Gestalten", z.Maskenformat != 0 || z.GeneratorSperre),
        Menüeintrag("Benutzermaske: " + (z.Benutzermaskendatei.isEmpty() ? QStringLiteral("<nicht eingestellt>")
                                                                     : z.Benutzermaskendatei),
                {}, z.GeneratorSperre, z.Maskenformat == 0),
    };
    // Both branches begin at position 18, so the position less 17 is the number of the built-in
    // mask: 19 is mask 2, "Standardmaske Kompakt".
    if (z.StammArt == 4) {
        e << Menüeintrag("Standardmaske", {}, false, z.Maskenformat == 1);
    } else {
        const char* varianten[] = {"Standardmaske Maximal", "Standardmaske Kompakt", "Standardmaske Minimal"};
        for (int v = 1; v <= 3; ++v) e << Menüeintrag(varianten[v - 1], {}, z.GeneratorSperre, z.Maskenformat == v);
    }
    return e;
}

QStringList Bearbeitungsmenü(int StammArt, bool NeuerDatensatz) {
    QStringList e{Menüeintrag("Eingabe abbrechen ohne speichern", "Schließen")};
    // The two copies push saving from position 2 to position 4; BearbeitungsbefehlAn makes the
    // same distinction.
    if (StammArt == 2)
        e << Menüeintrag("Adressdaten kopieren AdresseX -> LieferadresseX", "Kopieren")
          << Menüeintrag("Adressdaten kopieren LieferadresseX -> AdresseX", "Kopieren");
    e << Menüeintrag(speichernText(NeuerDatensatz), "Neu") << QString() << Menüeintrag("Zurück zur Eingabe");
    return e;
}

// The separator and "Zurück zur Eingabe" (5 and 6 for persons' accounts, else 3 and 4) give
// Keiner, as does a position outside the menu such as 0.
Bearbeitungsbefehl BearbeitungsbefehlAn(int StammArt, int position) {
    if (position == 1) return Bearbeitungsbefehl::Abbrechen;
    if (StammArt != 2) return position == 2 ? Bearbeitungsbefehl::Speichern : Bearbeitungsbefehl::Keiner;
    switch (position) {
    case 2: return Bearbeitungsbefehl::AdresseNachLieferadresse;
    case 3: return Bearbeitungsbefehl::LieferadresseNachAdresse;
    case 4: return Bearbeitungsbefehl::Speichern;
    default: return Bearbeitungsbefehl::Keiner;
    }
}

} // namespace zarfin
