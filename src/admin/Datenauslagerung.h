// The archive file beside the company file ("<name>.EXTERN.BAK"): made from the
// template with every table empty, the query of the transactions or contacts to
// move, and the move out of or back into the company file, which copies
// headers, their lines and contacts and optionally deletes the source rows, in
// one transaction over both files.
#pragma once

#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace zarfin {

enum class Auslagerungsdaten { Keine, Vorgänge, Kontakte };
enum class Auslagerungsrichtung { Keine, Auslagern, Einstellen };

struct Auslagerungsauswahl {
    Auslagerungsdaten daten = Auslagerungsdaten::Keine;
    Auslagerungsrichtung richtung = Auslagerungsrichtung::Keine;
    std::optional<QDate> von, bis;
    int vorgangsart = 0; // 0 all, 1 to 6 the letters of "RGLANB"
    bool löschen = false; // delete the source rows after the copy
};

// The archive of the company file: every ".MDB" replaced by ".EXTERN.BAK" in
// any letter case; nullopt when the name holds none (the archive would be the
// company file itself).
std::optional<QString> ArchivPfad(const QString& datenbankPfad);
inline const QString KeinArchivMeldung =
    QStringLiteral("Der Name der Zarfin-Datenbank endet nicht auf \".MDB\".\rEine externe Datenbank kann daneben nicht "
                   "angelegt werden, weil sie die Zarfin-Datenbank selbst wäre.");

// Makes the archive from the template (compacted, every table emptied) when it
// is missing and opens it in the default workspace; the message of a failure.
struct Archivöffnung {
    jet::Database archiv;
    QString meldung; // empty when it is open
};
Archivöffnung ArchivÖffnen(const QString& vorlage, const QString& archivPfad, bool exklusiv);

// "SELECT * FROM Vorgang WHERE (...) AND (...) ORDER BY Vorgangsdatum"; empty
// while data kind or direction is "none".
QString AuslagerungsAbfrage(const Auslagerungsauswahl& a);

// The preview: the rows the move would take, from the side they come from.
jet::Recordset AuslagerungsVorschau(const Auslagerungsauswahl& a, const jet::Database& archiv);

inline const QString VorschauTitel = QStringLiteral("Vorschau der zu bearbeitenden Daten");
QString AktionsText(Auslagerungsrichtung richtung);
QString AuslagerungsFrage(Auslagerungsrichtung richtung, qint64 anzahl, const QString& archivPfad);

struct Auslagerungsergebnis {
    bool erledigt = false;
    qint64 zeilen = 0; // headers or contacts copied
    QString meldung;
};

// Copies every row of the query from source to target (headers keep their
// `Nummer` unless the target has it, their lines follow the number they get),
// deletes the source rows when asked, all in one transaction of the default
// workspace; a failure rolls both files back.
Auslagerungsergebnis DatenVerschieben(const Auslagerungsauswahl& a, const jet::Database& archiv);

} // namespace zarfin
