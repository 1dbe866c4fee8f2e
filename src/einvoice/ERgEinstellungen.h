// What the e-invoice dialog shows and keeps: its own company settings (format,
// storage folder, file-name template, mail, posting, viewer) and workstation
// options (section = the window's caption), read at opening and written at
// closing by call kind; the grids' rows, written as soon as they change.
#pragma once

#include <QString>
#include <QStringList>

namespace zarfin {

namespace grid {
class DatenArray;
}

inline const QString ERgTitelVorgang = QStringLiteral("E-Rechnung verarbeiten");
inline const QString ERgTitelEinstellungen = QStringLiteral("Einstellungen E-Rechnung");
inline const QString ERgFreitextAus = QStringLiteral("ausgeschaltet");

struct ERgEinstellungen {
    int Format = 1;                 // index of the profile list; -1 for none
    QString Speicherort;            // the storage folder
    QString Dateiname;              // the file-name template
    bool MitEMail = false;
    QString LetzterBetreff, LetzterText; // restored only while LetzteEMailSpeichern
    bool Verbuchen = false;
    QString Viewer;
    bool ViewerMitDatei = true;
    bool HinweisAnzeigen = true;
    bool RabattRundung = true;
    QString Freitextfeld;           // "" or "ausgeschaltet" for none
    // Workstation options.
    bool WindowsFunktionen = true;
    bool MitDialog = true;
    bool Sonderzeichen = false;
    bool Leerzeichen = true;
    bool LetzteEMailSpeichern = false;
};

// A value that is no whole number leaves its box unchecked and the format list
// without a choice; a format outside 0..3 chooses none.
ERgEinstellungen ERgEinstellungenLesen(const QString& Abschnitt);
// A transaction call (`fürVorgang`) stores everything; the settings-only call
// stores only the rounding switch and the free-text field.
void ERgEinstellungenSchreiben(const ERgEinstellungen& Werte, bool fürVorgang, const QString& Abschnitt);
// What the two settings the writer reads must hold before a generation.
void ERgSchreiberEinstellungenSpeichern(bool RabattRundung, const QString& Freitextfeld);

// "ausgeschaltet", then Bemerkung and Variofeld1..8 of the article table as it
// names them, in its field order.
QStringList ArtikelFreitextEinträge();

// The grids' rows, each written at once.
void ZUGFeRDVariableSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile);
void ZUGFeRDKundenFeldSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile);
// The five VAT keys: text, rate, the two accounts and the category.
void UStKategorienVorgabe(grid::DatenArray& Tabelle);
// The category of row k into the setting and the shared value at once.
void UStKategorieSpeichern(const grid::DatenArray& Tabelle, qint64 Zeile);
// The unit rows as stored: "unit;CODE" joined by CR LF (code in capitals).
QString ZUGFeRDEinheitenText(const grid::DatenArray& Tabelle);
bool ZUGFeRDEinheitenSpeichern(const grid::DatenArray& Tabelle);

} // namespace zarfin
