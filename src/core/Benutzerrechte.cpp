/*
 * Maps a right's number to the German text shown for it, by a plain lookup in a fixed table behind
 * a range check.
 */
#include "core/Benutzerrechte.h"

#include "core/Benutzer.h"

#include <array>

namespace zarfin {

namespace {

// The position is the right's number and also its place in the rights text stored per user: entry
// 11, "Kunden bearbeiten", belongs to the twelfth character. An entry inserted or moved in the
// middle would give rights already stored another meaning, so a new one belongs at the end, with
// AnzahlRechte raised to match. More entries than AnzahlRechte do not compile; with fewer, the
// rest are null pointers and their text comes out empty.
const std::array<const char*, AnzahlRechte> texte = {
    "Andere Datenbank öffnen",
    "Neue Datenbank anlegen",
    "Datenbank speichern unter",
    "Datenstrukturen anpassen, Komprimieren/Reparieren",
    "Allgemeine Einstellungen",
    "Einstellungen aus anderer Datenbank kopieren",
    "Verbindung zur Buchhaltung",
    "Importe (Allgemeiner Import, Datanorm)",
    "Datensicherung (auch beim Beenden)",
    "Datenrücksicherung, Daten auslagern, Daten aufbereiten nach GDPdU",
    "Währungsangaben, Hauptwährung",
    "Kunden bearbeiten",
    "Kunden-Listen (auch Geburtstagsliste beim Start)",
    "Kunden-Sonderlisten",
    "Kunden-Serienbriefe",
    "Kunden-Mahnungen",
    "Artikel bearbeiten",
    "Artikel-Listen",
    "Artikel-Sonderlisten",
    "Artikel-Zugang",
    "Artikel-Preiskorrekturen",
    "Textbausteine bearbeiten",
    "Texte auflisten",
    "Jahresumsatz umstellen",
    "Globales Ändern",
    "Globales Löschen",
    "Vorgänge bearbeiten (auch Rechnung aus Listen)",
    "Vorgangsliste",
    "Provisionsabrechnung",
    "Rechnungsbuch",
    "Rechnungsliste",
    "Umsatzstatistik",
    "Kunden-Historie und Protokoll",
    "Artikel- und Textbaustein-Historie und Protokoll",
    "Kunden: Neu",
    "Kunden: Ändern",
    "Kunden: Löschen",
    "Kunden: Rechnung",
    "Kunden: Briefe",
    "Kunden: Mahnung",
    "Artikel: Neu",
    "Artikel: Ändern",
    "Artikel: Löschen",
    "Textbausteine: Neu",
    "Textbausteine: Ändern",
    "Textbausteine: Löschen",
    "Vorgang: Neu (auch Rechnung aus Listen)",
    "Vorgang: Ändern",
    "Vorgang: Löschen",
    "Vorgang: Umwandeln",
    "Sammelrechnungen",
    "Serienrechnungen",
    "Vorgang: Kunden",
    "Vorgang: Drucken und Etikett drucken",
    "Listen: Rechnung",
    "Rechnungsbuch: Export zur Buchhaltung",
    "Rechnungsbuch: Löschen",
    "Zahlungen",
    "Artikel-Zugang: Verbuchte Zugänge löschen",
    "Artikel-Zugang: Markierte Zeilen löschen",
    "Artikel-Zugang: Verbuchen",
    "Artikel-Zugang: Bestellungen übernehmen",
    "Artikel-Zugang: Neue Zeile",
    "Serienbriefe: Drucken",
    "Serienbriefe: Texte bearbeiten",
    "Mahnungen: Drucken",
    "Mahnungen: Texte bearbeiten",
    "Mahnabgleich",
    "Export von Listen",
    "Preisinformation",
    "Umsatzvergleich",
    "Web-Update",
    "Personalisierte Menüs",
    "Menüs und Symbolleisten anpassen",
    "Erweitertes Sicherheitskonzept",
    "Dateisuche",
};

} // namespace

// The check has to come before the cast, as -1 turned into size_t would index far beyond the
// table. The texts hold umlauts and are decoded as UTF-8, so the compiled strings must be UTF-8.
QString BenutzerrechtText(int Nr) {
    if (Nr < 0 || Nr >= AnzahlRechte) return {};
    return QString::fromUtf8(texte[size_t(Nr)]);
}

} // namespace zarfin
