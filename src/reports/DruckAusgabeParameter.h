// The one print-settings record of the run: the choices a print dialog hands
// to ReportAusgeben and to the caller's follow-up steps. Never stored; the
// whole record is copied where a caller restores it for a second run.
#pragma once

#include "correspondence/Textvariablen.h"
#include "platform/system/SharedState.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace zarfin {

struct TDruckAusgabeParameter {
    long AusgabeZiel = 0;            // 0 ask, 1 printer, 2 preview, 8 file, 16 fax
    QString ReportDatei;
    std::int16_t KopienAnzahl = 0;
    bool Vorgangsmodus = false;
    std::int16_t DialogAktion = 0;   // 1 OK, 2 "Ändern", 3 "Neu"
    long ReportProjektArt = 0;       // 1 label, 2 list, 3 card
    bool AlleProjektArten = false;
    std::int16_t ProjektArtNeu = 0;
    bool Designmodus = false;
    bool SortierungFest = false;
    bool GrafikAusFormular = false;
    bool FeldnamenMitTabelle = false;
    std::array<QString, 4> ZusatzFormulare;
    std::array<std::int16_t, 4> ZusatzKopien{};
    bool Verbuchen = false;
    long AusgabeWährungNr = 0;
    bool MailVersand = false;
    QString MailAn;
    QString MailAdresseVorgabe;
    // The output is one customer's: the address is MailAdresseVorgabe, also when
    // empty, and the stored subject and text hold only for that same address.
    bool MailFürKunde = false;
    QString MailBetreff;
    QString MailText;
    bool SerienMail = false;
    QString ExportFormat;
    QString ExportDateiname;
    QString ExportOrdner;
    bool VorgangKundenFelder = false;
    std::int16_t Zahlungsfrist = 0;
    bool InHistorieSpeichern = false;
    bool HistorienVorschau = false;
    QString VorschauDatei;
    QString KontaktKurzhinweis;
    QString KontaktKategorie;
    QString KontaktVerfasser;
    QString KontaktKundenNr;
    bool KundenVariablen = false;
    bool ZipArchiv = false;
    std::int16_t KopieNr = 0;
    std::int16_t KopienGesamt = 0;
    bool ERechnung = false;
    QString ERechnungXmlPfad;
    QString DPDDateiPfad;
    bool DPDAusgabe = false;
    QString DPDKontext;
    bool ZusatzPDF = false;
    QString ZusatzPDFDatei;
    bool KundenFelder = false;
    QString ExportPfad;
    bool XmlBeiPDFExport = false;
    bool XmlBeiMailPDF = false;
    QString KundenSuchname;
};

struct ReportZustand {
    TDruckAusgabeParameter DruckAusgabeParameter;
};
inline ReportZustand reportZustand;

inline TDruckAusgabeParameter& DruckAusgabeParameter = reportZustand.DruckAusgabeParameter;

inline void ReportZustandZurücksetzen() { reportZustand = {}; }
inline const bool reportZustandAngemeldet = system::registerStateReset(ReportZustandZurücksetzen);

// Clears the fields that hold for one call of ReportAusgeben only.
void ProAufrufFelderLöschen(TDruckAusgabeParameter& p);

} // namespace zarfin
