/*
 * Builds the popup lists of placeholders and turns the chosen line into its text in braces.
 * Reading errors are logged and only make a list shorter; both lists still get their closing
 * separator and "Abbruch;Ende". GewählteVariable depends on this ending, since it rejects the last
 * two entries, and on the prefix by which it tells date entries from field entries.
 */
#include "ui/Variablenauswahl.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

namespace zarfin {
namespace {

const QString zeitvariablenPräfix = QStringLiteral("Zeitvariable Vorgangsdatum -> ");

const char* const zeitvariablen[] = {"Jahr",     "Jahr + 1",     "Jahr -1",      "Quartal",
                                     "Quartal + 1", "Quartal - 1", "Monat",     "Monat + 1",
                                     "Monat - 1", "KW",          "KW + 1",      "KW - 1",
                                     "Mon/Jahr",  "Mon/Jahr + 1", "Mon/Jahr - 1", "JJJJMMTT"};

void popupEnde(QStringList& einträge) {
    einträge << QString() << QStringLiteral("Abbruch;Ende");
}

// A field list that cannot be read offers what was read before the failure.
void feldEinträge(const jet::Recordset& satz, bool nurTextfelder, QStringList& einträge) {
    try {
        if (!satz.isOpen()) return;
        for (const jet::Field& f : satz.Fields()) {
            if (f.SourceField().isEmpty()) continue;
            if (nurTextfelder && f.Type() != jet::dbText) continue;
            // A name that already holds a dot stays as it is; otherwise the base table goes in
            // front, so "Preis" of Artikel becomes "Artikel.Preis".
            einträge << (f.Name().contains(u'.') ? f.Name() : f.SourceTable() + u'.' + f.Name());
        }
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("feldEinträge"), fehler);
    }
}

} // namespace

QStringList StammdatenVariablenEinträge(const jet::Recordset* satz, bool mitKunde, bool nurTextfelder, bool mitDatum,
                                        bool ohneSatz) {
    QStringList einträge;
    if (!ohneSatz && satz) feldEinträge(*satz, nurTextfelder, einträge);
    if (mitKunde) feldEinträge(KundenSatz, nurTextfelder, einträge);
    if (mitDatum)
        for (const char* label : zeitvariablen)
            einträge << zeitvariablenPräfix + QString::fromUtf8(label);
    popupEnde(einträge);
    return einträge;
}

QStringList AllgemeineVariablenEinträge() {
    // Separators count as positions too: the report date is choice 2.
    QStringList einträge{QString(), QStringLiteral("Allgemeines.AusgabeReportDatum"), QString()};
    try {
        const QString tabelle = QStringLiteral("Formulartexte");
        for (const jet::Field& f : HauptDatenbank.TableDefs()[tabelle].Fields()) {
            const QString name = f.Name();
            // "Grafik" and "LfdNr" must match exactly, including case; "Brief" and "Mahn" exclude
            // a field wherever they occur in its name, in any case.
            if (name == u"Grafik" || name == u"LfdNr" || name.contains(u"Brief", Qt::CaseInsensitive) ||
                name.contains(u"Mahn", Qt::CaseInsensitive))
                continue;
            einträge << tabelle + u'.' + name;
        }
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("AllgemeineVariablenEinträge"), fehler);
    }
    popupEnde(einträge);
    return einträge;
}

QString GewählteVariable(const QStringList& einträge, int wahl) {
    // With ten entries the choices 1 to 8 pass; 9 is the closing separator and 10 "Abbruch". A
    // list of fewer than three entries allows no choice.
    if (wahl < 1 || wahl > einträge.size() - 2) return {};
    const QString text = einträge[wahl - 1].section(u';', 0, 0);
    if (text.isEmpty()) return {};
    // "Zeitvariable Vorgangsdatum -> Mon/Jahr + 1" gives "{Mon/Jahr+1}". Blanks are removed from
    // date entries only; a field name keeps its own.
    if (text.startsWith(zeitvariablenPräfix))
        return u'{' + text.mid(zeitvariablenPräfix.size()).remove(u' ') + u'}';
    return u'{' + text + u'}';
}

} // namespace zarfin
