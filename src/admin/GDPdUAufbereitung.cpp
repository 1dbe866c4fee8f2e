/*
 * Prepares an export for a date range: it builds the target file name from a template, checks the
 * input, and derives the temporary file and the description folder from the target name. The
 * functions work on names and dates alone and create nothing on disk.
 */
#include "admin/GDPdUAufbereitung.h"

#include "core/DateiHilfen.h"
#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"

#include <QFileInfo>

namespace zarfin {

namespace {

// The same file, also when it is named by another path (links, "..", "./").
bool dieselbeDatei(const QString& a, const QString& b) {
    const QString echtA = QFileInfo(DateisystemPfad(a)).canonicalFilePath();
    // The canonical path of a file that does not exist is empty; without the first test two
    // missing files would count as the same.
    return !echtA.isEmpty() && echtA == QFileInfo(DateisystemPfad(b)).canonicalFilePath();
}

} // namespace

QString GDPdUZeitraum::Bedingung() const {
    // Both end dates are included, and the brackets let the condition be joined to others.
    return "(Vorgangsdatum BETWEEN " + SqlDatum(von) + " AND " + SqlDatum(bis) + ")";
}

QString GDPdUZieldateiErmitteln(const QString& vorlage, const QString& datenbankPfad, const GDPdUZeitraum& zeitraum) {
    QString ziel = vorlage;
    const QString basis = TextErsetztLiefern(datenbankPfad, ".MDB", QString());
    const bool mitOrdner = ziel.contains(u'\\') || ziel.contains(u'/');
    // A template with a folder gets only the database's file name, one without gets its full path:
    // for C:\Daten\Firma.MDB, "D:\Export\{Zarfin-Datenbank}.MDB" becomes D:\Export\Firma.MDB.
    TextErsetzen(ziel, "{Zarfin-Datenbank}", mitOrdner ? DateinameVonPfad(basis) : basis);
    TextErsetzen(ziel, "{Vondatum}", zeitraum.von.toString(QStringLiteral("yyyyMMdd")));
    TextErsetzen(ziel, "{Bisdatum}", zeitraum.bis.toString(QStringLiteral("yyyyMMdd")));
    return ziel;
}

std::optional<QString> GDPdUAbweisung(const std::optional<QDate>& von, const std::optional<QDate>& bis,
                                      const QString& zieldatei, const QString& datenbankPfad) {
    if (!von || !von->isValid() || !bis || !bis->isValid())
        return QStringLiteral("Bitte geben Sie das Von-Datum und das Bis-Datum des Zeitraums ein.");
    // Relies on the check above, as both dates are dereferenced; a range of one day is allowed.
    if (*von > *bis)
        return QStringLiteral("Das Von-Datum darf nicht nach dem Bis-Datum liegen.");
    if (dieselbeDatei(zieldatei, datenbankPfad) || dieselbeDatei(GDPdUTemporäreDatei(zieldatei), datenbankPfad))
        return "Die GDPdU-Datenbank darf nicht die aktive Zarfin-Datenbank sein:\r\r" + zieldatei +
               "\r\rBitte wählen Sie einen anderen Dateinamen.";
    return std::nullopt;
}

QString GDPdUTemporäreDatei(const QString& zieldatei) {
    const qsizetype mdb = zieldatei.indexOf(QStringLiteral(".MDB"), 0, Qt::CaseInsensitive);
    // "Export.mdb" gives "Export.TMP", while "Export.dat" gives "Export.dat.TMP".
    return (mdb < 0 ? zieldatei : zieldatei.left(mdb)) + ".TMP";
}

QString GDPdUBeschreibungsordner(const QString& zieldatei) {
    const QString name = DateinameVonPfad(zieldatei).isEmpty() ? zieldatei : DateinameVonPfad(zieldatei);
    const qsizetype punkt = name.lastIndexOf(u'.');
    // Only a dot inside the file name counts, not one in a folder: "D:\Export\Firma.2024.MDB"
    // gives "D:\Export\Firma.2024". A name with no dot, or only a leading one, gets the suffix
    // instead.
    return punkt > 0 ? zieldatei.left(zieldatei.size() - name.size() + punkt) : zieldatei + "_GDPdU";
}

} // namespace zarfin
