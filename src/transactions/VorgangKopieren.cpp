#include "transactions/VorgangKopieren.h"

#include "core/NaechsteNummern.h"
#include "core/SystemAbfragen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/ZeilenUebernahme.h"
#include "transactions/Zeileneingabe.h"

namespace zarfin {

namespace {

// Fields a new transaction does not take from its source: its own key, number
// and kind, today's date, no down payment, and the state flags of a document
// nobody has posted, converted or exported yet (a carried-over export flag
// would keep a new invoice's direct debit from ever being collected).
bool eigenesFeld(const QString& feld) {
    static const QStringList felder{"Nummer",   "IdentNr",     "Vorgangsart",     "VorgangsDatum", "Anzahlung",
                                    "Verbucht", "LSEinfügung", "ABUmwandelnInRG", "TolvuExport"};
    return felder.contains(feld, Qt::CaseInsensitive);
}

struct Anlage {
    qint32 quelle = 0;
    QString zielart;       // kind letter of the new transaction; a copy keeps the source's
    bool kopie = true;
    bool negieren = false;
    const Berechnungseinstellungen* einstellungen = nullptr;
};

// The quantities of a line that is neither without kind nor a percentage line.
void mengenNegieren(jet::Recordset& zeile) {
    const QString art = zeile.value(QStringLiteral("Zeilenart")).toString();
    if (QStringLiteral("-+").contains(art)) return;
    for (const char* feld : {"Bestellmenge", "Liefermenge"}) {
        const QVariant menge = zeile.value(feld);
        if (!menge.isNull()) zeile.setValue(feld, -menge.toDouble());
    }
}

Vorgangsanlage anlegen(const Anlage& a) {
    const QString verlauf = a.kopie ? QStringLiteral("der Kopieraktion") : QStringLiteral("der Umwandlung");
    const QString erzeugen = "Fehler beim Erzeugen des neuen Vorgangs im Verlauf " + verlauf + "!";
    QString stufe = a.kopie ? erzeugen : QStringLiteral("Fehler bei der Kennzeichnung des umzuwandelnden Vorgangs!");
    try {
        database::Transaktion transaktion;
        jet::Recordset kopf = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgang"), jet::dbOpenTable);
        kopf.setIndex(QStringLiteral("PrimaryKey"));
        kopf.Seek(QStringLiteral("="), {a.quelle});
        if (kopf.NoMatch()) throw jet::JetError(3021, QStringLiteral("Der Vorgang ist nicht mehr vorhanden."));
        const QString quellart = kopf.value(QStringLiteral("Vorgangsart")).toString().toUpper();
        const QString zielart = a.kopie ? quellart : a.zielart;
        const bool lieferscheinInRechnung = !a.kopie && zielart == u"R" && quellart == u"L";
        const bool auftragInRechnung = !a.kopie && zielart == u"R" && quellart == u"A";
        const bool rechnungInLieferschein = !a.kopie && zielart == u"L" && quellart == u"R";
        if (lieferscheinInRechnung || auftragInRechnung) {
            kopf.Edit();
            kopf.setValue(lieferscheinInRechnung ? QStringLiteral("LSEinfügung") : QStringLiteral("ABUmwandelnInRG"), true);
            kopf.Update();
        }

        stufe = erzeugen;
        jet::Recordset neu = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgang"), jet::dbOpenTable);
        neu.setIndex(QStringLiteral("PrimaryKey"));
        // Under the key rule of every new transaction, with the table's defaults.
        const qint32 nummer = NeuenVorgangAnlegen(
            HauptDatenbank, {AktuelleHauptwährung, ComputerName(), WindowsBenutzername(), QDateTime::currentDateTime()},
            zielart);
        neu.Seek(QStringLiteral("="), {nummer});
        neu.Edit();

        stufe = "Fehler beim Speichern des neuen Vorgangs im Verlauf " + verlauf + "!";
        for (const jet::Field& feld : kopf.Fields())
            if (!eigenesFeld(feld.Name())) neu.setValue(feld.Name(), kopf.value(feld.Name()));
        neu.setValue(QStringLiteral("Verbucht"), false);
        neu.setValue(QStringLiteral("LSEinfügung"), rechnungInLieferschein);
        neu.setValue(QStringLiteral("ABUmwandelnInRG"), auftragInRechnung);
        neu.setValue(QStringLiteral("TolvuExport"), false);
        const bool nurZahl = neu.Fields()[QStringLiteral("IdentNr")].DefaultValue() != IdentNrAutomatischA;
        // The number is drawn inside this transaction: a failure below hands it back.
        const QString identNr = NächsteIdentNr(zielart, nurZahl, [&](const QString& gezogen) {
            neu.setValue(QStringLiteral("IdentNr"), gezogen);
            neu.Update();
        });
        if (identNr.isEmpty()) throw jet::JetError(3260, KeineIdentNrMeldung());

        stufe = "Fehler beim Einfügen der Einzelzeilen in den " +
                (a.kopie ? QStringLiteral("kopierten") : QStringLiteral("umgewandelten")) + " Vorgang!";
        jet::Recordset quellzeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(a.quelle), jet::dbOpenSnapshot);
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        for (; !quellzeilen.Eof(); quellzeilen.MoveNext()) {
            zeilen.AddNew();
            ZeileÜbernehmen(zeilen, quellzeilen);
            zeilen.setValue(QStringLiteral("VorgangNr"), nummer);
            if (!lieferscheinInRechnung) zeilen.setValue(QStringLiteral("ZeileVerbucht"), false);
            if (a.negieren) mengenNegieren(zeilen);
            zeilen.Update();
        }
        quellzeilen.Close();
        zeilen.Close();

        if (a.negieren) {
            stufe = QStringLiteral("Fehler bei der Neuberechnung des neuen Vorgangs im Verlauf der Umwandlung!");
            neu.Seek(QStringLiteral("="), {nummer});
            VorgangNeuBepreisen(neu, *a.einstellungen);
        }
        transaktion.commit();
        return {nummer, {}};
    } catch (const std::exception& fehler) {
        return {0, Vorgangsfehler(stufe, fehler)};
    }
}

} // namespace

Vorgangsanlage VorgangKopieren(qint32 quelle) { return anlegen({quelle, {}, true, false, nullptr}); }

Vorgangsanlage VorgangUmwandeln(qint32 quelle, bool& MengenNegieren, int Zielart,
                                const Berechnungseinstellungen& einstellungen) {
    if (!MengenNegieren) MengenNegieren = Zielart == 5;
    return anlegen({quelle, kVorgangsarten.mid(Zielart - 1, 1), false, MengenNegieren, &einstellungen});
}

} // namespace zarfin
