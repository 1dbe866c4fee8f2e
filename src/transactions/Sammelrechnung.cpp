/*
 * Turns chosen delivery notes into collective invoices and supplies the queries, texts and stored
 * inputs of the dialog that starts the run. SammelrechnungenErzeugen reads the notes sorted by
 * customer and currency, builds one invoice at a time in memory, and hands it to
 * SammelrechnungSpeichern when the next note belongs to another group. One transaction spans the
 * whole run and is committed after the last invoice is stored. Failures inside it travel up as
 * Rechnungslaufabbruch with a finished message, and the result then lists no invoices at all.
 */
#include "transactions/Sammelrechnung.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "search/Suchbedingung.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/KundeUebernehmen.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/Zeileneingabe.h"
#include "transactions/Zeilenmitnahme.h"

#include <limits>

namespace zarfin {

namespace {

const QString kSammelLetzteIdentNr = QStringLiteral("LetzteIdentNrR:");

// The customer's value, or the company's default when the customer has none.
QVariant SammelKundeOderVorgabe(const Feldwerte& kunde, const QString& feld, const QVariant& vorgabe) {
    // Only null falls back to the default: a 0 stored for the customer is a value and stays.
    const QVariant wert = kunde.wert(feld);
    return wert.isNull() ? vorgabe : wert;
}

// The company's default payment terms, read once per run and used for every invoice whose customer
// leaves a term open.
struct Sammelvorgaben {
    std::array<QVariant, 2> sktoTage, sktoProzent;
    QVariant fälligTage;
};

Sammelvorgaben SammelvorgabenLesen() {
    Sammelvorgaben v;
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        // Text that is no number becomes 0. The setting names count from 1, so index 0 reads
        // "VorgabeSkontoTage1:".
        v.sktoTage[std::size_t(i)] = QVariant::fromValue<qint16>(
            qint16(EinstellungLesen("VorgabeSkontoTage" + n + ":", "0").toInt()));
        v.sktoProzent[std::size_t(i)] = EinstellungLesen("VorgabeSkontoProzent" + n + ":", "0").toFloat();
    }
    v.fälligTage = QVariant::fromValue<qint16>(qint16(EinstellungLesen("VorgabeFälligTage:", "0").toInt()));
    return v;
}

// The currency of a note's lines, which its invoice bills in: a note without
// one is in the main currency, at 1 : 1.
struct Sammelwährung {
    QString währung;
    QVariant einheit = 1;
    QVariant kurs = 1;
};

Sammelwährung SammelwährungLesen(const jet::Recordset& schein) {
    const QString währung = WertAlsText(schein.value(QStringLiteral("Währung"))).trimmed();
    // An empty currency and the main currency both come back under the main currency's name, so
    // such notes fall into the same invoice. Unit and rate stay 1 even if the note stores others.
    if (währung.isEmpty() || währung == AktuelleHauptwährung) return {AktuelleHauptwährung};
    return {währung, schein.value(QStringLiteral("Währungseinheit")), schein.value(QStringLiteral("Währungkurs"))};
}

// The header of a new invoice for the customer and currency of the note that opens it.
Beleg Sammelrechnungskopf(const QVariant& kundenNr, const Sammelwährung& währung, const Sammelangaben& angaben,
                          const Sammelvorgaben& vorgaben, const QVariant& vorgabeUSt) {
    Beleg r;
    QVariantMap& k = r.kopf;
    k.insert("KundenNr", kundenNr);
    k.insert("VorgangsDatum", angaben.datum);
    k.insert("Vorgangsart", "R");
    k.insert("Betreff", angaben.betreff);
    k.insert("IdentNr", IdentNrAutomatisch);
    k.insert("Hauptwährung", AktuelleHauptwährung);
    k.insert("Währung", währung.währung);
    k.insert("Währungseinheit", währung.einheit);
    k.insert("Währungkurs", währung.kurs);
    const std::optional<Feldwerte> kunde = KundeLesen(HauptDatenbank, WertAlsText(kundenNr));
    // The totals take the customer's shipping terms.
    r.kunde = KundenFormwerteLesen(kunde);
    // Without a customer record the invoice is still made, but its header carries no tax default,
    // payment terms or agent.
    if (!kunde) return r;
    // A customer who is not liable to tax, or whose field is null, gets the rate 0.
    k.insert("VorgabeUSt", kunde->wert("UStPflichtig").toBool() ? LeerZuNull(vorgabeUSt) : QVariant(0));
    k.insert("VorgabeFaelligTage", SammelKundeOderVorgabe(*kunde, "VorgabeFaelligTage", vorgaben.fälligTage));
    for (std::size_t i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        k.insert("SktoTage" + n, SammelKundeOderVorgabe(*kunde, "SktoTage" + n, vorgaben.sktoTage[i]));
        k.insert("SktoProzent" + n, SammelKundeOderVorgabe(*kunde, "SktoProzent" + n, vorgaben.sktoProzent[i]));
    }
    for (const char* feld : {"Zahlung", "Versand", "VertreterNr"}) k.insert(feld, kunde->text(feld));
    const QString vertreterNr = kunde->text("VertreterNr");
    // The agent is looked up by the same function as the customer. VorgabeProvision is entered
    // only when the agent has one, so the header never holds a null for it.
    if (const std::optional<Feldwerte> vertreter = KundeLesen(HauptDatenbank, vertreterNr))
        if (!vertreter->wert("VorgabeProvision").isNull())
            k.insert("VorgabeProvision", vertreter->wert("VorgabeProvision"));
    return r;
}

void SammelzeileAnhängen(Beleg& rechnung, Vorgangszeile zeile) {
    const int nummer = int(rechnung.zeilen.size()) + 1;
    if (nummer > std::numeric_limits<std::int16_t>::max())
        throw jet::JetError(3163, QStringLiteral("Eine Rechnung kann höchstens 32.767 Zeilen aufnehmen."));
    zeile.ZeilenNr = std::int16_t(nummer);
    rechnung.zeilen.push_back(std::move(zeile));
}

QString SammelStufenMeldung(Speicherstufe stufe) {
    switch (stufe) {
    case Speicherstufe::Kopf: return QStringLiteral("Fehler beim Erzeugen der neuen Sammel-Rechnungsdaten!");
    case Speicherstufe::Zeilen:
        return QStringLiteral("Fehler beim Speichern der Einzelzeilen einer neuen Sammel-Rechnung!");
    case Speicherstufe::Marken: return QStringLiteral("Fehler beim Kennzeichnen der eingefügten Lieferscheindaten!");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void SammelrechnungSpeichern(Beleg& rechnung, Rechnungslauf& lauf) {
    // Totalled here, so that the run leaves complete invoices or none.
    try {
        BelegBerechnen(rechnung);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("SammelrechnungSpeichern"), fehler);
        throw Rechnungslaufabbruch{jet::errorMessage(SammelStufenMeldung(Speicherstufe::Kopf), fehler)};
    }
    Speicherangaben angaben;
    angaben.eingabenGeändert = false;
    const Belegspeicherung e = BelegSpeichern(rechnung, angaben);
    // Leaving by exception is what keeps the caller from reaching its commit, so invoices stored
    // earlier in the run go as well.
    if (!e.gespeichert()) throw Rechnungslaufabbruch{SpeicherfehlerMeldung(SammelStufenMeldung(e.stufe), e)};
    lauf.rechnungen.append(rechnung.Nummer());
}

} // namespace

// LieferscheinListeSQL uses the first two names as column names too, so they must match the table.
// "Datum" is just a caption; its column is VorgangsDatum.
QString SammelbereichName(Sammelbereich bereich) {
    switch (bereich) {
    case Sammelbereich::KundenNr: return QStringLiteral("KundenNr");
    case Sammelbereich::IdentNr: return QStringLiteral("IdentNr");
    case Sammelbereich::Datum: return QStringLiteral("Datum");
    }
    return {};
}

int SammelbereichFeldtyp(Sammelbereich bereich) { return bereich == Sammelbereich::Datum ? 8 : 10; }

std::optional<QString> BereichsdatumPrüfen(const QString& eingabe) {
    const std::optional<QDate> datum = DatumAusEingabe(eingabe.trimmed());
    if (!datum) return std::nullopt;
    return KurzesDatum(*datum);
}

QString LieferscheinListeSQL(const Lieferscheinliste& liste) {
    QString sql = SammelListeBasis + " WHERE (" + SammelListeBedingung + ")";
    // The filter is joined with a bare AND, so a condition containing OR has to bring its own
    // brackets.
    if (!liste.filter.isEmpty()) sql += " AND " + liste.filter;
    QStringList terme;
    for (int zeile = 0; zeile < SammelbereichAnzahl; ++zeile) {
        const auto bereich = Sammelbereich(zeile);
        for (int seite = 0; seite < 2; ++seite) {
            // Side 0 is the lower bound and side 1 the upper; both include the value itself. An
            // empty cell leaves its side open, so Von 100 alone lists everything from 100 upwards.
            const QString zelle = liste.bereiche[std::size_t(zeile)][std::size_t(seite)].trimmed();
            if (zelle.isEmpty()) continue;
            const QString vergleich = seite == 0 ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
            if (bereich == Sammelbereich::Datum) {
                const std::optional<QDate> datum = DatumAusEingabe(zelle);
                if (datum) terme << "VorgangsDatum" + vergleich + jet::sql::dateLiteral(*datum);
            } else {
                // These bounds compare as text, not as numbers: "9" sorts after "10".
                terme << SammelbereichName(bereich) + vergleich + jet::sql::quoted(zelle);
            }
        }
    }
    if (!terme.isEmpty()) sql += " AND(" + terme.join(" AND ") + ")";
    return sql;
}

Sammelangaben SammelangabenLesen() {
    Sammelangaben a;
    // The date is not among the stored inputs, so the dialog starts from today each time.
    a.datum = QDate::currentDate();
    a.betreff = EinstellungLesen("SammelRgBetreffText", "Sammel-Rechnung");
    a.einfügetext =
        EinstellungLesen("SammelRgLsText", "Lieferschein-Nr: {Vorgang.IdentNr} vom: {Vorgang.VorgangsDatum}");
    // A setting that was never stored counts as on; a stored value other than "1" counts as off.
    a.betreffAnfügen = EinstellungLesen("SammelRgBetreffTextAnfügen", "1") == u"1";
    return a;
}

void SammelangabenSchreiben(const Sammelangaben& angaben) {
    EinstellungSchreiben("SammelRgBetreffText", angaben.betreff);
    EinstellungSchreiben("SammelRgLsText", angaben.einfügetext);
    EinstellungSchreiben("SammelRgBetreffTextAnfügen", angaben.betreffAnfügen ? "1" : "0");
}

QString SammelEinfügetext(const QString& vorlage, const QString& identNr, const QVariant& datum,
                          const QString& betreff, bool betreffAnfügen) {
    QString t = vorlage;
    TextErsetzen(t, QStringLiteral("{Vorgang.IdentNr}"), identNr);
    TextErsetzen(t, QStringLiteral("{Vorgang.VorgangsDatum}"), datum.isNull() ? QString() : KurzesDatum(datum.toDate()));
    // The subject is added after the placeholders are filled, so braces in it stay as typed. The
    // blank test uses a trimmed copy, while the subject itself goes in untrimmed.
    if (betreffAnfügen && !OhneRandLeerzeichen(betreff).isEmpty()) t += QStringLiteral("\r\n") + betreff;
    return t;
}

Rechnungslauf SammelrechnungenErzeugen(const QList<qint32>& lieferscheine, const Sammelangaben& angaben) {
    Rechnungslauf lauf;
    // An empty list would give "IN ()" below, which is not valid SQL.
    if (lieferscheine.isEmpty()) return lauf;
    const Sammelvorgaben vorgaben = SammelvorgabenLesen();
    const QVariant vorgabeUSt =
        HauptDatenbank.TableDefs()[QStringLiteral("Vorgang")].Fields()[QStringLiteral("VorgabeUSt")].DefaultValue();
    // Must be read before the first invoice is stored, since it is the value to go back to after a
    // failure.
    const QString letzteIdentNr = EinstellungLesen(kSammelLetzteIdentNr);
    try {
        database::Transaktion transaktion;
        QStringList nummern;
        for (const qint32 n : lieferscheine) nummern << QString::number(n);
        // Read inside the transaction: a note another workstation took over
        // before the run got the write lock is left out.
        jet::Recordset scheine;
        try {
            // The sort order carries the grouping: the loop compares a note only with the group
            // before it, so notes of one invoice must be neighbours. The IIf gives a missing
            // currency and the main currency the same sort key, as SammelwährungLesen treats them
            // as one.
            scheine = HauptDatenbank.OpenRecordset(
                "SELECT KundenNr, IdentNr, VorgangsDatum, Betreff, Nummer, Währung, Währungseinheit, Währungkurs, Anzahlung, "
                "VersandNetto, VersandUSt, VersandBrutto "
                "FROM Vorgang WHERE Not LSEinfügung AND Nummer IN (" + nummern.join(',') +
                    ") ORDER BY KundenNr, IIf(IsNull(Währung) OR Währung = " + jet::sql::quoted(AktuelleHauptwährung) +
                    ", '', Währung), VorgangsDatum, IdentNr",
                jet::dbOpenSnapshot);
        } catch (const std::exception& fehler) {
            throw Rechnungslaufabbruch{jet::errorMessage(QStringLiteral("Fehler bei der Ermittlung der Sammel-Rechnungsdaten!"),
                                                fehler)};
        }
        // Amounts of two currencies are never added up: each customer gets one
        // invoice per currency of the notes.
        std::optional<Beleg> rechnung;
        QString kunde, währung;
        for (; !scheine.Eof(); scheine.MoveNext()) {
            // The numeric indexes follow the column order of the SELECT above (0 KundenNr, 1
            // IdentNr, 2 VorgangsDatum, 3 Betreff, 4 Nummer); new columns belong at its end.
            const QVariant kundenNr = scheine.value(0);
            const qint32 schein = scheine.value(4).toInt();
            const Sammelwährung w = SammelwährungLesen(scheine);
            // A change of customer or currency closes the open invoice and starts the next. Three
            // notes of one customer, two in the main currency and one in another, make two
            // invoices.
            if (!rechnung || WertAlsText(kundenNr) != kunde || w.währung != währung) {
                if (rechnung) SammelrechnungSpeichern(*rechnung, lauf);
                rechnung = Sammelrechnungskopf(kundenNr, w, angaben, vorgaben, vorgabeUSt);
                kunde = WertAlsText(kundenNr);
                währung = w.währung;
            }
            // The text line goes in before the note's own lines, and also for a note that has
            // none.
            Vorgangszeile textzeile;
            textzeile.Zeilenart = Zeilenarten::Text;
            textzeile.Bezeichnung = SammelEinfügetext(angaben.einfügetext, WertAlsText(scheine.value(1)), scheine.value(2),
                                                      WertAlsText(scheine.value(3)), angaben.betreffAnfügen);
            try {
                SammelzeileAnhängen(*rechnung, textzeile);
                jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(schein), jet::dbOpenSnapshot);
                const Zeilenleser leser(zeilen);
                // Taken from the invoice header, so the rate is that of the group's first note,
                // even where a later note stores a different one.
                const Vorgangswährung rechnungswährung = KopfWährung(rechnung->kopf);
                const Mitnahme mitnahme{Mitnahmeweg::Sammelrechnung, QStringLiteral("L"), QStringLiteral("R"),
                                        rechnungswährung, rechnungswährung};
                for (; !zeilen.Eof(); zeilen.MoveNext())
                    SammelzeileAnhängen(*rechnung, ZeileMitnehmen(leser.lesen(zeilen), mitnahme));
            } catch (const std::exception& fehler) {
                throw Rechnungslaufabbruch{jet::errorMessage(SammelStufenMeldung(Speicherstufe::Zeilen), fehler)};
            }
            // What the customer paid on a note's order is paid on the invoice,
            // and the shipping typed on a note is billed with it.
            QVariantMap scheinkopf;
            // Carries the selected columns by name; a further header amount to be billed has to be
            // added to the SELECT first.
            for (const jet::Field& feld : scheine.Fields()) scheinkopf.insert(feld.Name(), scheine.value(feld.Name()));
            KopfbeträgeMitnehmen(rechnung->kopf, scheinkopf);
            // The mark is stored along with the invoice, and LSEinfügung is what keeps the note
            // out of the next run's SELECT.
            rechnung->marken.push_back({schein, QStringLiteral("LSEinfügung"), true});
        }
        // The last invoice has no following note to trigger its saving. If no note was still open,
        // there is none, and the result is empty without a message.
        if (rechnung) SammelrechnungSpeichern(*rechnung, lauf);
        transaktion.commit();
    } catch (const Rechnungslaufabbruch& abbruch) {
        // The list may already hold numbers of invoices that were stored before the failure and no
        // longer exist. This type needs its own handler because it does not derive from
        // std::exception.
        lauf.rechnungen.clear();
        lauf.meldung = abbruch.meldung;
    } catch (const std::exception& fehler) {
        lauf.rechnungen.clear();
        lauf.meldung = jet::errorMessage(SammelStufenMeldung(Speicherstufe::Kopf), fehler);
    }
    // Done after the try block, when the transaction object is already gone, so the write is not
    // part of what is rolled back. An empty earlier value is not written back.
    if (!lauf.meldung.isEmpty() && !letzteIdentNr.isEmpty()) EinstellungSchreiben(kSammelLetzteIdentNr, letzteIdentNr);
    return lauf;
}

} // namespace zarfin
