/*
 * Reads and changes text lengths and default values directly in the schema of a fixed set of
 * tables. StrukturFelderLesen returns its rows grouped by table, and StrukturenÄndern builds on
 * that grouping: it first sets the defaults table by table, then resizes text fields one by one,
 * so a resized field takes its new default along. A failure at one table or field is logged and
 * the work goes on with the next, and the counts in the result cover only what succeeded.
 */
#include "admin/Datenstrukturen.h"

#include "core/FührendeZahl.h"
#include "database/HauptDatenbank.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/log/ErrorLog.h"

#include <QHash>
#include <cmath>
#include <optional>

namespace zarfin {

namespace {

// The closing semicolon is needed: further names are appended straight to this text, and the
// lookup searches for a field name together with its semicolon.
const QString kGemeinsam = QStringLiteral("Nummer;Suchname;Geändert_am;Geändert_durch;LetzterUmsatz;VertreterNr;VertreterNr2;");

QString ausschlussText(const QString& tabelle) {
    static const QHash<QString, QString> texte = {
        {QStringLiteral("Artikel"), kGemeinsam},
        {QStringLiteral("Kunden"), kGemeinsam + "OPKontoArt;OPKontoNr;"},
        {QStringLiteral("Textbausteine"), kGemeinsam + "Kalkulationsart;Textart;"},
        {QStringLiteral("Vorgang"),
         kGemeinsam + "Vorgangsart;KundenNr;SystemComputerName;SystemAnwenderName;SystemAktuelleZeit;"},
        {QStringLiteral("Vorgangszeilen"), QStringLiteral("ArtikelNr;Zeilenart;")},
    };
    // A table without an entry yields an empty text, so none of its fields is excluded.
    return texte.value(tabelle);
}

// Accepts an empty default, so that a date's default can be cleared, and the three clock functions
// with or without one leading equals sign: "= now()" passes, "=Date()+14" does not.
bool uhrVorgabe(const QString& vorgabe) {
    QString v = vorgabe.trimmed();
    if (v.startsWith(u'=')) v = v.mid(1).trimmed();
    return v.isEmpty() || v.compare(u"Date()", Qt::CaseInsensitive) == 0 || v.compare(u"Now()", Qt::CaseInsensitive) == 0 ||
           v.compare(u"Time()", Qt::CaseInsensitive) == 0;
}

// The defaults of one table that differ from its schema's, set in one rewrite.
int vorgabenSetzen(const jet::Database& db, const QString& tabelle, const QList<const Strukturfeld*>& zeilen) {
    int geändert = 0;
    try {
        jet::TableDef td = db.TableDefs()[tabelle];
        td.ChangeFields([&] {
            for (const Strukturfeld* z : zeilen) {
                jet::Field feld = td.Fields()[z->feld];
                // Compared before the date check, so a date default that already stands in the
                // schema and was left alone is neither refused nor logged.
                if (feld.DefaultValue() == z->vorgabe) continue;
                if (feld.Type() == jet::dbDate && !uhrVorgabe(z->vorgabe)) {
                    errorlog::note("Strukturen.Vorgabe " + tabelle + "." + z->feld, 0,
                                   "Keine Vorgabe für ein Datum: " + z->vorgabe);
                    continue;
                }
                feld.setDefaultValue(z->vorgabe);
                ++geändert;
            }
        });
    } catch (const std::exception& fehler) {
        jet::logError("Strukturen.Vorgaben " + tabelle, fehler);
        // The callback counts as it goes, so a failure drops the whole count rather than report
        // fields whose rewrite may not have finished.
        return 0;
    }
    return geändert;
}

// Looks a text field up afresh by name. A missing table, a missing field and a field of another
// type all give nullopt, which StrukturenÄndern takes as nothing to do.
std::optional<jet::Field> textfeld(const jet::Database& db, const QString& tabelle, const QString& feld) {
    try {
        jet::TableDef td = db.TableDefs()[tabelle];
        if (!td.Fields().Contains(feld)) return std::nullopt;
        jet::Field f = td.Fields()[feld];
        if (f.Type() != jet::dbText) return std::nullopt;
        return f;
    } catch (const jet::JetError& fehler) {
        // An audit table a file does not have is passed over.
        jet::logIgnored("Strukturen.Feld " + tabelle + "." + feld, fehler);
        return std::nullopt;
    }
}

} // namespace

const QStringList& StrukturTabellen() {
    static const QStringList tabellen = {QStringLiteral("Artikel"), QStringLiteral("Kunden"), QStringLiteral("Textbausteine"),
                                         QStringLiteral("Vorgang"), QStringLiteral("Vorgangszeilen")};
    return tabellen;
}

// A field "Name" of Kunden would be left out, because "Name;" is found at the end of "Suchname;";
// in Vorgangszeilen the same name would be listed.
bool StrukturFeldAusgeschlossen(const QString& tabelle, const QString& feld) {
    return ausschlussText(tabelle).contains(feld + u';', Qt::CaseInsensitive);
}

QList<Strukturfeld> StrukturFelderLesen(const jet::Database& db) {
    QList<Strukturfeld> felder;
    for (const QString& tabelle : StrukturTabellen()) {
        jet::TableDef td;
        try {
            td = db.TableDefs()[tabelle];
        } catch (const jet::JetError& fehler) {
            jet::logError("Strukturen.Tabelle " + tabelle, fehler);
            continue;
        }
        for (const jet::Field& f : td.Fields()) {
            if (StrukturFeldAusgeschlossen(tabelle, f.Name())) continue;
            if (f.Type() == jet::dbText)
                felder.append({tabelle, f.Name(), QStringLiteral("Text"), QString::number(f.Size()), f.DefaultValue()});
            else if (f.Type() == jet::dbDate)
                felder.append({tabelle, f.Name(), QStringLiteral("Datum"), QStringLiteral("Fix"), f.DefaultValue()});
        }
    }
    return felder;
}

// Both limits are included and fractions pass: a typed value of 20.5 is accepted here and becomes
// 20 in StrukturLänge.
bool StrukturLängeGültig(const QString& text) {
    const std::optional<double> wert = input::readNumber(text);
    return wert && *wert >= 1 && *wert <= 255;
}

int StrukturLänge(const QString& text) {
    const double wert = FührenderZahlwert(text);
    // The limit keeps the value within the range of int before the cast; beyond it the result is
    // 0, which StrukturenÄndern skips. 20.5 gives 20, 21.5 gives 22.
    return std::abs(wert) < 1e6 ? int(std::nearbyint(wert)) : 0;
}

Strukturänderung StrukturenÄndern(jet::Database& db, const QList<Strukturfeld>& felder) {
    Strukturänderung ergebnis;
    QList<const Strukturfeld*> zeilen;
    for (int i = 0; i < felder.size(); ++i) {
        zeilen.append(&felder[i]);
        // Rows are collected until the next one names another table: for Artikel, Artikel, Kunden
        // the defaults are set at index 1 with two rows and at index 2 with one. A list not
        // grouped by table would cause several rewrites of the same table.
        if (i + 1 < felder.size() && felder[i + 1].tabelle == felder[i].tabelle) continue;
        ergebnis.vorgaben += vorgabenSetzen(db, felder[i].tabelle, zeilen);
        zeilen.clear();
    }
    for (const Strukturfeld& z : felder) {
        const std::optional<jet::Field> feld = textfeld(db, z.tabelle, z.feld);
        // Date rows end here, since their field is not a text field; their length "Fix" is never
        // used as a number.
        if (!feld) continue;
        const int länge = StrukturLänge(z.länge);
        if (länge < 1 || länge > 255) continue;
        if (feld->Size() != länge && FeldGrößeÄndern(db, z.tabelle, z.feld, länge)) ++ergebnis.längen;
        // Reached also when the master field already had the length or its change failed, so the
        // audit field is still brought to the requested length.
        if (z.tabelle != u"Kunden" && z.tabelle != u"Artikel" && z.tabelle != u"Textbausteine") continue;
        const QString protokoll = "Protokoll" + z.tabelle;
        const std::optional<jet::Field> kopie = textfeld(db, protokoll, z.feld);
        if (kopie && kopie->Size() != länge) FeldGrößeÄndern(db, protokoll, z.feld, länge);
    }
    return ergebnis;
}

QString StrukturZusammenfassung(const Strukturänderung& änderung) {
    return QStringLiteral("Es wurden folgende Änderungen vorgenommen:\r\rFelder mit geändertem Vorgabewert: %1\r"
                          "Felder mit geänderter Feldgröße: %2")
        .arg(änderung.vorgaben)
        .arg(änderung.längen);
}

// The order protects the data: the copy is appended and filled before the old field is deleted,
// and it can take the old name only once that name is free. An error before the deletion leaves
// the old field with its values in place.
bool FeldGrößeÄndern(jet::Database& db, const QString& tabelle, const QString& feld, int länge) {
    const QString schritt = "Strukturen.Feldgröße " + tabelle + "." + feld;
    const QString kopieName = feld + "_NeuKopie_0";
    try {
        jet::TableDef td = db.TableDefs()[tabelle];
        const jet::Field alt = td.Fields()[feld];
        jet::Field neu = td.CreateField(kopieName, alt.Type(), länge);
        // The properties are carried over before Append, while the new field is not yet part of
        // the table.
        neu.setAttributes(alt.Attributes());
        neu.setDefaultValue(alt.DefaultValue());
        neu.setRequired(alt.Required());
        neu.setAllowZeroLength(alt.AllowZeroLength());
        neu.setOrdinalPosition(alt.OrdinalPosition());
        td.Fields().Append(neu);
        // Our engine refuses a value longer than its field: the copy cuts it.
        db.Execute("UPDATE " + jet::sql::name(tabelle) + " SET " + jet::sql::name(kopieName) + " = Left(" + jet::sql::name(feld) +
                       ", " + QString::number(länge) + ")",
                   jet::dbFailOnError);
        td.Fields().Delete(feld);
        td.Fields()[kopieName].setName(feld);
        return true;
    } catch (const std::exception& fehler) {
        jet::logError(schritt, fehler);
        return false;
    }
}

Strukturöffnung StrukturDatenbankÖffnen(const QString& pfad) {
    Strukturöffnung ö;
    try {
        // When this throws, the connection stays as constructed, and a filled message tells the
        // caller not to use it.
        ö.db = HauptArbeitsbereich.OpenDatabase(pfad, true);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Strukturen.Öffnen"), fehler);
        ö.meldung = jet::errorMessage(QStringLiteral("Die Zarfin-Datenbank kann nicht exklusiv geöffnet werden.\r"
                                                     "Bitte schließen Sie sie an allen anderen Arbeitsplätzen."),
                                      fehler);
    }
    return ö;
}

} // namespace zarfin
