/*
 * Loads the settings of the open company from text into the program's global switches, rates and
 * default texts. Laden fetches each text through the caller's callbacks and converts it; a text
 * that cannot be read as the wanted type leaves its target as it was. Most settings are only read,
 * but the category of a VAT key is checked against its rate and written back when it has to be
 * corrected.
 */
#include "database/FirmenEinstellungen.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace zarfin {
namespace {

// Text to number as the user typed it; a value in the program's own
// notation ("7.5") is accepted as well.
std::optional<double> alsZahl(const QString& text) {
    bool ok = false;
    // The user's locale goes first, which decides ambiguous texts: under German settings "1.234"
    // is 1234 and does not reach the second reading, while "7.5" fails as German and is then read
    // as 7.5.
    double wert = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok) wert = QLocale::c().toDouble(text.trimmed(), &ok);
    // Also turns away texts such as "inf" or "nan", which the conversion can accept.
    if (!ok || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

} // namespace

// Understands the English and German words in any case and any number, where zero is false: "-1"
// gives true, "0" false. Empty or other text gives no value, so that the caller can choose its own
// fallback.
std::optional<bool> EinstellungAlsBoolean(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0 || t.compare("Wahr", Qt::CaseInsensitive) == 0) return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0 || t.compare("Falsch", Qt::CaseInsensitive) == 0) return false;
    if (auto zahl = alsZahl(t)) return *zahl != 0;
    return std::nullopt;
}

namespace {

// 16-bit integer, rounded half to even.
std::optional<std::int16_t> alsInteger(const QString& text) {
    auto zahl = alsZahl(text);
    if (!zahl) return std::nullopt;
    const double gerundet = std::nearbyint(*zahl);
    // Tested before the cast, because converting a double outside the target type is undefined.
    // 2.5 becomes 2 and 3.5 becomes 4.
    if (gerundet < -32768 || gerundet > 32767) return std::nullopt;
    return static_cast<std::int16_t>(gerundet);
}

// Keeps a reference to the callbacks, so an object must not outlive the EinstellungsZugriff it was
// made from.
class Laden {
public:
    explicit Laden(const EinstellungsZugriff& zugriff) : zugriff_(zugriff) {}

    QString text(const QString& schlüssel, const QString& vorgabe = {}) const {
        // Without a read callback every setting takes its default.
        return zugriff_.lesen ? zugriff_.lesen(schlüssel, vorgabe) : vorgabe;
    }
    void boolean(const QString& schlüssel, const QString& vorgabe, bool& ziel) const {
        if (auto wert = EinstellungAlsBoolean(text(schlüssel, vorgabe))) ziel = *wert;
    }
    void zahl(const QString& schlüssel, const QString& vorgabe, float& ziel) const {
        if (auto wert = alsZahl(text(schlüssel, vorgabe))) ziel = static_cast<float>(*wert);
    }
    // Out of range gives 0, not the key's default.
    void integer(const QString& schlüssel, const QString& vorgabe, std::int16_t min, std::int16_t max,
                 std::int16_t& ziel) const {
        // With the limits 0 to 4, "3" is taken and "7" becomes 0. A text that is no 16-bit number,
        // such as "70000", leaves the target unchanged instead.
        if (auto wert = alsInteger(text(schlüssel, vorgabe))) ziel = (*wert >= min && *wert <= max) ? *wert : 0;
    }
    void schreiben(const QString& schlüssel, const QString& wert) const {
        if (zugriff_.schreiben) zugriff_.schreiben(schlüssel, wert);
    }

private:
    const EinstellungsZugriff& zugriff_;
};

// Category per VAT key: a positive rate needs a category, a zero rate is exempt
// unless one of the zero-rate codes is stored, a negative rate is taken as 0.
void kategorieAnwenden(const Laden& laden, int i) {
    const QString schlüssel = QStringLiteral("ZUGFeRDUStKategorie%1").arg(i);
    QString& kategorie = ZUGFeRDKategorien[i];
    // Changes memory and the stored setting together, so that the next load finds a matching
    // category.
    const auto setzen = [&](const QString& code) {
        kategorie = code;
        laden.schreiben(schlüssel, code);
    };
    const float satz = UStSätze[i];
    if (satz > 0) {
        // A category already stored for a positive rate is kept, whatever it is; only an empty one
        // becomes "S".
        if (kategorie.isEmpty()) setzen("S");
    } else if (satz == 0) {
        static const QStringList nullsatzKategorien{"AE", "K", "Z", "G", "E"};
        if (!nullsatzKategorien.contains(kategorie)) setzen("E");
    } else {
        // Only the rate in memory is set to 0; the stored rate stays, so the correction repeats
        // with each load.
        UStSätze[i] = 0;
        setzen("E");
    }
}

} // namespace

// The year 2001 still gives "DM", 2002 is the first with "EUR".
QString VorgabeHauptwährung(const QDate& heute) { return heute.year() > 2001 ? "EUR" : "DM"; }

void FirmenEinstellungenLaden(const EinstellungsZugriff& zugriff, const QDate& heute) {
    const Laden laden(zugriff);
    // The colon that ends some keys is part of the key handed to the callbacks and must be kept as
    // it is for each setting.
    laden.boolean("UmsatzVerbuchung:", "1", UmsatzVerbuchungAktiv);
    laden.boolean("BestandsVerbuchung:", "1", BestandsVerbuchungAktiv);
    laden.boolean("VorgangVerbuchungDrucker:", "1", DruckVerbuchungAktiv);
    laden.boolean("BestellungVerbuchung:", "0", BestellungVerbuchungAktiv);
    laden.boolean("Rundung05:", "0", Rundung05Aktiv);
    laden.boolean("Bruttoeinstellung:", "0", BruttoModus);

    static const std::array<const char*, 5> ustVorgaben{"0", "19", "7", "0", "0"};
    for (int i = 0; i < 5; ++i) {
        laden.zahl(QStringLiteral("USt%1:").arg(i), ustVorgaben[i], UStSätze[i]);
        ZUGFeRDKategorien[i] = laden.text(QStringLiteral("ZUGFeRDUStKategorie%1").arg(i));
        // Needs the rate and the category of this key, so both are loaded first. With nothing
        // stored, the rates 0, 19, 7, 0, 0 lead to the categories E, S, S, E, E.
        kategorieAnwenden(laden, i);
    }

    laden.boolean("Buchungerzeugen:", "0", BuchungErzeugenAktiv);
    laden.boolean("BuchungmitArtikel:", "0", BuchungMitArtikelAktiv);
    laden.boolean("BestellungmitEK:", "0", BestellungMitEKAktiv);
    if (zugriff.versandkostenTabelleLaden) zugriff.versandkostenTabelleLaden();

    for (int i = 0; i < 200; ++i) {
        laden.zahl(QStringLiteral("VertreterProvision%1:").arg(i), "0", ProvisionsSätze[i]);
        ProvisionsBemerkungen[i] = laden.text(QStringLiteral("VertreterProvisionBemerkung%1:").arg(i));
    }

    laden.integer("ProvisionUmsatz:", "1", 0, 1, ProvisionUmsatzModus);
    laden.boolean("VorgangGewinnEKMittel:", "0", GewinnMitEKMittelAktiv);
    laden.boolean("BestellungmitLiefermenge:", "0", BestellungMitLiefermengeAktiv);
    VorgabeZeilentexte.Aufschlag = laden.text("VorgabeAufschlagzeile:", "Aufschlag");
    VorgabeZeilentexte.Rabatt = laden.text("VorgabeRabattzeile:", "Rabatt");
    VorgabeZeilentexte.Summe = laden.text("VorgabeSummenzeile:", "Summe");
    VorgabeZeilentexte.Zwischensumme = laden.text("VorgabeZwischensummenzeile:", "Zwischensumme");
    laden.integer("ArtikelVKNachkomma", "2", 0, 4, PreisDezimalstellen);
    laden.boolean("ArtikelSonderpreisVorgabe:", "0", SonderpreisVorgabeAktiv);
    laden.integer("ArtikelSonderpreisBemerkungHinzufügen", "0", 0, 2, SonderpreisBemerkungModus);
    laden.integer("ArtikelSonderpreisPreisauswahl", "0", 0, 2, SonderpreisPreisauswahl);
    laden.integer("MengenNachkommaStellen:", "2", 0, 4, MengenDezimalstellen);
    laden.boolean("VersandKostenManuell", "0", VersandkostenManuellAktiv);
    AktuelleHauptwährung = laden.text("Hauptwährung", VorgabeHauptwährung(heute));
    laden.boolean("VorgangTolvuExportAutomatisch", "0", TolvuExportAutomatischAktiv);
    laden.boolean("VorgangTolvuExportNurBeiEinzug", "0", TolvuExportNurBeiEinzugAktiv);
    laden.boolean("VorgangNurSpeichernMitKundenNr", "0", NurMitKundenNrSpeichernAktiv);
    laden.boolean("StücklistenPreisMitMengenpreis", "0", StücklistenMengenpreisAktiv);
    laden.boolean("KopienWasserzeichenanhandZuweisung", "0", KopienWasserzeichenZuweisungAktiv);
    laden.boolean("VorgangsKalkulationKlein", "0", KalkulationKleinAktiv);
    laden.boolean("PositionsNrOhnePreisZulassen", "0", PositionsNrOhnePreisAktiv);
    laden.boolean("ZUGFeRDDatenAufbereiten", "0", ZUGFeRDDatenAufbereitenAktiv);
    laden.boolean("StammdatenProtokollFunktion", "1", StammdatenProtokollAktiv);
    laden.boolean("ArtikelEKNetto", "0", ArtikelEKNettoAktiv);
    const QString version = laden.text("ZUGFeRDVersion", "2.1");
    // The replacement of "1.0" applies in memory only; any other stored text is taken over
    // unchecked.
    ERechnungVersion = version == "1.0" ? QStringLiteral("2.1") : version;
}

} // namespace zarfin
