// The stored texts of the e-mail composer in Einstellungen: named templates
// per calling window ("EMailVorlage" + group word + a five-digit number,
// numbered 1 to n without gaps) and the last mail ("EMailZuletztBenutzt" +
// group word). Both keep subject and text in Memowert as subject, "|", text.
#pragma once

#include "platform/log/Ergebnis.h"

#include <QList>
#include <QString>

namespace zarfin {

// "Kunden" for the persons' accounts (2), "Vorgang" for transactions (3),
// "SerienBrief" for every other call kind.
QString EMailGruppenwort(int Art);
QString EMailVorlagenPräfix(int Art);
QString EMailZuletztSchlüssel(int Art);

// Subject and text from a stored memo: the subject up to the first "|", the
// text all after it, so a text holding "|" comes back whole.
struct EMailTexte {
    QString Betreff, Text;
};
EMailTexte EMailMemoTeilen(const QString& Memo);

struct EMailVorlage {
    QString Schlüssel, Betreff, Text, Name;
};

// The templates of the prefix in key order; empty when they cannot be read
// (logged).
QList<EMailVorlage> EMailVorlagenLaden(const QString& Präfix);

// Stores a template under the number Anzahl + 1 (a row with that key is
// overwritten). Failed with the engine's text when the row cannot be written.
Ergebnis EMailVorlageSpeichern(const QString& Präfix, qsizetype Anzahl, const QString& Name, const EMailTexte& Texte);

// Deletes the template's row and gives the ones after it the numbers that
// close the gap, in ascending order so that each new key is free.
Ergebnis EMailVorlageLöschen(const QString& Präfix, const QString& Schlüssel);

// The last mail of the key, trimmed of blanks at both ends before it is split;
// both empty when none is stored.
EMailTexte LetzteEMailLesen(const QString& Schlüssel);
bool LetzteEMailSpeichern(const QString& Schlüssel, const EMailTexte& Texte);

} // namespace zarfin
