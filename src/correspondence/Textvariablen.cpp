/*
 * Fills "{Table.Field}" placeholders in a text by passes that all work on the same string. The
 * order is: first record, date variables, second record, report date, form texts. A value inserted
 * by one pass is seen by the later ones, so a placeholder inside it can still be filled, but only
 * by a pass yet to come. Errors in reading are logged and cost only the placeholders concerned.
 */
#include "correspondence/Textvariablen.h"

#include "core/TextHilfen.h"
#include "correspondence/Datumsvariablen.h"
#include "correspondence/Einzelzeilen.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <functional>
#include <optional>

namespace zarfin {

namespace {

// The form texts of row 1, read anew on every call; the letter and dunning
// texts have placeholders of their own.
void formulartexteEinsetzen(const jet::Recordset& vorgang, bool zeilenaufbau,
                            const std::function<void(const QString&, const QString&)>& einsetzen) {
    try {
        jet::Recordset texte = HauptDatenbank.OpenRecordset("SELECT * FROM Formulartexte WHERE LfdNr = 1",
                                                            jet::dbOpenDynaset, jet::dbReadOnly);
        if (!texte.Eof()) {
            for (const jet::Field& f : texte.Fields()) {
                const QString name = f.Name();
                // These fields are passed over and their placeholders stay in the text; the two
                // exact names are matched with case, the two word parts without.
                if (name == u"Grafik" || name == u"LfdNr" || name.contains(u"Brief", Qt::CaseInsensitive) ||
                    name.contains(u"Mahn", Qt::CaseInsensitive))
                    continue;
                const QString platzhalter = f.SourceTable() + "." + name;
                if (name != u"ZeilenaufbauEinzelzeile") {
                    // Without the line layout wanted, the branch below is skipped too and its
                    // placeholder stays as written.
                    einsetzen(platzhalter, WertAlsText(f.Value()));
                } else if (zeilenaufbau) {
                    QString zeilen;
                    // A try of its own keeps a missing number from ending the loop: the
                    // placeholder is replaced by an empty text and the remaining form texts still
                    // go in.
                    try {
                        zeilen = EinzelzeilenTextErzeugen(WertAlsText(f.Value()), vorgang.value("Nummer").toInt());
                    } catch (const std::exception& fehler) {
                        // Without a transaction number the lines stay out.
                        jet::logIgnored(QStringLiteral("formulartexteEinsetzen"), fehler);
                    }
                    einsetzen(platzhalter, zeilen);
                }
            }
        }
        texte.Close();
    } catch (const std::exception& fehler) {
        // Without the row the form-text placeholders stay as written.
        jet::logIgnored(QStringLiteral("formulartexteEinsetzen"), fehler);
    }
}

} // namespace

QString TextVariablenErsetzen(const QString& Text, const jet::Recordset& erster, const jet::Recordset* zweiter,
                              bool ZweiterSatz, bool mitDatum, QString (*bereinigen)(const QString&)) {
    QString text = Text;
    // Every pass writes through here, so a given `bereinigen` is applied to each inserted value,
    // form texts and dates included.
    auto einsetzen = [&](const QString& name, const QString& wert) {
        TextErsetzen(text, "{" + name + "}", bereinigen ? bereinigen(wert) : wert);
    };
    auto felderEinsetzen = [&](const jet::Recordset* satz) {
        // On no row (one mail to a whole list) the record's placeholders stay.
        if (!satz || !satz->isOpen() || satz->Eof() || satz->Bof()) return;
        for (const jet::Field& f : satz->Fields()) {
            // Once no brace is left, the remaining fields cannot match.
            if (!text.contains('{')) return;
            // A name that already has a dot is used as it is; otherwise the source table goes in
            // front, so "Suchname" from table "Kunden" answers to "{Kunden.Suchname}".
            const QString name = f.Name().contains('.') ? f.Name() : f.SourceTable() + "." + f.Name();
            // Tested before the value is read, so a field the text does not name is never read and
            // cannot fail.
            if (!text.contains("{" + name + "}", Qt::CaseInsensitive)) continue;
            try {
                einsetzen(name, WertAlsText(f.Value()));
            } catch (const std::exception& fehler) {
                // An unreadable value keeps its placeholder.
                jet::logIgnored(QStringLiteral("TextVariablenErsetzen"), fehler);
            }
        }
    };
    felderEinsetzen(&erster);
    if (mitDatum && text.contains('{')) {
        std::optional<QDate> datum;
        try {
            // A null date leaves `datum` empty, the same state as a failed read.
            if (const QVariant wert = erster.value("VorgangsDatum"); !wert.isNull()) datum = wert.toDate();
        } catch (const std::exception& fehler) {
            // Without a transaction date the date placeholders go in empty.
            jet::logIgnored(QStringLiteral("TextVariablenErsetzen"), fehler);
        }
        // The list is made once, from the text as it was before the loop starts to change it.
        for (const auto& [name, wert] : Datumsvariablen(text, datum)) einsetzen(name, wert);
    }
    // Comes after the first record, so where both offer the same name the first record's value is
    // the one used.
    if (ZweiterSatz) felderEinsetzen(zweiter);
    einsetzen("Allgemeines.AusgabeReportDatum", ReportDatum.toString("dd.MM.yyyy"));
    // The form-text table is opened only when the text, with all values inserted so far, mentions
    // it. ZweiterSatz also decides here whether the transaction lines are rendered.
    if (text.contains(QStringLiteral("Formulartexte."), Qt::CaseInsensitive))
        formulartexteEinsetzen(erster, ZweiterSatz, einsetzen);
    return text;
}

} // namespace zarfin
