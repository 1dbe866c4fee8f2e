/*
 * Turns the choices of the general import into a text of headed sections and back, and keeps such
 * texts as rows of `Einstellungen`. Writing goes from the struct to one text; reading gives no
 * struct but a flat list of values, each with its section, and ImportPosition and ZuweisungLesen
 * interpret the single values. Both directions take the header lines from ImportabschnittKopf, so
 * a header changed there no longer matches texts already stored. Deleting catches an engine error
 * and returns false, while listing the definitions lets it pass to the caller.
 */
#include "exchange/Importdefinition.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

#include <array>

namespace zarfin {

namespace {
// Has to hold every section: the header of one left out would be read as a value of the section
// before it.
constexpr std::array kAbschnitte = {Importabschnitt::ImportDatei,
                                    Importabschnitt::ZielTabelle,
                                    Importabschnitt::QuellTabelle,
                                    Importabschnitt::ZuweisungenNeueDaten,
                                    Importabschnitt::ZuweisungenVorhandeneDaten,
                                    Importabschnitt::IndexZielTabelle,
                                    Importabschnitt::SuchfeldQuellTabelle};
} // namespace

QString ImportabschnittKopf(Importabschnitt abschnitt) {
    switch (abschnitt) {
    case Importabschnitt::ImportDatei: return QStringLiteral("[ImportDatei]");
    case Importabschnitt::ZielTabelle: return QStringLiteral("[ZielTabelle]");
    case Importabschnitt::QuellTabelle: return QStringLiteral("[QuellTabelle]");
    case Importabschnitt::ZuweisungenNeueDaten: return QStringLiteral("[ZuweisungenNeueDaten]");
    case Importabschnitt::ZuweisungenVorhandeneDaten: return QStringLiteral("[ZuweisungenVorhandeneDaten]");
    case Importabschnitt::IndexZielTabelle: return QStringLiteral("[IndexZielTabelle]");
    // Leaves the switch so that the function ends in a return on every path; an enumerator added
    // without its own case would get this header too.
    case Importabschnitt::SuchfeldQuellTabelle: break;
    }
    return QStringLiteral("[SuchfeldQuellTabelle]");
}

QString ImportdefinitionText(const Importdefinition& d) {
    QStringList zeilen;
    // The header is written even when `werte` is empty, so a definition without assignments still
    // has all seven sections.
    const auto abschnitt = [&zeilen](Importabschnitt a, const QStringList& werte) {
        zeilen << ImportabschnittKopf(a) << werte;
    };
    abschnitt(Importabschnitt::ImportDatei, {d.ImportDatei});
    abschnitt(Importabschnitt::ZielTabelle, {QString::number(d.ZielTabelle)});
    abschnitt(Importabschnitt::QuellTabelle, {QString::number(d.QuellTabelle)});
    abschnitt(Importabschnitt::ZuweisungenNeueDaten, d.ZuweisungenNeueDaten);
    abschnitt(Importabschnitt::ZuweisungenVorhandeneDaten, d.ZuweisungenVorhandeneDaten);
    abschnitt(Importabschnitt::IndexZielTabelle, {QString::number(d.IndexZielTabelle)});
    abschnitt(Importabschnitt::SuchfeldQuellTabelle, {QString::number(d.SuchfeldQuellTabelle)});
    QString text;
    // The last line gets its CR LF as well; an empty piece behind it is dropped again by
    // ImportdefinitionWerte.
    for (const QString& zeile : zeilen) text += zeile + QStringLiteral("\r\n");
    return text;
}

QList<Importwert> ImportdefinitionWerte(const QString& text) {
    QList<Importwert> werte;
    std::optional<Importabschnitt> aktuell;
    for (const QString& teil : TextZerlegen(text, QStringLiteral("\r\n"))) {
        bool kopf = false;
        for (Importabschnitt a : kAbschnitte) {
            if (teil == ImportabschnittKopf(a)) {
                aktuell = a;
                kopf = true;
            }
        }
        // Empty pieces give no entry, so a definition stored with an empty ImportDatei yields no
        // value for that section, not an empty one.
        if (kopf || teil.isEmpty() || !aktuell) continue;
        werte.append({*aktuell, teil});
    }
    return werte;
}

// "12" gives 12 and "-1" gives -1, while "-2", "abc" and an empty text give none. The upper end is
// not checked, since the length of the list is not known here.
std::optional<int> ImportPosition(const QString& wert) {
    bool ok = false;
    const int position = wert.toInt(&ok);
    if (!ok || position < -1) return std::nullopt;
    return position;
}

QString ZuweisungText(const QString& zielfeld, const QString& quellfeld) { return zielfeld + " = " + quellfeld; }

Zuweisung ZuweisungLesen(const QString& zeile) {
    const qsizetype gleich = zeile.indexOf(u'=');
    // Without "=" the whole line is the target field and the source field stays empty. Otherwise
    // only the first "=" splits: "Betrag = a=b" gives "Betrag" and "a=b".
    if (gleich < 0) return {zeile.trimmed(), QString()};
    return {zeile.left(gleich).trimmed(), zeile.mid(gleich + 1).trimmed()};
}

QList<GespeicherteImportdefinition> ImportdefinitionenLesen() {
    QList<GespeicherteImportdefinition> liste;
    // The query returns only names that begin with the prefix, which is why the loop can cut it
    // off by length without looking at it again.
    jet::Recordset satz = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT * FROM Einstellungen WHERE Einstellung LIKE ") +
            jet::sql::quoted(jet::sql::likeLiteral(kImportdefinitionPräfix) + u'*'),
        jet::dbOpenDynaset, jet::dbReadOnly);
    for (; !satz.Eof(); satz.MoveNext())
        liste.append({satz.value("Einstellung").toString().mid(kImportdefinitionPräfix.size()),
                      satz.value("memowert").toString()});
    satz.Close();
    return liste;
}

bool ImportdefinitionSpeichern(const QString& name, const Importdefinition& definition) {
    return EinstellungSchreiben(kImportdefinitionPräfix + name, ImportdefinitionText(definition), true);
}

bool ImportdefinitionLöschen(const QString& name) {
    try {
        // dbFailOnError makes a failed deletion throw. A name without a row deletes nothing and
        // still returns true.
        HauptDatenbank.Execute(QStringLiteral("DELETE From Einstellungen WHERE Einstellung = ") +
                                   jet::sql::quoted(kImportdefinitionPräfix + name),
                               jet::dbFailOnError);
        return true;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("AllgImp.DefinitionLöschen"), fehler);
        return false;
    }
}

} // namespace zarfin
