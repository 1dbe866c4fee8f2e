#include "posting/VerbuchteAenderung.h"

#include "platform/jet/JetError.h"
#include "posting/BelegVerbuchen.h"
#include "posting/VorgangVerbuchen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/VorgangDaten.h"
#include "transactions/ZeilenUebernahme.h"

namespace zarfin {

namespace {

void übernahmenZurücknehmen(const VerbuchteÄnderung& Änderung)
{
    LieferscheinmarkenZurücknehmen(Änderung.EingefügteLieferscheine);
}

} // namespace

void ÄnderungBeginnen(VerbuchteÄnderung& Änderung, Beleg& beleg)
{
    Änderung = {};
    Änderung.ZeilenSicherung = beleg.zeilen;
    const QVariant verbucht = beleg.kopf.value(QStringLiteral("Verbucht"));
    if (verbucht.isNull() || !verbucht.toBool()) return;
    // A reversal that failed (and said so) leaves the transaction posted: saving
    // must not post it a second time.
    if (!BelegVerbuchen(beleg, true, &Änderung.StornoZahlung, &Änderung.StornoExport).istErledigt()) return;
    Änderung.VerbuchungZurückgenommen = true;
    Änderung.ZeilenGeändert = true;
}

void ÄnderungGespeichert(VerbuchteÄnderung& Änderung, Beleg& beleg)
{
    // A failed posting has been shown; the transaction stays unposted as saved.
    if (Änderung.VerbuchungZurückgenommen)
        (void)BelegVerbuchen(beleg, false, &Änderung.StornoZahlung, &Änderung.StornoExport);
    Änderung = {};
}

void ÄnderungVerworfen(VerbuchteÄnderung& Änderung, Beleg& beleg)
{
    // Saved meanwhile at another workstation (optimistic locking): that save
    // stands, and the lines kept here would undo it without a word.
    const bool eigenerStand = BelegWieGeladen(beleg);
    // What the edit changed in the value goes; the stored header stays as it is.
    if (std::optional<Beleg> gespeichert = BelegLaden(beleg.Nummer())) beleg = *gespeichert;
    if (Änderung.ZeilenGeändert && eigenerStand) {
        database::Transaktion transaktion;
        beleg.zeilen = Änderung.ZeilenSicherung;
        Speicherangaben angaben = AktuelleSpeicherangaben();
        angaben.eingabenGeändert = false;
        const Belegspeicherung e = BelegSpeichern(beleg, angaben);
        if (!e.gespeichert()) throw jet::JetError(e.fehlerNr, e.fehlertext);
        übernahmenZurücknehmen(Änderung);
        transaktion.commit();
    }
    // The kept lines come back marked as posted; the other workstation's are not.
    if (Änderung.VerbuchungZurückgenommen)
        (void)BelegVerbuchen(beleg, false, &Änderung.StornoZahlung, &Änderung.StornoExport, eigenerStand);
    Änderung = {};
}

void NeueÄnderungVerworfen(VerbuchteÄnderung& Änderung, qint32 nummer)
{
    database::Transaktion transaktion;
    VorgangLöschen(HauptDatenbank, nummer);
    übernahmenZurücknehmen(Änderung);
    transaktion.commit();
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
