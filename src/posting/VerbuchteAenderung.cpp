#include "posting/VerbuchteAenderung.h"

#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Recordset.h"
#include "posting/VorgangVerbuchen.h"

namespace zarfin {
namespace {

QString zeilenBedingung(const jet::Recordset& vorgang)
{
    return " WHERE VorgangNr = " + QString::number(vorgang.value("Nummer").toLongLong());
}

Ergebnis verbuchen(VerbuchteÄnderung& änderung, jet::Recordset& vorgang, bool mitVerbuchtenZeilen, bool storno)
{
    return VorgangVerbuchen(vorgang, {vorgang.Bookmark()}, mitVerbuchtenZeilen, storno, änderung.StornoZahlung,
                            änderung.StornoExport);
}

} // namespace

void ÄnderungBeginnen(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang)
{
    Änderung = {};
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgangszeilen" + zeilenBedingung(Vorgang) + " ORDER BY ZeilenNr", jet::dbOpenSnapshot);
    const int felder = zeilen.Fields().Count();
    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        QVariantList werte;
        for (int i = 0; i < felder; ++i) werte << zeilen.value(i);
        Änderung.ZeilenSicherung.push_back(werte);
    }
    const QVariant verbucht = Vorgang.value("Verbucht");
    if (verbucht.isNull() || !verbucht.toBool()) return;
    // A reversal that failed (and said so) leaves the transaction posted: saving
    // must not post it a second time.
    if (!verbuchen(Änderung, Vorgang, true, true).istErledigt()) return;
    Änderung.VerbuchungZurückgenommen = true;
    Änderung.ZeilenGeändert = true;
    // The reversal wrote the row through a clone; the edit starts again from what it wrote.
    Vorgang.CancelUpdate();
    Vorgang.Edit();
}

void ÄnderungGespeichert(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang)
{
    // A failed posting has been shown; the transaction stays unposted as saved.
    if (Änderung.VerbuchungZurückgenommen) (void)verbuchen(Änderung, Vorgang, false, false);
    Änderung = {};
}

void ÄnderungVerworfen(VerbuchteÄnderung& Änderung, jet::Recordset& Vorgang)
{
    if (Änderung.ZeilenGeändert) {
        database::Transaktion transaktion;
        HauptDatenbank.Execute("DELETE FROM Vorgangszeilen" + zeilenBedingung(Vorgang), jet::dbFailOnError);
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset("Vorgangszeilen", jet::dbOpenTable);
        for (const QVariantList& werte : Änderung.ZeilenSicherung) {
            zeilen.AddNew();
            for (int i = 0; i < werte.size(); ++i) zeilen.setValue(i, werte[i]);
            zeilen.Update();
        }
        transaktion.commit();
    }
    if (Änderung.VerbuchungZurückgenommen) (void)verbuchen(Änderung, Vorgang, true, false);
    Änderung = {};
}

void GedruckteVorgängeVerbuchen(jet::Recordset& Vorgang, const std::vector<QByteArray>& Druckauswahl)
{
    jet::Currency zahlung;
    bool exportiert = false;
    // A failure has been shown; the printed transactions stay unposted.
    (void)VorgangVerbuchen(Vorgang, Druckauswahl, false, false, zahlung, exportiert);
}

} // namespace zarfin
