/*
 * Collects paths, window place and options into one DatensicherungAufruf and hands it to the
 * backup component, a callback of the caller. The command closes the database before the call and
 * reopens it afterwards; the variant at exit does neither. ZARFIN.INI carries a flag across the
 * call, which tells whether a restore has replaced that file.
 */
#include "shell/Datensicherung.h"

#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/RechtPrüfen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "shell/Programmstart.h"

namespace zarfin {

namespace {

// ININeuLesen is True before a backup, so the archived file holds True, and False before a
// restore. Reading True after a restore therefore means that the file came out of an archive.
void optionenVorDemAufruf(bool sichern) {
    IniSchreiben("Backup", "SicherungmitAnfügeOption", true);
    IniSchreiben("Backup", "ZusatzDateienMitSpeicherort", true);
    IniSchreiben("Window State", "Version", ProgrammStrukturVersion() / 100);
    IniSchreiben("Window State", "ININeuLesen", sichern);
}

} // namespace

QString DateiMaskenText() {
    const QString datenbankOrdner = OrdnerVonPfad(DatenbankPfad);
    const QList<std::pair<QString, QStringList>> gruppen = {
        {datenbankOrdner, {"*.MDB", "*.Extern.Bak"}}, {ReportOrdner, {"*.LST", "*.CRD", "*.LBL"}},
        {DruckerOrdner, {"*.LSP", "*.CRP", "*.LBP"}}, {LokalerOrdner, {"*.INI", "*.cb2", "*.chg"}},
        {GlobalerOrdner, {"*.TXT", "*.GRD"}},
    };
    QStringList paare;
    // Every pattern carries its own folder, and nothing is put between them: "D:\Daten\" gives
    // "D:\Daten\*.MDB;D:\Daten\*.Extern.Bak" and so on. A folder without its final separator would
    // give a wrong mask.
    for (const auto& [ordner, muster] : gruppen)
        for (const QString& m : muster)
            paare << ordner + m;
    return paare.join(';');
}

DatensicherungAufruf DatensicherungAufrufBilden(bool sichern, const HauptfensterZustand& fenster) {
    DatensicherungAufruf a;
    a.datenbankOrdner = OrdnerVonPfad(DatenbankPfad);
    a.reportOrdner = ReportOrdner;
    a.sichern = sichern;
    a.titel = "Datensicherung Zarfin";
    a.datenbankPfad = DatenbankPfad;
    a.dateiMasken = DateiMaskenText();
    a.schrift = BildschirmSchrift;
    // The restore's icon is "RückSichern32.ico", the backup's "Sichern32.ico".
    a.iconDatei = GrafikOrdner + (sichern ? "" : "Rück") + "Sichern32.ico";
    a.mitDatum = true;
    a.sicherungsName = "ZarfinSicherung";
    a.iniDatei = LokalerOrdner + "ZARFIN.INI";
    a.programmTitel = "Zarfin für Windows";
    a.iniAbschnitt = "Backup";
    a.höhe = fenster.höhe;
    a.breite = fenster.breite;
    a.links = fenster.links;
    a.oben = fenster.oben;
    a.fensterPositionenAktiv = ModaleFensterPositionenAktiv;
    a.hilfeDatei = HilfeDatei;
    a.hilfeKontext = sichern ? 190 : 191;
    a.variableSchriftgröße = VariableSchriftgröße;
    return a;
}

void DatensicherungBefehl(bool sichern, const DatensicherungUmgebung& umgebung) {
    DatenbankSchließen();
    optionenVorDemAufruf(sichern);
    ArbeitsplatzOptionenSpeichern(umgebung.fenster, DatenbankPfad);
    umgebung.komponente(DatensicherungAufrufBilden(sichern, umgebung.fenster));
    // A restored ZARFIN.INI carries the True written before its backup.
    if (!sichern && TextAlsSchalter(IniLesen("Window State", "ININeuLesen", "False")).value_or(false))
        ArbeitsplatzOptionenLaden(umgebung.bildschirmHöhe);
    // With an empty path or a missing file the command ends with no database open. The argument is
    // true after a restore, false after a backup.
    if (!DatenbankPfad.isEmpty() && DateiVorhanden(DatenbankPfad)) DatenbankÖffnen(!sichern);
}

void DatensicherungBeimBeenden(const DatensicherungUmgebung& umgebung) {
    // Without right 8 the exit goes on with no backup and no message from here.
    if (!RechtPrüfen(8)) return;
    optionenVorDemAufruf(true);
    umgebung.komponente(DatensicherungAufrufBilden(true, umgebung.fenster));
}

} // namespace zarfin
