/*
 * Reads and changes the default values of three schema fields that supply the VAT key of new
 * records. The defaults are read for the question, the typed key is checked by UStSchlüsselLesen,
 * and UStSchlüsselSetzen writes it to the fields. Setting does not check the range again, so the
 * caller passes only a key that the check returned.
 */
#include "admin/StandardUStSchlüssel.h"

#include "database/Feldbereiche.h"
#include "platform/input/NumberText.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"

#include <cmath>
#include <exception>
#include <utility>

namespace zarfin {

namespace {

// The three fields in the order they are written.
const std::pair<const char*, const char*> kFelder[] = {
    {"Vorgang", "VorgabeUSt"}, {"Vorgangszeilen", "UStSchlüssel"}, {"Artikel", "UStSchlüssel"}};

// A table or field that cannot be read is logged and gives an empty default, so the question can
// still be shown with the others.
QString vorgabe(const jet::Database& db, const char* tabelle, const char* feld) {
    try {
        return db.TableDefs()[QString::fromUtf8(tabelle)].Fields()[QString::fromUtf8(feld)].DefaultValue();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("UStSchlüssel.Vorgabe"), fehler);
        return {};
    }
}

} // namespace

UStSchlüsselVorgaben UStSchlüsselVorgabenLesen(const jet::Database& db) {
    UStSchlüsselVorgaben v;
    bool zahl = false;
    const double artikel = vorgabe(db, "Artikel", "UStSchlüssel").trimmed().toDouble(&zahl);
    // The limit keeps the rounded result within -32767 to 32767; at exactly 32767.5 it would round
    // to 32768. A default that is text, infinite or too large leaves the 0 from the struct.
    if (zahl && std::abs(artikel) < 32767.5) v.artikel = int(std::nearbyint(artikel));
    v.vorgang = vorgabe(db, "Vorgang", "VorgabeUSt");
    v.zeilen = vorgabe(db, "Vorgangszeilen", "UStSchlüssel");
    return v;
}

QString UStSchlüsselFrage(const UStSchlüsselVorgaben& v) {
    // The number fills %1 first, then both texts go in together, so a "%3" inside the default of
    // Vorgang is not replaced.
    return QStringLiteral("Möchten Sie die Standard-Umsatzsteuerschlüssel ändern?\r\r"
                          "Damit werden die aktuellen Strukturen mit Vorgabewerten\r"
                          "versehen, die für folgende Aktionen eingesetzt werden:\r\r"
                          "- Neue Artikel bekommen den Steuerschlüssel zugewiesen\r"
                          "- Neue Vorgänge bekommen für steuerpflichtige Kunden den\r"
                          "   Steuerschlüssel als Vorgabewert\r"
                          "- Neue Vorgangs-Einzelzeilen bekommen den Steuerschlüssel\r"
                          "   als Vorgabewert\r\r"
                          "Aktuell vorhandene Vorgabewerte für den Steuerschlüssel: \r"
                          "- Artikel: %1\r- Vorgang: %2\r- Vorgangszeilen: %3\r\r"
                          "Eine Datensicherung sollte vorher erstellt worden sein.\r\r"
                          "Bitte bestätigen Sie mit der Auswahl von JA, um die Eingabe\r"
                          "vorzunehmen oder Sie die brechen mit NEIN jetzt ab.")
        .arg(v.artikel)
        .arg(v.vorgang, v.zeilen);
}

// Rounds before the range is tested: 4.5 goes to the even 4 and is accepted, 4.6 becomes 5 and
// gives nullopt.
std::optional<int> UStSchlüsselLesen(const QString& eingabe) {
    const std::optional<double> wert = input::readNumber(eingabe);
    if (!wert || !std::isfinite(*wert)) return std::nullopt;
    const double schlüssel = std::nearbyint(*wert);
    if (!UStSchlüsselGültig(schlüssel)) return std::nullopt;
    return int(schlüssel);
}

QString UStSchlüsselSetzen(const jet::Database& db, int schlüssel) {
    // Holds the last error only. If Vorgang and Artikel fail, the message shows the one of
    // Artikel, both are in the log, and Vorgangszeilen has the new default.
    std::optional<std::pair<int, QString>> letzter;
    for (const auto& [tabelle, feld] : kFelder) {
        try {
            db.TableDefs()[QString::fromUtf8(tabelle)].Fields()[QString::fromUtf8(feld)].setDefaultValue(
                QString::number(schlüssel));
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("UStSchlüssel.Setzen ") + QString::fromUtf8(tabelle), fehler);
            letzter = {jet::errorNumber(fehler), jet::errorDescription(fehler)};
        }
    }
    if (!letzter) return QStringLiteral("Die Vorgabe für den Standard-Umsatzsteuerschlüssel wurde geändert");
    return jet::errorMessage(QStringLiteral("Fehler beim Ändern der Vorgabewerte Standard-Umsatzsteuerschlüssel."),
                             letzter->first, letzter->second) +
           QStringLiteral("\r\rEs wird empfohlen, das Programm zu beenden und diese Änderung\r"
                          "als erste Programm-Aktion zu wiederholen. Unter Umständen stören\r"
                          "vorher geöffnete Arbeitsmasken diese Einstellung, was dadurch\r"
                          "vermieden werden kann.");
}

} // namespace zarfin
