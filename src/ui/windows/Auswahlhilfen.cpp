#include "ui/windows/Auswahlhilfen.h"

#include "core/windows/Grafikpopups.h"
#include "core/windows/Suchdialoge.h"
#include "platform/jet/LogError.h"
#include "ui/EMailAuswahl.h"
#include "ui/Variablenauswahl.h"

namespace zarfin {
namespace {

// The main window's popup gives no window the focus back: the caller puts it where it belongs.
QString variableWählen(const QStringList& einträge, const QString& titel) {
    return GewählteVariable(einträge, PopupAuswahl(titel, einträge));
}

// The list runs modally and is gone when its bookmark comes back; the picker's
// recordset is closed before it returns. The print windows ignore a failing
// step, so a database error leaves the outputs as they were.
template <typename Lesen>
void listeZeigen(EMailAuswahlliste (*öffnen)(), const QFont& schrift, Lesen lesen) {
    try {
        EMailAuswahlliste liste = öffnen();
        if (!liste.RecSet.isOpen()) return;
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = liste.RecSet;
        anfrage.Suchfeld = liste.Suchfeld;
        anfrage.SQLText = liste.SQLText;
        anfrage.ft = schrift;
        anfrage.AufrufSuchVorgabe = liste.FesteBedingung;
        anfrage.Videofeld = liste.Videofeld;
        anfrage.StammArt = liste.StammArt;
        if (const auto bookmark = SuchlisteAufrufen(anfrage)) lesen(liste.RecSet, *bookmark);
        liste.RecSet.Close();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("listeZeigen"), fehler);
    }
}

} // namespace

void StammdatenVariableEinfuegen(const jet::Recordset* satz, bool mitKunde, QString& Ergebnis, bool nurTextfelder,
                                 bool mitDatum, bool ohneSatz) {
    Ergebnis = variableWählen(StammdatenVariablenEinträge(satz, mitKunde, nurTextfelder, mitDatum, ohneSatz),
                              QStringLiteral("Stammdaten-Variable einfügen"));
}

void AllgemeineVariableEinfuegen(QString& Ergebnis) {
    Ergebnis = variableWählen(AllgemeineVariablenEinträge(), QStringLiteral("Allgemeine Variable einfügen"));
}

void EMailAdressenAuswaehlen(const QFont& schrift, QString& Ergebnis) {
    Ergebnis.clear();
    listeZeigen(&EMailAdressenListe, schrift,
                [&](jet::Recordset& satz, const QByteArray& b) { Ergebnis = EMailAdresseLesen(satz, b); });
}

void EMailTextbausteinAuswaehlen(const QFont& schrift, QString& Text, QString& Betreff) {
    listeZeigen(&EMailTextbausteinListe, schrift,
                [&](jet::Recordset& satz, const QByteArray& b) { TextbausteinLesen(satz, b, Text, Betreff); });
}

} // namespace zarfin
