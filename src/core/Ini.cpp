/*
 * Reads and writes single keys of ZARFIN.INI and settles which folder is the local one. The file's
 * path is formed from LokalerOrdner at each call, so changing that variable redirects all later
 * reads and writes. The two functions that set the folder rely on this and also pass the result on
 * as the data folder.
 */
#include "core/Ini.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/TextHilfen.h"
#include "platform/profile/Profile.h"
#include "platform/system/StoredOutput.h"

#include <QFileInfo>

namespace zarfin {

QString IniDatei() { return LokalerOrdner + QStringLiteral("ZARFIN.INI"); }

QString IniLesen(const QString& abschnitt, const QString& schlüssel, const QString& vorgabe) {
    return profile::readString(DateisystemPfad(IniDatei()), abschnitt, schlüssel, vorgabe);
}

bool IniSchreiben(const QString& abschnitt, const QString& schlüssel, const QVariant& wert) {
    // Values without a text form are turned away before the file is touched.
    if (wert.isNull() || !wert.canConvert<QString>()) return false;
    return profile::writeString(DateisystemPfad(IniDatei()), abschnitt, schlüssel, WertAlsText(wert));
}

QString OrdnerOderVorgabe(const QString& ordner, const QString& vorgabe) {
    if (!ordner.isEmpty() && QFileInfo::exists(DateisystemPfad(ordner))) return PfadMitSchrägstrich(ordner);
    return PfadMitSchrägstrich(vorgabe);
}

namespace {
const QString kLokalerOrdnerSchlüssel = QStringLiteral("VerzeichnisZusatzdateienLokal");
const QString kAbschnitt = QStringLiteral("Window State");
} // namespace

void LokalerOrdnerEinrichten() {
    // Must come first: IniLesen looks in LokalerOrdner, and the key naming the local folder lives
    // in the program folder's file. A missing key reads as "" and leads back to the program
    // folder.
    LokalerOrdner = ProgrammOrdner;
    LokalerOrdner = OrdnerOderVorgabe(IniLesen(kAbschnitt, kLokalerOrdnerSchlüssel, QString()), ProgrammOrdner);
    system::setDataFolder(DateisystemPfad(LokalerOrdner));
}

bool InstallationsoptionLesen(const QString& schlüssel) {
    // The path is spelled out because IniDatei() follows LokalerOrdner, which may already point
    // elsewhere.
    const QString wert = profile::readString(DateisystemPfad(ProgrammOrdner + QStringLiteral("ZARFIN.INI")),
                                             QStringLiteral("Installation"), schlüssel, QString());
    return TextAlsSchalter(wert).value_or(false);
}

void LokalerOrdnerVerlegen(const QString& ordner) {
    // Turns IniSchreiben to the program folder's file, where the next start looks for the key;
    // only afterwards does the new folder take effect.
    LokalerOrdner = ProgrammOrdner;
    IniSchreiben(kAbschnitt, kLokalerOrdnerSchlüssel, ordner);
    LokalerOrdner = PfadMitSchrägstrich(ordner);
    system::setDataFolder(DateisystemPfad(LokalerOrdner));
}

} // namespace zarfin
