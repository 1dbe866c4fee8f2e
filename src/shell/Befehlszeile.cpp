/*
 * Turns the program's arguments into a Startschalter. The arguments are first joined to one line,
 * which BefehlszeileZerlegen cuts at the switches and BefehlszeileAuswerten reads part by part.
 * Both steps use the same word list, so a word added there is also recognised as a place to cut.
 */
#include "shell/Befehlszeile.h"

#include <array>

namespace zarfin {

namespace {
// The order in which a part is tested; the first word found decides.
constexpr std::array<const char*, 9> kSchalter = {"NOMULTI",    "NOSATZSPERRE", "MDB:",
                                                  "NOMENU",     "NOSPEICHERNMENU", "STRUKTURTEST",
                                                  "MAXLOCKS",   "XPCHECKEIN",   "XPCHECKAUS"};

// An `ab` at the end of the text leaves an empty rest and gives false, so a closing "/" does not
// split.
bool schalterFolgt(const QString& text, qsizetype ab) {
    const QStringView rest = QStringView(text).mid(ab);
    for (const char* wort : kSchalter)
        if (rest.startsWith(QLatin1String(wort), Qt::CaseInsensitive)) return true;
    return false;
}
} // namespace

QString Befehlszeile(const QStringList& argumente) {
    return argumente.join(' ');
}

// "/NOMULTI /MDB:/d/a.mdb" becomes "", "NOMULTI " and "MDB:/d/a.mdb"; the text before the first
// switch is a part too, even when empty.
QStringList BefehlszeileZerlegen(const QString& befehlszeile) {
    QStringList teile;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < befehlszeile.size(); ++i) {
        if (befehlszeile[i] != '/' || !schalterFolgt(befehlszeile, i + 1)) continue;
        teile << befehlszeile.mid(anfang, i - anfang);
        anfang = i + 1;
    }
    teile << befehlszeile.mid(anfang);
    return teile;
}

Startschalter BefehlszeileAuswerten(const QString& befehlszeile,
                                    const std::function<bool(const QString&)>& dateiVorhanden) {
    Startschalter s;
    if (befehlszeile.trimmed().isEmpty()) return s;
    for (const QString& teil : BefehlszeileZerlegen(befehlszeile)) {
        const char* gefunden = nullptr;
        for (const char* wort : kSchalter)
            if (teil.contains(QLatin1String(wort), Qt::CaseInsensitive)) {
                gefunden = wort;
                break;
            }
        if (!gefunden) continue;
        const QLatin1String wort(gefunden);
        if (wort == QLatin1String("NOMULTI")) s.exklusiv = true;
        else if (wort == QLatin1String("NOSATZSPERRE")) s.keineSatzsperre = true;
        else if (wort == QLatin1String("MDB:")) {
            // The path is the text from the fifth character on: MDB: must open the part.
            const QString pfad = teil.mid(4).trimmed();
            // A missing file leaves `datenbank` as it was, perhaps set by an earlier part.
            if (!pfad.isEmpty() && dateiVorhanden(pfad)) s.datenbank = pfad;
        } else if (wort == QLatin1String("NOMENU")) s.ohneMenüLayout = true;
        else if (wort == QLatin1String("NOSPEICHERNMENU")) s.menüNichtSpeichern = true;
        else if (wort == QLatin1String("STRUKTURTEST")) s.strukturTest = true;
        else if (wort == QLatin1String("MAXLOCKS")) s.maxLocks = true;
        else if (wort == QLatin1String("XPCHECKEIN")) s.xpPrüfung = true;
        else s.xpPrüfung = false;
    }
    // `xpPrüfung` is still without a value here if neither XP word occurred, which differs from
    // false.
    return s;
}

} // namespace zarfin
