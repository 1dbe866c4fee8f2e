// The e-invoice dialog's work without its window: the XML under a name made
// from a template, the check table as a CSV file, one family of e-invoice
// settings copied from another company database, and the mail that carries
// the XML. Each returns its outcome; the window shows it.
#pragma once

#include "correspondence/MailSenden.h"
#include "einvoice/ERechnung.h"
#include "platform/log/Ergebnis.h"

#include <QString>

namespace zarfin {

namespace grid {
class DatenArray;
}
namespace jet {
class Recordset;
}

// The profile of a format-list index; "" for none (the company's profile counts).
QString ERgProfil(int Format);

// The file of a generation: `Ordner` (kept as it is) and the template `Name`
// with ".xml" appended unless it ends so (any case). A template with "{" gets
// the transaction's fields and date variables, "{ZugferdVersion}" and
// "{Kunden.Suchname}", every value cleaned of \ / : * ? " < > | and ".." so it
// cannot leave the folder, and "/", "*", "?", "<", ">" of the name become "_";
// a template without "{" stays as typed ("\" naming a sub-folder).
QString ERgDateiname(const QString& Ordner, const QString& Name, const jet::Recordset& Vorgang, const QString& Profil,
                     const QString& KundenSuchname);

struct ERgErzeugung {
    QString Pfad;
    QString Profil;
    ERechnungsergebnis Ergebnis;
    QList<Prüfzeile> Fehlend; // what the profile requires and the data lack: no file is written
    bool abgebrochen = false; // the user kept the existing file: nothing is written
    bool erzeugt = false;     // the file is complete for its profile; when not, an old file stays as it was
};
// Writes the XML of the transaction (format index, or the company's profile
// for none) under the templated name. An existing file of that name is
// replaced only after the user's "Ja", the preview's too (its name comes from the
// company settings as well); only one of `Eigene`, the files this window has
// written itself, without a question.
ERgErzeugung ERgErzeugen(const QString& Ordner, const QString& Name, const jet::Recordset& Vorgang, int Format,
                         const QString& KundenSuchname, const QStringList& Eigene = {});

// The information after a generation (lines joined by CR).
QString ERgErzeugtHinweis(const QString& Pfad, const QString& IdentNr);

// The check table as a file: the three captions joined by ";", CR LF, then the
// rows as they stand, CR LF between them and none after the last.
QString PrüfungstabelleText(const grid::DatenArray& Tabelle);
// Appends to the check table the buyer's name and street lines as the
// e-invoice writes them (area "Empfänger in der E-Rechnung"), those not empty.
void ERgKäuferZeigen(grid::DatenArray& Tabelle, const jet::Recordset& Vorgang);
// The folder of the company database, "ERechnungPrüfung_" + document number + ".CSV".
QString PrüfungstabellePfad(const QString& IdentNr);
Ergebnis PrüfungstabelleSpeichern(const grid::DatenArray& Tabelle, const QString& Pfad);

// The families the copy offers, in the order of its options.
enum class ERgKopierart { Absenderdaten = 0, Empfängerdaten = 1, Mengeneinheiten = 2 };
QString ERgKopierartText(ERgKopierart Art);
QString ERgKopierFrage(ERgKopierart Art, const QString& Quelle);
// Replaces the family's rows by those of the database `Quelle` in one
// transaction: failed (the old rows kept) when either statement fails.
Ergebnis ERgEinstellungenKopieren(ERgKopierart Art, const QString& Quelle);

// The mail of the XML: subject and text with the transaction's, the customer's
// (KundenSatz) and the date placeholders, the recipient as typed, with the
// option the text's blanks as no-break spaces, the XML attached.
EMailNachricht ERgMailBauen(const QString& An, const QString& Betreff, const QString& Text, bool LeerzeichenErsetzen,
                            const QString& Anhang, const jet::Recordset& Vorgang);
// The "mailto:" link with the attachment in double quotes behind it.
QString ERgMailtoLink(const EMailNachricht& Mail, bool SonderzeichenUmwandeln);
inline const QString ERgMailStartfehler =
    QStringLiteral("Fehler beim Initialisieren der EMail-Funktion über die Report-Funktionen!");

} // namespace zarfin
