/*
 * Turns the name of a clicked menu or toolbar entry into a row saying which check comes first,
 * which registered command follows and with which argument. A caller gets the row from
 * BefehlSuchen, hands it with its two check functions to BefehlPrüfen, and goes on to the command
 * only when that returns true. The rows are constant data shared by all callers. No command is run
 * here, and whatever a check shows or closes happens inside the functions passed in.
 * NichtVerfügbarText stands apart and only builds a message from a menu text.
 */
#include "shell/Befehlstabelle.h"

namespace zarfin {

// The table is built on the first call and kept until the program ends; later calls return the
// same object. Being local to the function, it does not depend on the order in which other source
// files set up their globals. The vector is const, so no row moves and pointers into it stay
// valid.
const std::vector<Befehl>& Befehlstabelle() {
    using P = Prüfung;
    // Values follow the member order of Befehl. Rows with Keine or Innen carry -1 as their right;
    // the other checks pass the number on, so a new row of those kinds needs a real one. Several
    // rows may share a command and differ only in the argument: miÖffnen, miNeu and
    // miSpeichernunter all lead to DatenbankDialog, with 0, 1 and 2. Only the Stammdaten rows fill
    // the last member; elsewhere it falls back to its empty default.
    static const std::vector<Befehl> tabelle = {
        {"Nächstes Fenster", "Nächstes Fenster", P::Keine, -1, "NächstesFenster", 0},
        {"miSchriftart", "Schriftart einstellen", P::Keine, -1, "Schriftart", 0},
        {"miÖffnen", "Öffnen", P::Innen, -1, "DatenbankDialog", 0},
        {"AktiveMDB", "Zarfin-Datenbank", P::Innen, -1, "DatenbankDialog", 0},
        {"miNeu", "Neu", P::Innen, -1, "DatenbankDialog", 1},
        {"miSpeichernunter", "Speichern unter", P::Innen, -1, "DatenbankDialog", 2},
        {"Datenstrukturen anpassen", "Datenstrukturen anpassen", P::Wächter, 3, "Strukturen", 0},
        {"miKomprimieren/Reparieren", "Komprimieren/Reparieren", P::Wächter, 3, "Reparieren", 0},
        {"miGrundeinstellung", "Grundeinstellung", P::Innen, -1, "Grundeinstellung", 0},
        {"miAllgemeineEinstellungen", "Allgemeine Einstellungen", P::Recht, 4, "AllgemeineEinstellungen", 0},
        {"miEinstellungenkopieren", "Einstellungen kopieren", P::Innen, -1, "EinstellungenKopieren", 0},
        {"miVerbindungzuBelvan", "Verbindung zu Belvan", P::Wächter, 6, "BelvanVerbindung", 0},
        {"miausDBaseIII", "aus DBase III", P::Innen, -1, "DatenImport", 1},
        {"miausDBaseIV", "aus DBase IV", P::Innen, -1, "DatenImport", 2},
        {"miausMS-Access", "aus MS-Access", P::Innen, -1, "DatenImport", 3},
        {"miausText", "aus Textdatei", P::Innen, -1, "DatenImport", 4},
        {"miausDatanormVersion3", "aus Datanorm Version 3", P::Innen, -1, "DatenImport", 5},
        {"miausDatanormVersion5", "aus Datanorm Version 4.0/5.0", P::Innen, -1, "DatenImport", 6},
        {"ErweitertesSicherheitskonzept", "Erweitertes Sicherheitskonzept", P::RechtUndWächter, 74,
         "Sicherheitskonzept", 0},
        {"Dateisuche", "Dateisuche", P::RechtUndWächter, 75, "DateiSuche", 0},
        {"Daten auslagern", "Daten auslagern", P::RechtUndWächter, 9, "DatenAuslagern", 0},
        {"Daten aufbereiten nach GDPdU", "Daten aufbereiten nach GDPdU", P::RechtUndWächter, 9, "DatenGDPdU",
         0},
        {"miDatensicherung", "Datensicherung", P::RechtUndWächter, 8, "Datensicherung", 0},
        {"miDatenrücksicherung", "Datenrücksicherung", P::RechtUndWächter, 9, "Datenrücksicherung", 0},
        {"miWährungsangaben", "Währungsangaben", P::Wächter, 10, "Währung", 0},
        {"Hauptwährung", "Währung", P::Wächter, 10, "Währung", 0},
        {"miEnde", "Ende", P::Keine, -1, "Ende", 0},
        {"miKundenbearbeiten", "Kunden bearbeiten", P::Innen, -1, "Stammdaten", 2, "Kunden"},
        {"miArtikelbearbeiten", "Artikel bearbeiten", P::Innen, -1, "Stammdaten", 1, "Artikel"},
        {"miTextbausteinebearbeiten", "Textbausteine bearbeiten", P::Innen, -1, "Stammdaten", 4,
         "Textbaustein"},
        {"miKunden-Listen", "Kunden-Listen", P::Recht, 12, "Liste", 0},
        {"miKunden-Sonderlisten", "Kunden-Sonderlisten", P::Recht, 13, "Liste", 12},
        {"miArtikel-Listen", "Artikel-Listen", P::Recht, 17, "Liste", 1},
        {"miArtikel-Sonderlisten", "Artikel-Sonderlisten", P::Recht, 18, "Liste", 2},
        {"miTexteauflisten", "Texte auflisten", P::Recht, 22, "Liste", 3},
        {"miListe", "Liste", P::Recht, 27, "Liste", 4},
        {"miProvisionsabrechnung", "Provisionsabrechnung", P::Recht, 28, "Liste", 5},
        {"miRechnungsliste", "Rechnungsliste", P::Recht, 30, "Liste", 6},
        {"miKunden-Serienbriefe", "Kunden-Serienbriefe", P::Recht, 14, "Liste", 7},
        {"miKunden-Mahnungen", "Kunden-Mahnungen", P::Recht, 15, "Liste", 8},
        {"miArtikel-Zugang", "Artikel-Zugang", P::Recht, 19, "Liste", 9},
        {"miArtikel-Preiskorrekturen", "Artikel-Preiskorrekturen", P::Recht, 20, "Liste", 10},
        {"miRechnungsbuch", "Rechnungsbuch / OP's", P::Recht, 29, "Liste", 11},
        {"miJahresumsatz", "Jahresumsatz", P::Wächter, 23, "Jahresumsatz", 0},
        {"miGlobalesÄndern", "Globales Ändern", P::Wächter, 24, "GlobalesÄndern", 0},
        {"miGlobalesLöschen", "Globales Löschen", P::Wächter, 25, "GlobalesLöschen", 0},
        {"miBearbeiten", "Bearbeiten", P::Innen, -1, "Vorgangsmaske", 0},
        {"miUmsatzstatistik", "Umsatzstatistik", P::Recht, 31, "Umsatzstatistik", 0},
        {"miKunden-Historie", "Kunden-Historie", P::Recht, 32, "KundenHistorie", 0},
        {"miArtikel-Historie", "Artikel-Historie", P::Recht, 33, "ArtikelHistorie", 0},
        {"Umsatzvergleich", "Umsatzvergleich", P::Recht, 70, "Umsatzvergleich", 0},
        {"miÜberlappend", "Überlappend", P::Keine, -1, "Überlappend", 0},
        {"miUntereinander", "Untereinander", P::Keine, -1, "Untereinander", 0},
        {"miNebeneinander", "Nebeneinander", P::Keine, -1, "Nebeneinander", 0},
        {"miSymboleanordnen", "Symbole anordnen", P::Keine, -1, "SymboleAnordnen", 0},
        {"miAlleschließen", "Alle schließen", P::Keine, -1, "AlleSchließen", 0},
        {"miHilfethemen", "Hilfethemen...", P::Keine, -1, "Hilfethemen", 0},
        {"miSucheninderHilfe", "Suchen in der Hilfe...", P::Keine, -1, "HilfeSuchen", 0},
        {"miDirekthilfe", "Direkthilfe", P::Keine, -1, "Direkthilfe", 0},
        {"miInfoüber", "Info über...", P::Keine, -1, "Info", 0},
        {"OptionenMenuanpassen", "Menüsystem anpassen", P::Recht, 73, "MenüAnpassen", 0},
        {"OptionenWebupdate", "Update im Web suchen", P::Wächter, 71, "WebUpdate", 0},
        {"OptionenMenupersonalisiert", "Reduziertes Menüsystem", P::Recht, 72, "MenüPersonalisiert", 0},
        {"Benutzeranmeldung", "Benutzeranmeldung", P::Innen, -1, "Benutzeranmeldung", 0},
        {"mpklein", "Klein", P::Keine, -1, "Symbolgröße", 1},
        {"mpgross", "Groß", P::Keine, -1, "Symbolgröße", 0},
        {"mpTextaus", "Aus", P::Keine, -1, "Textanzeige", 0},
        {"mpTextlinks", "Links", P::Keine, -1, "Textanzeige", 1},
        {"mpTextrechts", "Rechts", P::Keine, -1, "Textanzeige", 2},
        {"mpTextoben", "Oben", P::Keine, -1, "Textanzeige", 3},
        {"mpTextunten", "Unten", P::Keine, -1, "Textanzeige", 4},
        {"mTextanpassen", "Texte ändern...", P::Keine, -1, "TexteÄndern", 0},
    };
    return tabelle;
}

// Compares the whole name with regard to case, so "miende" does not find "miEnde", and a name with
// an umlaut must be spelled with it. If two rows had the same name, the later one would never be
// reached.
const Befehl* BefehlSuchen(const QString& werkzeug) {
    // The loop variable must stay a reference: the address of a copy would dangle as soon as the
    // function returns.
    for (const Befehl& b : Befehlstabelle())
        if (b.werkzeug == werkzeug) return &b;
    // Callers have to test for null before going on, since BefehlPrüfen takes the row by
    // reference.
    return nullptr;
}

// Calls the two functions only as far as the row asks for them; with Keine and Innen neither is
// called. For miEinstellungen-type rows marked Recht the number goes to `recht`, while a Wächter
// row such as miJahresumsatz hands its 23 to `wächter`, which then has to judge the right as well.
bool BefehlPrüfen(const Befehl& befehl, const std::function<bool(long)>& recht,
                  const std::function<bool(long)>& wächter) {
    // Has no default branch, so a compiler with switch warnings on can point here when Prüfung
    // gains a value.
    switch (befehl.prüfung) {
    case Prüfung::Keine:
    case Prüfung::Innen: return true;
    case Prüfung::Recht: return recht(befehl.recht);
    case Prüfung::Wächter: return wächter(befehl.recht);
    // The order matters: && skips the guard when the right is refused, so nothing is closed for a
    // user who may not run the command. miDatensicherung calls recht(8) first and then
    // wächter(-1), because the right is already settled and must not be checked twice.
    case Prüfung::RechtUndWächter: return recht(befehl.recht) && wächter(-1);
    }
    // Reached only with a value outside the enumeration; such a row is refused, not let through.
    return false;
}

QString NichtVerfügbarText(const QString& menütext) {
    // The menu text goes in unchanged between quotation marks, so it should come without an
    // access-key mark: "Umsatzvergleich" gives: Die Funktion "Umsatzvergleich" ist ...
    return "Die Funktion \"" + menütext + "\" ist in dieser Version nicht verfügbar.";
}

} // namespace zarfin
