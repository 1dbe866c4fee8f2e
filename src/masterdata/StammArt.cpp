/*
 * Maps a kind code to its fixed data and composes the toolbar text for it. The kinds differ in the
 * toolbar only by blocks that are switched in between a common beginning and end.
 * StammWerkzeugleiste does not check its code: one that StammArtLesen rejects gets the same short
 * bar as text blocks.
 */
#include "masterdata/StammArt.h"

#include <QStringList>

namespace zarfin {

std::optional<StammArtDaten> StammArtLesen(int art) {
    switch (art) {
    case 1:
        return StammArtDaten{1, "Artikel", "Artikel", "Nummer", 225, "miArtikelbearbeiten", "SELECT * FROM Artikel"};
    case 2:
        return StammArtDaten{2, "Kunden", "Kunden", "OPKontoNr", 205, "miKundenbearbeiten", "SELECT * FROM Kunden"};
    case 4:
        // Tabelle and TabellenName differ only here: the SQL needs the plural, while the file name
        // is built from the singular.
        return StammArtDaten{4, "Textbausteine", "Textbaustein", "Nummer", 250, "miTextbausteinebearbeiten",
                             "SELECT * FROM Textbausteine"};
    default:
        return std::nullopt;
    }
}

QString StammWerkzeugleiste(int art) {
    // Accounts satisfy both flags, articles only the first, text blocks neither.
    const bool preise = art == 1 || art == 2;
    const bool konten = art == 2;
    QStringList e;
    e << "Neu;&Neu<F9>;;Neuen Datensatz eingeben;F9,Alt+N"
      << "Ändern;Änd&ern;;Aktuellen Datensatz ändern;Alt+E"
      << "Löschen;&Löschen;;Aktuellen Datensatz löschen;Alt+L"
      << ""
      << "Suchen;Suche<F3>;;Datensuche aufrufen;F3"
      << "Drucken;&Drucken;;Aktuellen Datensatz ausdrucken;Alt+D";
    if (preise)
        e << ""
          << "PreisInfo;&Preisinfo;Info;Preisinformationen für den aktuellen Artikel/Kunden anzeigen;Alt+P";
    if (konten)
        e << "Rechnung;&Rechnung;Vorgang;Rechnung für den aktuellen Kunden erzeugen;Alt+R"
          << "Briefe;&Briefe;Brieftext;Brief für den aktuellen Kunden ausdrucken;Alt+B"
          << "Mahnung;&Mahnung;Briefmahnung;Mahnwesen für den aktuellen Kunden aufrufen;Alt+M"
          << "EMail;E-M&ail;Email;Eine E-Mail für den aktuellen Kunden erstellen und versenden;Alt+A"
          << "Zahlungen;&Zahlung;Euro;Zahlungen für den aktuellen Kunden eingeben oder ansehen;Alt+Z"
          << "Kontakte;&Kontakte;Kontakte;Kontakte für den aktuellen Kunden bearbeiten;Alt+K";
    // Kept apart from the price block above so that the history follows the account commands.
    if (preise) e << "Historie;&Historie;;Historie für den aktuellen Datensatz anzeigen;Alt+H";
    e << "Protokoll;P&rotokoll;;Protokollierte Änderungen bzw. Löschungen anzeigen;Alt+P"
      << "Kopie;K&opie;Zwischenablage;Aktuellen Datensatz in die Zwischenablage kopieren;Alt+O"
      << ""
      << "Schließen;;;Arbeitsfenster schließen;";
    // The empty entries turn into two adjacent bars, the separator; no entry may therefore contain
    // a bar of its own.
    return e.join('|');
}

// Takes TabellenName, not Tabelle: "Textbaustein" gives "MenuTextbausteinMaskeV17.cb2".
QString StammWerkzeugleistendatei(const QString& TabellenName) {
    return "Menu" + TabellenName + "MaskeV17.cb2";
}

} // namespace zarfin
