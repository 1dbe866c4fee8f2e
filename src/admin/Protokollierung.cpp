/*
 * Builds the SQL statements and the grid layout for the audit log of one kind of master data.
 * ProtokollartVon supplies the table and key names, and the query functions put them into
 * statements they only return as text.
 */
#include "admin/Protokollierung.h"

#include "platform/jet/sql/Quoting.h"

#include <algorithm>

namespace zarfin {

// Values other than 1 and 2 lead to the text blocks, not only 4; there is no error for an unknown
// kind.
Protokollart ProtokollartVon(int art) {
    Protokollart p;
    p.art = art;
    p.Stammtabelle = art == 1 ? QStringLiteral("Artikel") : art == 2 ? QStringLiteral("Kunden") : QStringLiteral("Textbausteine");
    p.Protokolltabelle = QStringLiteral("Protokoll") + p.Stammtabelle;
    p.Schlüsselfeld = art == 2 ? QStringLiteral("OPKontoNr") : QStringLiteral("Nummer");
    return p;
}

QString SchlüsselKriterium(const Protokollart& p, const QString& schlüssel) {
    return p.Schlüsselfeld + QStringLiteral(" = ") + jet::sql::quoted(schlüssel);
}

QString ÄnderungslisteAbfrage(const Protokollart& p, const QString& schlüssel) {
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY Geändert_am DESC")
        .arg(p.Protokolltabelle, p.Schlüsselfeld, jet::sql::quoted(schlüssel));
}

QString LöschlisteAbfrage(const Protokollart& p) {
    return QStringLiteral("SELECT * FROM %1 WHERE ISDATE(Gelöscht_am) ORDER BY %2 ASC, Gelöscht_am DESC")
        .arg(p.Protokolltabelle, p.Schlüsselfeld);
}

QStringList ProtokollSpaltenfolge(const QStringList& felder, const QString& schlüsselfeld, bool protokoll) {
    // Compares without regard to case but returns the spelling of `felder`, so the exact
    // comparisons below recognise the fields already placed. A missing field gives an empty name
    // and is skipped.
    const auto gefunden = [&felder](const QString& name) {
        const auto it = std::find_if(felder.cbegin(), felder.cend(),
                                     [&name](const QString& f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
        return it == felder.cend() ? QString() : *it;
    };
    QStringList vorne{schlüsselfeld, QStringLiteral("Geändert_durch"), QStringLiteral("Geändert_am")};
    if (protokoll) vorne << QStringLiteral("Gelöscht_am");
    QStringList folge;
    for (const QString& name : vorne)
        if (const QString feld = gefunden(name); !feld.isEmpty()) folge << feld;
    // Moved to the end only in audit grids; elsewhere a field LfdNr keeps its place.
    const QString lfdNr = protokoll ? gefunden(QStringLiteral("LfdNr")) : QString();
    for (const QString& feld : felder)
        if (!folge.contains(feld) && feld != lfdNr) folge << feld;
    if (!lfdNr.isEmpty()) folge << lfdNr;
    return folge;
}

int SynchronSpalte(int andereSpalte, bool vonAktuellerListe) {
    // From the current list, column 3 becomes 4; the other way, 4 becomes 3, and 0 stays 0 instead
    // of -1.
    return std::max(0, vonAktuellerListe ? andereSpalte + 1 : andereSpalte - 1);
}

} // namespace zarfin
