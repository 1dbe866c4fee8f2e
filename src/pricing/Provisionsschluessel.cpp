/*
 * Holds the data side of the commission keys and of their assignment to agents. The keys go from
 * the shared arrays into a working table and come back through ProvisionsschlüsselSpeichern, which
 * replaces the arrays only after the commit. For the assignments, ZuordnungenSQL supplies the
 * stored columns, while VertreterSuchname and SchlüsselProzent work out the texts of the two
 * computed ones. VertreterSuchname looks its names up in the hash that VertreterLesen builds.
 */
#include "pricing/Provisionsschluessel.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "core/ArbeitsplatzOptionen.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <array>

namespace zarfin {

grid::ColumnSet Zuordnungsspalten(int breite, const QString& titel) {
    // The three names match the columns returned by ZuordnungenSQL; the two empty ones mark the
    // computed columns, which have no field behind them.
    grid::ColumnSet spalten = grid::plainColumns({"Vertreter", "", "Schlüssel", "", "Bemerkung"});
    const char* überschriften[5] = {"Vertreter", "Suchname", "Schlüssel", "Prozent", "Bemerkung"};
    const double anteil[5] = {0.12, 0.2, 0.12, 0.12, 0.3};
    for (int c = 0; c < 5; ++c) {
        grid::Column& s = spalten.columns[c];
        s.caption = QString::fromUtf8(überschriften[c]);
        // The shares add up to 0.86: at a width of 10000 the columns take 8600, and
        // extendRightColumn lets the last one fill the rest.
        s.width = int(breite * anteil[c]);
        if (c == SpSuchname || c == SpProzent) {
            s.numberFormat = grid::kFormatTextEvent;
            s.locked = true;
            s.redText = kFehlt;
        }
    }
    spalten.columns[SpProzent].alignment = grid::AlignRight;
    spalten.caption = titel;
    spalten.alternatingRows = !OhneZebramuster;
    spalten.extendRightColumn = true;
    return spalten;
}

void SchlüsselTabelleFüllen(grid::DatenArray& tabelle) {
    // The bounds are inclusive, giving rows 0 to 199 and columns 0 to 2.
    tabelle.ReDim(0, kProvisionsschlüssel - 1, 0, 2);
    tabelle.setColumnType(0, grid::DatenArray::Text);
    tabelle.setColumnType(1, grid::DatenArray::Zahl);
    tabelle.setColumnType(2, grid::DatenArray::Zahl);
    for (int n = 0; n < kProvisionsschlüssel; ++n) {
        tabelle.setValue(n, 0, ProvisionsBemerkungen[std::size_t(n)]);
        tabelle.setValue(n, 1, n);
        tabelle.setValue(n, 2, double(ProvisionsSätze[std::size_t(n)]));
    }
}

bool ProvisionsschlüsselSpeichern(const grid::DatenArray& tabelle) {
    // The new values are collected here first, so a failure halfway leaves the shared arrays
    // untouched.
    std::array<QString, kProvisionsschlüssel> bemerkungen;
    std::array<float, kProvisionsschlüssel> sätze{};
    try {
        database::Transaktion transaktion;
        for (int n = 0; n < kProvisionsschlüssel; ++n) {
            // The key number comes from the row position, not from column 1, so the rows must keep
            // the order SchlüsselTabelleFüllen gave them.
            const QString nr = QString::number(n);
            const QVariant satz = tabelle.Value(n, 2);
            bemerkungen[std::size_t(n)] = tabelle.Value(n, 0).toString();
            sätze[std::size_t(n)] = satz.toFloat();
            // The first failed write returns before commit(), so the keys already written are not
            // kept either. A Null rate is written as 0, which agrees with the 0 that toFloat()
            // puts into sätze.
            if (!EinstellungSchreiben("VertreterProvisionBemerkung" + nr + ":", bemerkungen[std::size_t(n)]) ||
                !EinstellungSchreiben("VertreterProvision" + nr + ":", WertAlsText(satz.isNull() ? QVariant(0.0) : satz)))
                return false;
        }
        transaktion.commit();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ProvisionsschlüsselSpeichern"), fehler);
        return false;
    }
    ProvisionsBemerkungen = bemerkungen;
    ProvisionsSätze = sätze;
    return true;
}

QString ZuordnungenSQL(const QString& suchtext) {
    QString sql = QStringLiteral("SELECT VertreterNr as Vertreter, Provision as Schlüssel, Bemerkung FROM VertreterSchlüssel");
    // likeLiteral is applied to the search text alone, before the outer asterisks are added, so
    // only those act as wildcards: "Mey" searches for *Mey*.
    if (!suchtext.isEmpty())
        sql += " WHERE VertreterNr IN(SELECT OPkontoNr FROM Kunden WHERE Suchname LIKE " +
               jet::sql::quoted('*' + jet::sql::likeLiteral(suchtext) + '*') + ")";
    return sql + QStringLiteral(" ORDER BY  VertreterNr ASC, Provision ASC");
}

QHash<QString, QString> VertreterLesen() {
    QHash<QString, QString> vertreter;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT OPKontoNr, Suchname FROM Kunden Where  ") + VertreterBedingung(), jet::dbOpenDynaset,
            jet::dbReadOnly);
        for (; !satz.Eof(); satz.MoveNext()) {
            const QString nummer = satz.value(QStringLiteral("OPKontoNr")).toString();
            // insert() would overwrite the name of a number already present, hence the check.
            if (!vertreter.contains(nummer)) vertreter.insert(nummer, satz.value(QStringLiteral("Suchname")).toString());
        }
    } catch (const std::exception& fehler) {
        // After a failure the caller gets the agents read so far, possibly none, and
        // VertreterSuchname then shows the others as "fehlt".
        jet::logError(QStringLiteral("VertreterLesen"), fehler);
    }
    return vertreter;
}

QString KontenSQL() { return QStringLiteral("SELECT * FROM Kunden"); }

// VertreterLesen and VertreterSQL share this condition, so the name lookup and the selection list
// agree on which accounts are agents.
QString VertreterBedingung() { return QStringLiteral("OPKontoArt = 'V'"); }

QString VertreterSQL() { return KontenSQL() + QStringLiteral(" WHERE ") + VertreterBedingung(); }

QString VertreterSuchname(const QHash<QString, QString>& vertreter, const QVariant& nummer) {
    // The hash is keyed by text, so the number has to be turned into text before the lookup.
    const QString text = WertAlsText(nummer);
    if (text.isEmpty()) return {};
    const auto gefunden = vertreter.constFind(text);
    return gefunden == vertreter.cend() ? kFehlt : *gefunden;
}

QString SchlüsselProzent(const QVariant& schlüssel, const std::function<QVariant(int)>& satz) {
    if (schlüssel.isNull() || WertAlsText(schlüssel).isEmpty()) return {};
    bool ok = false;
    const int n = WertAlsText(schlüssel).toInt(&ok);
    // Text that is no whole number counts as unknown too: "199" reaches satz, while "200" and
    // "abc" give "fehlt". So satz is only called with 0 to 199 and may use its argument as an
    // index.
    if (!ok || n < 0 || n >= kProvisionsschlüssel) return kFehlt;
    return WertAlsText(satz(n));
}

} // namespace zarfin
