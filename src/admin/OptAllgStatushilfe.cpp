/*
 * Finds the help text for a control of the settings dialog. OptAllgStatushilfe tests the control's
 * name against a few known ones, and the first match decides whether a fixed text, the caption,
 * the tag or the table title is shown; without a match it is the tool tip. The other two functions
 * look tool tips up in fixed tables by index.
 */
#include "admin/OptAllgStatushilfe.h"

#include <array>

namespace zarfin {

namespace {

// Matches the bare name or the name followed by an underscore: "Check1" and "Check1_5" belong to
// "Check1", but "Check10" does not.
bool art(const QString& name, const char* präfix) {
    return name == QLatin1String(präfix) || name.startsWith(QLatin1String(präfix) + u'_');
}

} // namespace

QString MskTextTooltip(int index) {
    // The place in the table is the index, so the empty first entry has to stay; without it, index
    // 1 would show the text meant for index 2.
    static const std::array<const char*, 11> tips = {
        "",
        "Vorgabewert für eine Rabattzeile",
        "Vorgabewert für eine Aufschlagzeile",
        "Hauptpasswort (Aktivieren der Zarfin-Datenbank)",
        "Optionspasswort (Aufruf der Funktion Datei / Allgemeine Einstellungen)",
        "Fibu-Konto Forderungen",
        "Fibu-Konto Forderungen",
        "Vorgabewert für eine Summenzeile",
        "Vorgabewert für eine Zwischensummenzeile",
        "Buchungstext für Rechnungen",
        "Buchungstext für Gutschriften",
    };
    // Read as UTF-8 because the entries contain umlauts. An index outside the table gives an empty
    // text.
    return index >= 0 && index < int(tips.size()) ? QString::fromUtf8(tips[std::size_t(index)]) : QString();
}

QString MskZahlTooltip(int index) {
    // The empty entries at 8, 13 and 14 hold their places, which keeps the four dunning fees at 9
    // to 12.
    static const std::array<const char*, 15> tips = {
        "Nachkommastellen für Mengenangaben",
        "Nachkommastellen für Artikel-VK-Preise",
        "Fälligkeitstage",
        "1. Skontofrist in Tagen",
        "2. Skontofrist in Tagen",
        "1. Skontoangabe in Prozent",
        "2. Skontoangabe in Prozent",
        "Anzahl der Zeilen in diversen Suchlisten",
        "",
        "Mahngebühr Mahnstufe 1",
        "Mahngebühr Mahnstufe 2",
        "Mahngebühr Mahnstufe 3",
        "Mahngebühr Mahnstufe 4",
        "",
        "",
    };
    return index >= 0 && index < int(tips.size()) ? QString::fromUtf8(tips[std::size_t(index)]) : QString();
}

QString OptAllgStatushilfe(const Steuerelementangaben& s) {
    const QString& n = s.name;
    if (art(n, "Check1")) return s.beschriftung + QStringLiteral(" ein/aus");
    if (n == u"VSIndexTab1") return QStringLiteral("Auswahl der gewünschten Einstellungsgruppe");
    if (n == u"Reportdatum") return QStringLiteral("Welches Reportdatum soll bei Ausdrucken verwendet werden?");
    if (art(n, "Option2")) return QStringLiteral("Voreinstellung Textanzeige in Arbeitsfenster-Symbolleisten");
    if (n == u"Combo3")
        return QStringLiteral("Mahnangaben im Kunden-Bemerkungstext bei Erhöhung der Mahnstufen eintragen");
    if (art(n, "List1")) return s.tag;
    if (art(n, "TDBGrid1")) return s.tabellentitel;
    // Buttons, text and number fields and the rest show their own tool tip.
    return s.tooltip;
}

} // namespace zarfin
