/*
 * Checks replacement values, converts them to the field's type and writes them to the rows of a
 * key list. ErsetzenInhaltPrüfen answers with a message for the input, while
 * ErsetzenInhaltUmwandeln yields the value to store; both rest on zahlAusEingabe, passtInTyp and
 * DatumAusEingabe. SuchenErsetzenAusführen finds each key in the Suchkopie, may ask, and then, in
 * one transaction per row, copies the old row to an open Protokoll and changes it. A row that
 * fails is counted and listed, and the run continues.
 */
#include "search/SuchenErsetzenLauf.h"

#include "core/SystemAbfragen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/StoredValue.h"
#include "platform/jet/Currency.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "search/Suchbedingung.h"
#include "search/Suchliste.h"

#include <QDateTime>
#include <cfloat>
#include <cmath>
#include <exception>
#include <limits>

namespace zarfin {

namespace {

// Visual Basic's "type mismatch", which Jet raised for a value it could not convert.
constexpr int kTypenUnverträglich = 13;

std::optional<double> zahlAusEingabe(const QString& text) {
    const std::optional<double> wert = input::readNumber(text);
    if (wert && std::isfinite(*wert)) return wert;
    return std::nullopt;
}

// Rounds as the engine's integer conversion does (half to even).
std::optional<qint64> ganzzahl(double wert, qint64 min, qint64 max) {
    const double gerundet = std::nearbyint(wert);
    // The range is tested after rounding: for a Byte 255.4 becomes 255 and fits, 255.5 becomes 256
    // and does not. The bounds passed in here are exact as doubles.
    if (gerundet < double(min) || gerundet > double(max)) return std::nullopt;
    return qint64(gerundet);
}

// Expects a finite value, which zahlAusEingabe ensures: NaN would pass both comparisons in
// ganzzahl and reach the cast. Types without a case, Double among them, have no limit here.
bool passtInTyp(double wert, int typ) {
    switch (typ) {
    case jet::dbByte: return ganzzahl(wert, 0, 255).has_value();
    case jet::dbInteger: return ganzzahl(wert, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()).has_value();
    case jet::dbLong: return ganzzahl(wert, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()).has_value();
    case jet::dbSingle: return std::fabs(wert) <= FLT_MAX;
    case jet::dbCurrency: return std::fabs(wert) <= jet::kWidestAmount;
    default: return true;
    }
}

void fehlerAnfügen(QString& liste, const QString& eintrag) {
    // The length is tested before appending, so the last entry may run past 1000 characters; later
    // ones are dropped while the counters go on.
    if (liste.size() < 1000) liste += u'\r' + eintrag;
}

} // namespace

QList<ErsetzenFeld> ErsetzenFelder(const jet::Recordset& satz, const QString& verbundFeldname) {
    QList<ErsetzenFeld> felder;
    for (const jet::Field& feld : satz.Fields()) {
        const QString name = feld.Name();
        if (feld.Type() == jet::dbLongBinary) continue;
        bool ausgenommen = false;
        // The link field identifies the row and the two stamps are written by the run itself, so
        // none of them is offered for replacement.
        for (const QString& fest : {verbundFeldname, QStringLiteral("Geändert_am"), QStringLiteral("Geändert_durch")})
            ausgenommen = ausgenommen || name.compare(fest, Qt::CaseInsensitive) == 0;
        if (!ausgenommen) felder.append({name, feld.Type(), feld.Size()});
    }
    return felder;
}

bool IstNullInhalt(const QString& inhalt) { return inhalt.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0; }

std::optional<QString> ErsetzenInhaltPrüfen(const QString& feldname, const QString& inhalt, int typ, long größe) {
    // Empty input and NULL skip the type tests, so NULL is accepted here for a field of any type.
    if (inhalt.isEmpty() || IstNullInhalt(inhalt)) return std::nullopt;
    const auto meldung = [&feldname](const QString& grund) {
        return QStringLiteral("Der zu ändernde Inhalt für: ") + feldname + grund + QStringLiteral("\rBitte korrigieren Sie die Eingabe.");
    };
    switch (typ) {
    case jet::dbText:
        if (inhalt.size() > größe)
            return meldung(QStringLiteral(" darf maximal ") + QString::number(größe) + QStringLiteral(" Zeichen lang sein."));
        return std::nullopt;
    case jet::dbDate:
        if (!DatumAusEingabe(inhalt)) return meldung(QStringLiteral(" ist keine Datumsangabe."));
        return std::nullopt;
    case jet::dbInteger:
    case jet::dbLong:
    case jet::dbCurrency:
    case jet::dbSingle:
    case jet::dbDouble: {
        const std::optional<double> zahl = zahlAusEingabe(inhalt);
        if (!zahl) return meldung(QStringLiteral(" ist keine numerische Angabe."));
        // An Integer field takes 32767,4, which rounds to 32767, and refuses 32767,5, which rounds
        // to 32768.
        if (passtInTyp(*zahl, typ)) return std::nullopt;
        const QString name = typ == jet::dbInteger ? QStringLiteral("Integer")
                             : typ == jet::dbLong  ? QStringLiteral("Long")
                             : typ == jet::dbSingle ? QStringLiteral("Single")
                             : typ == jet::dbDouble ? QStringLiteral("Double")
                                                    : QStringLiteral("Currency");
        return meldung(QStringLiteral(" ist keine numerische Angabe im Wertebereich für ein ") + name + QStringLiteral("-Feld."));
    }
    case jet::dbBoolean:
        // Only these two spellings count, without trimming, and ErsetzenInhaltUmwandeln accepts
        // the same two.
        if (inhalt == QLatin1String("0") || inhalt == QLatin1String("-1")) return std::nullopt;
        return meldung(QStringLiteral(" ist keine Boolean Angabe,\rLogikfeld Ja oder Nein (0 für nein oder -1 für ja)."));
    default: return std::nullopt;
    }
}

std::optional<QVariant> ErsetzenInhaltUmwandeln(const QString& inhalt, int typ) {
    // A result holding an empty QVariant means that Null is to be stored; nullopt means the text
    // does not fit the type. Callers must keep the two apart.
    if (IstNullInhalt(inhalt)) return QVariant();
    switch (typ) {
    case jet::dbBoolean:
        if (inhalt == QLatin1String("-1")) return QVariant(true);
        if (inhalt == QLatin1String("0")) return QVariant(false);
        return std::nullopt;
    case jet::dbByte:
    case jet::dbInteger:
    case jet::dbLong: {
        const std::optional<double> zahl = zahlAusEingabe(inhalt);
        if (!zahl || !passtInTyp(*zahl, typ)) return std::nullopt;
        // Rounds the way the range test did, so the stored value is the one tested: 2,5 is stored
        // as 2 and 3,5 as 4.
        return QVariant(qint64(std::nearbyint(*zahl)));
    }
    case jet::dbCurrency: {
        const std::optional<double> zahl = zahlAusEingabe(inhalt);
        if (!zahl || !passtInTyp(*zahl, typ)) return std::nullopt;
        // Passing through jet::Currency stores an amount that type can represent, not the raw
        // double.
        return QVariant(jet::Currency::fromDouble(*zahl).toDouble());
    }
    case jet::dbSingle:
    case jet::dbDouble: {
        const std::optional<double> zahl = zahlAusEingabe(inhalt);
        if (!zahl || !passtInTyp(*zahl, typ)) return std::nullopt;
        return QVariant(*zahl);
    }
    case jet::dbDate: {
        const std::optional<QDate> datum = DatumAusEingabe(inhalt);
        if (!datum) return std::nullopt;
        return QVariant(QDateTime(*datum, QTime(0, 0)));
    }
    default: return QVariant(inhalt);
    }
}

jet::Recordset ProtokollÖffnen(const QString& stammtabelle) {
    // For "Artikel" this opens "ProtokollArtikel".
    return HauptDatenbank.OpenRecordset(QStringLiteral("Protokoll") + stammtabelle, jet::dbOpenTable);
}

QString ErsetzenErgebnis::Endtext() const {
    return QStringLiteral("Bearbeitete Datensätze: ") + QString::number(Bearbeitet) + QStringLiteral(" davon geändert: ") +
           QString::number(Geändert);
}

std::optional<int> ErsetzenFortschritt(qint64 c, qint64 n) {
    // A single row has no steps, and n - 1 would divide by zero. For 5 rows, c = 0, 2 and 4 give
    // 0, 50 and 100.
    if (n <= 1) return std::nullopt;
    return int(100 - ((n - 1 - c) * 100 / (n - 1)));
}

ErsetzenErgebnis SuchenErsetzenAusführen(ErsetzenAuftrag& auftrag) {
    ErsetzenErgebnis ergebnis;
    const qint64 n = auftrag.Schlüssel.size();
    // Counts the keys handed over; a run stopped by Abbrechen reports the same number.
    ergebnis.Bearbeitet = n;
    jet::Recordset& satz = auftrag.Suchkopie;
    for (qint64 c = 0; c < n; ++c) {
        const QString schlüssel = auftrag.Schlüssel[c].toString();
        const QString label = QStringLiteral("Datensatz: ") + auftrag.Verbundfeld + QStringLiteral(": ") + schlüssel;
        if (auftrag.Fortschritt) auftrag.Fortschritt(c, n);
        // SatzFinden also positions satz, and the copy and the Edit below work on that current
        // row.
        const bool gefunden = SatzFinden(satz, auftrag.Verbundfeld, auftrag.Schlüssel[c]).has_value();
        if (!gefunden) {
            ++ergebnis.Lesefehler;
            fehlerAnfügen(ergebnis.Fehlerliste, label + QStringLiteral(". Lesefehler, Datensatz wurde nicht gefunden."));
        } else {
            const EinzelAntwort antwort = auftrag.Einzelabfrage ? auftrag.Einzelabfrage(schlüssel) : EinzelAntwort::Ja;
            // Leaves the loop before anything of this row is written; rows already committed stay
            // changed.
            if (antwort == EinzelAntwort::Abbrechen) break;
            if (antwort == EinzelAntwort::Ja) {
                try {
                    // One transaction per row keeps the Protokoll entry and the change together:
                    // either both are stored or neither.
                    database::Transaktion transaktion;
                    try {
                        // Copied before Edit, so the entry holds the values before the change.
                        // Fields the Protokoll table lacks are passed over.
                        if (auftrag.Protokoll.isOpen()) {
                            auftrag.Protokoll.AddNew();
                            const jet::Collection<jet::Field> protokollFelder = auftrag.Protokoll.Fields();
                            for (const jet::Field& feld : satz.Fields())
                                if (protokollFelder.Contains(feld.Name())) auftrag.Protokoll.setValue(feld.Name(), feld.Value());
                            auftrag.Protokoll.Update();
                        }
                        satz.Edit();
                        for (const ErsetzenÄnderung& änderung : auftrag.Änderungen) {
                            const std::optional<QVariant> wert = ErsetzenInhaltUmwandeln(änderung.Inhalt, änderung.Typ);
                            // One value that does not convert gives up the whole row, including
                            // changes already set in the buffer.
                            if (!wert)
                                throw jet::JetError(kTypenUnverträglich, QStringLiteral("Typen unverträglich: ") + änderung.Feld +
                                                                             QStringLiteral(" = ") + änderung.Inhalt);
                            satz.setValue(änderung.Feld, *wert);
                        }
                        // Cuts the user name to the field's size; size 0 is taken as no limit.
                        const long größe = satz.Fields()[QStringLiteral("Geändert_durch")].Size();
                        const QString benutzer = WindowsBenutzername();
                        satz.setValue(QStringLiteral("Geändert_durch"), größe > 0 ? benutzer.left(int(größe)) : benutzer);
                        satz.setValue(QStringLiteral("Geändert_am"), QDateTime::currentDateTime());
                        satz.Update();
                    } catch (...) {
                        // The buffers go with the rollback; what they held was never stored.
                        for (jet::Recordset* offen : {&satz, &auftrag.Protokoll})
                            if (offen->isOpen() && offen->EditMode() != jet::dbEditNone) offen->CancelUpdate();
                        // Rethrown to the outer handlers; on the way transaktion is destroyed
                        // without a commit, which undoes a Protokoll entry already written.
                        throw;
                    }
                    // Geändert rises only after the commit, so an exception from it counts as
                    // Stammdatenfehler.
                    transaktion.commit();
                    ++ergebnis.Geändert;
                } catch (const jet::JetError& fehler) {
                    ++ergebnis.Stammdatenfehler;
                    fehlerAnfügen(ergebnis.Fehlerliste, label + QStringLiteral(". Fehler beim Speichern der Änderung, Nr: ") +
                                                            QString::number(fehler.number()) + QStringLiteral(" / ") + fehler.description());
                } catch (const std::exception& fehler) {
                    ++ergebnis.Stammdatenfehler;
                    fehlerAnfügen(ergebnis.Fehlerliste, label + QStringLiteral(". Fehler beim Speichern der Änderung, Nr: 0 / ") +
                                                            QString::fromStdString(fehler.what()));
                }
            }
        }
        if (auftrag.Fehlerzähler) auftrag.Fehlerzähler(ergebnis.Lesefehler, ergebnis.Stammdatenfehler);
    }
    return ergebnis;
}

} // namespace zarfin
