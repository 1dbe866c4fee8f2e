#include "transactions/VorgangKontextmenue.h"

#include "transactions/VorgangUebersicht.h"

namespace zarfin {

QStringList BearbeitungsmenüEinträge(bool vorgangNeu) {
    return {QStringLiteral("Eingabe abbrechen ohne speichern;Schließen"),
            QString(vorgangNeu ? "Neuen " : "") + "Vorgang speichern;Neu",
            QString(),
            QStringLiteral("&Kalkulation des aktuellen Vorgangs;Rechner"),
            QStringLiteral("&Lieferschein in Rechnung einfügen;EinfügenLS"),
            QStringLiteral("Kopieren von &Vorgangszeilen;Kopieren"),
            QString(),
            QStringLiteral("Abbruch;Ende")};
}

QStringList BlätternmenüEinträge(const Blätternlage& l) {
    const bool zeilen = l.zeilen >= 1;
    return {QStringLiteral("Drucken;Drucken"),
            QStringLiteral("Suchmenü aufrufen;Suchen"),
            QStringLiteral("Suche ausschalten"),
            QString(),
            QStringLiteral("Aktuellen Vorgang ändern;Ändern"),
            QStringLiteral("Neuen Vorgang erstellen;Neu"),
            "Aktuellen Vorgang löschen;Löschen;" + Menüschalter(!zeilen || l.löschSperre),
            QString(),
            QStringLiteral("Vorgang umwandeln...;Vorgang"),
            QString(l.sepa ? "Export nach Pelmox...;Export;" : "Export nach Tolvu...;Export;") +
                Menüschalter(!zeilen || l.art != u"R"),
            QString(),
            "Symbolleiste ausblenden;;;" + Menüschalter(l.symbolleisteAusgeblendet),
            "Eingabefelder farblich hervorheben;;;" + Menüschalter(l.hintergrundHervorheben),
            "Eingabefelder ein/ausblenden...;;" + Menüschalter(l.sperreMaskenGenerator),
            QStringLiteral("Speicher-Optionen..."),
            "Summierung in Übersichtsliste;;;" + Menüschalter(l.summierung),
            QString(),
            QStringLiteral("Abbruch;Ende")};
}

int VorgangsartPosition(const QString& art) {
    if (art.size() != 1) return 0;
    return int(kVorgangsarten.indexOf(art, 0, Qt::CaseInsensitive)) + 1;
}

QStringList UmwandelnmenüEinträge(const QString& art, bool lsEingefügt) {
    QStringList e{"in &Rechnung umwandeln", "in A&ngebot umwandeln", "in &Auftrag umwandeln",
                  "in &Lieferschein umwandeln", "in &Gutschrift umwandeln", "in &Bestellung umwandeln", QString(),
                  "als neuen Vorgang kopieren", QString(), "Abbruch;Ende"};
    const int k = VorgangsartPosition(art);
    if (k > 0) e[k - 1] += ";;1";
    if (k == 4 && lsEingefügt) e[0] += ";;1";
    return e;
}

QStringList FeldgruppenmenüEinträge(const std::array<bool, 9>& ausgeblendet) {
    const char* namen[] = {"Zahlungsbedingung", "", "Anzahlung / Rest", "Versandkosten", "Vertreterangaben",
                           "Variotabelle", "Vorgangs-Gesamtwerte", "EK / Gewinn-Ermittlung"};
    QStringList e;
    for (int gruppe = 1; gruppe <= 8; ++gruppe)
        if (gruppe != 2)
            e << QString::fromUtf8(namen[gruppe - 1]) + ";;;" + (ausgeblendet[std::size_t(gruppe)] ? "0" : "1");
    e << QString() << "Alle Eingabefelder ausblenden" << "Alle Eingabefelder einblenden" << QString()
      << "Abbruch;Ende";
    return e;
}

int FeldgruppeDerWahl(int wahl) {
    if (wahl == 1) return 1;
    return wahl >= 2 && wahl <= 7 ? wahl + 1 : -1;
}

QStringList SpeicheroptionenEinträge(int modus, bool drucken) {
    return {"kein Speicherfeld eingestellt;;;" + Menüschalter(modus == 0), "Speicherfeld: Versand;;;" + Menüschalter(modus == 1),
            "Speicherfeld: letzte Zeilenspalte;;;" + Menüschalter(modus == 2), QString(),
            "Neueingaben automatisch ausdrucken;;;" + Menüschalter(drucken), QString(), QStringLiteral("Abbruch;Ende")};
}

} // namespace zarfin
