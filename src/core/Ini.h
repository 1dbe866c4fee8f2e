// Single keys of the workstation file ZARFIN.INI in LokalerOrdner. Every call
// goes to the file; callers read once and keep the value.
#pragma once

#include <QString>
#include <QVariant>

namespace zarfin {

// LokalerOrdner + "ZARFIN.INI".
QString IniDatei();

// The key's value; `vorgabe` when the key is missing (a key with an empty value
// gives ""). Values are cut to 1023 characters.
QString IniLesen(const QString& abschnitt, const QString& schlüssel, const QString& vorgabe);

// Writes the value in its text form (numbers in the user's format), creating
// section and key. Null is not written. False when the file cannot be written.
bool IniSchreiben(const QString& abschnitt, const QString& schlüssel, const QVariant& wert);

// `ordner` with a trailing separator when it names an existing folder or file,
// else `vorgabe` with a trailing separator.
QString OrdnerOderVorgabe(const QString& ordner, const QString& vorgabe);

// Start-up: LokalerOrdner becomes the folder named by "VerzeichnisZusatzdateienLokal"
// in the program folder's ZARFIN.INI, or the program folder.
void LokalerOrdnerEinrichten();

// Start-up: an installation option, switched on by the installation under
// [Installation] in the program folder's ZARFIN.INI (whatever the local folder);
// off when the key is missing or names no switch.
bool InstallationsoptionLesen(const QString& schlüssel);

// The options dialog moves the local folder: the key goes into the program
// folder's file, then LokalerOrdner is the new folder (with a trailing separator).
void LokalerOrdnerVerlegen(const QString& ordner);

} // namespace zarfin
