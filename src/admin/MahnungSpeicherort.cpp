/*
 * Covers two separate subjects: dunning values, kept as text in the company settings, and four
 * storage folders, kept in shared variables and the INI. The folder functions share one index
 * order, 0 report, 1 printer, 2 local and 3 global, for paths, masks and area names alike. Saving
 * the folders compares the old paths with the new ones to find what has to be moved or passed on.
 * Copying the files is a call of its own, whose result UmkopiertMeldung turns into a message.
 */
#include "admin/MahnungSpeicherort.h"

#include "admin/Hinweistabelle.h"
#include "admin/OptAllgSeiten.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "shell/Dateioperationen.h"
#include "shell/Druckjob.h"

#include <QDir>
#include <QLocale>

namespace zarfin {

namespace {

const QString kAbschnitt = QStringLiteral("Window State");
const QString kZinsen = QStringLiteral("MahnwesenVerzugszinsen:");
const QString kLiefersperre = QStringLiteral("MahnwesenLiefersperreabMahnstufe:");
const QString kErhöhen = QStringLiteral("VorgabeEinstellungMahnstufeErhöhen");
const QString kBemerkung = QStringLiteral("MahnangabenBeimKundenEinsetzen");

QString gebührSchlüssel(int stufe) { return QStringLiteral("MahnwesenMahngebührStufe%1:").arg(stufe); }

// Reads an amount in the number format of the locale. Text that is empty or no number gives no
// value instead of 0, so a fee never set can be told from a fee of 0.
std::optional<double> betrag(const QString& schlüssel) {
    bool zahl = false;
    const double wert = QLocale().toDouble(EinstellungLesen(schlüssel), &zahl);
    return zahl ? std::optional<double>(wert) : std::nullopt;
}

// An empty input is stored as "0", so it comes back as 0 at the next loading and no longer as
// empty.
QString betragText(const std::optional<double>& wert) { return wert ? WertAlsText(QVariant(*wert)) : QStringLiteral("0"); }

// Paths are compared without regard to case, as Windows treats them: "D:\Daten" and "d:\daten" are
// the same folder and cause no move.
bool gleich(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QStringList MahnBemerkungTexte() {
    return {QStringLiteral("nicht durchführen"), QStringLiteral("am Anfang einfügen"), QStringLiteral("am Ende hinzufügen")};
}

MahnungWerte MahnungLaden() {
    MahnungWerte w;
    // The keys count the levels from 1 to 4 and the array from 0 to 3, so level 3 sits at index 2.
    for (int stufe = 1; stufe <= 4; ++stufe) w.gebühr[stufe - 1] = betrag(gebührSchlüssel(stufe));
    w.zinssatz = betrag(kZinsen);
    bool zahl = false;
    const int sperre = EinstellungLesen(kLiefersperre).toInt(&zahl);
    if (zahl) w.liefersperreAb = sperre;
    w.mahnstufeErhöhen = EinstellungLesen(kErhöhen, QStringLiteral("0")).toInt() != 0;
    const int bemerkung = EinstellungLesen(kBemerkung, QStringLiteral("0")).toInt();
    w.bemerkungEinsetzen = bemerkung >= 0 && bemerkung <= 2 ? bemerkung : 0;
    return w;
}

void MahnungSpeichern(const MahnungWerte& w, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Mahnung) {
        for (int stufe = 1; stufe <= 4; ++stufe) EinstellungSchreiben(gebührSchlüssel(stufe), betragText(w.gebühr[stufe - 1]));
        EinstellungSchreiben(kZinsen, betragText(w.zinssatz));
        EinstellungSchreiben(kLiefersperre, QString::number(w.liefersperreAb.value_or(0)));
    } else if (schritt == Speicherschritt::Mahnvorgaben) {
        EinstellungSchreiben(kErhöhen, SchalterText(w.mahnstufeErhöhen));
        EinstellungSchreiben(kBemerkung, QString::number(w.bemerkungEinsetzen >= 0 && w.bemerkungEinsetzen <= 2 ? w.bemerkungEinsetzen : 0));
    }
}

QString SpeicherortBereich(int ort) {
    // The first two characters of the tag are cut off. An index outside 0 to 3 gives an empty text
    // instead of reading past the array.
    return ort >= 0 && ort < SpeicherortAnzahl ? SpeicherortTags[std::size_t(ort)].mid(2) : QString();
}

QString SpeicherortMasken(int ort) {
    // Exactly one blank stands between two masks, because SpeicherortUmkopieren splits the text at
    // each blank and a second one would produce an empty mask.
    static const std::array<const char*, SpeicherortAnzahl> masken{"*.LST *.CRD *.LBL", "*.LSP *.CRP *.LBP",
                                                                   "ZARFin.Ini *.CB2 *.CHG", "*.GRD Maske*.TXT"};
    return ort >= 0 && ort < SpeicherortAnzahl ? QString::fromUtf8(masken[std::size_t(ort)]) : QString();
}

Speicherorte SpeicherorteLaden() {
    return {PfadMitSchrägstrich(ReportOrdner), PfadMitSchrägstrich(DruckerOrdner), PfadMitSchrägstrich(LokalerOrdner),
            PfadMitSchrägstrich(GlobalerOrdner)};
}

void SpeicherorteSpeichern(const Speicherorte& alt, const Speicherorte& neu) {
    // The local folder comes first because the INI keys written at the end belong into the INI of
    // the folder then in force; moved later, it would leave them behind in the old one.
    if (!gleich(alt[2], neu[2])) LokalerOrdnerVerlegen(neu[2]);
    if (!gleich(alt[1], neu[1])) {
        DruckerOrdner = neu[1];
        AktuellesDruckmodul().druckerVorgabenOrdner(LLJobHandle, DruckerOrdner);
    }
    ReportOrdner = neu[0];
    GlobalerOrdner = neu[3];
    IniSchreiben(kAbschnitt, QStringLiteral("VerzeichnisZusatzdateienReport"), ReportOrdner);
    IniSchreiben(kAbschnitt, QStringLiteral("VerzeichnisZusatzdateienDrucker"), DruckerOrdner);
    IniSchreiben(kAbschnitt, QStringLiteral("VerzeichnisZusatzdateienGlobal"), GlobalerOrdner);
}

Umkopiert SpeicherortUmkopieren(int ort, const QString& von, const QString& nach) {
    Umkopiert ergebnis;
    if (ort < 0 || ort >= SpeicherortAnzahl) return ergebnis;
    const QDir quelle(von);
    const QDir ziel(nach);
    // canonicalPath resolves links and relative parts, so two spellings of one folder are
    // recognised. It is empty for a missing folder, and without the exists() test two missing
    // folders would pass as the same one.
    if (quelle.canonicalPath() == ziel.canonicalPath() && quelle.exists()) {
        ergebnis.gleicherOrdner = true;
        return ergebnis;
    }
    const QStringList masken = SpeicherortMasken(ort).split(u' ');
    // Gathered mask by mask with each name kept once, so a file that fits two masks is copied and
    // counted a single time.
    QStringList dateien;
    for (const QString& maske : masken)
        for (const QString& datei : quelle.entryList({maske}, QDir::Files))
            if (!dateien.contains(datei)) dateien << datei;
    // A file of the same name there is replaced, keeping its access for the other users.
    for (const QString& datei : dateien) {
        // A result of zero counts as copied; any other puts the name on the list of failures, and
        // the loop goes on with the next file.
        if (!DateiKopieren(quelle.filePath(datei), ziel.filePath(datei))) ++ergebnis.kopiert;
        else ergebnis.fehlgeschlagen << datei;
    }
    return ergebnis;
}

QString UmkopiertMeldung(const Umkopiert& e) {
    // A copy skipped for the same folder also ends here with an empty text, so a caller must look
    // at gleicherOrdner to tell it from an empty search.
    if (e.kopiert == 0 && e.fehlgeschlagen.isEmpty()) return {};
    QString text = QStringLiteral("Es wurden %1 Dateien umkopiert.").arg(e.kopiert);
    if (!e.fehlgeschlagen.isEmpty())
        text += QStringLiteral("\r\rNicht kopiert werden konnten:\r") + e.fehlgeschlagen.join(u'\r');
    return text;
}

} // namespace zarfin
