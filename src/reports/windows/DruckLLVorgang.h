// The window "Druckausgabe" of the transaction print dialog and the procedure
// that fills it from the print context's stored choices, shows it and turns
// the confirmed choices into the print settings.
#pragma once

#include "reports/DruckdialogVorgang.h"
#include "reports/windows/Druckfenster.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zarfin {
namespace input {
class TDBText;
}
namespace jet {
class Recordset;
}

class DruckLLVorgang : public druckfenster::Druckfenster {
    Q_OBJECT
public:
    // Loading applies the display font, so it comes with the construction.
    explicit DruckLLVorgang(const QFont& AnzeigeFont, QWidget* parent = nullptr);
    ~DruckLLVorgang() override;

    // The report files; the additional forms offer the same entries.
    void EinträgeSetzen(const QStringList& einträge, const QString& gespeicherterName);
    // The stored choices; ticking options and boxes runs their handlers.
    void WahlSetzen(const DruckdialogVorgangWahl& wahl);
    DruckdialogVorgangWahl Wahl() const;
    // The transaction whose fields F5 offers; without one only the customer's
    // fields and the dates.
    void VorgangSetzen(const jet::Recordset* Vorgang) { vorgang_ = Vorgang; }

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void aktivieren() override;
    void zielKlick(int i);
    void emailKlick();
    void zusatzPdfKlick();
    void verbuchenFreigeben();
    void formatKlick(int k);
    void knopfKlick(int i);
    void dateiWählen(QLineEdit* feld, bool zusatz);
    void mailTextVergrößern(bool groß);
    void variableEinfügen(QWidget* feld, bool mitKunde, bool nurTextfelder);
    bool taste(QObject* objekt, int code);
    void statushilfenAnmelden();

    QComboBox* Combo1[4];
    QLineEdit* KopienZusatz[4];
    QRadioButton* Art[5];
    QLineEdit* Kopien;
    QCheckBox* PDFZusatzausgabe;
    input::TDBText* PDFZusatzDatei;
    QCheckBox* Check2;
    QGroupBox* C1Elastic2;
    QRadioButton* DateiArt[4] = {}; // index 2 does not exist
    QComboBox* ZFVersion;
    input::TDBText* Exportdatei;
    QCheckBox* EmailAusgabe;
    QCheckBox* Ziparchiv;
    input::TDBText* EMailAdresse;
    input::TDBText* EMailBetreff;
    QPlainTextEdit* EMailText;
    QCheckBox* EinstellungenNichtSpeichern;
    QCheckBox* Check1;
    QComboBox* Währung;
    QPushButton* commask[11];

    bool mailTextGroß_ = false;
    bool verbuchenGewünscht_ = false; // the post box as the user left it, while a destination clears it
    const jet::Recordset* vorgang_ = nullptr;
};

// The print dialog of transaction documents. The caller sets AlleProjektArten,
// ProjektArtNeu and, when it knows the customer, MailAdresseVorgabe first, and
// hands in its current transaction for the placeholders and, printing one
// document, its kind and number for the file name; it prints when
// `abgebrochen` comes back false.
void DruckdialogVorgang(const QString& Druckkontext, bool& abgebrochen, const QFont& Anzeigefont,
                        QWidget* besitzer = nullptr, const jet::Recordset* Vorgang = nullptr,
                        const QString& Belegname = {});

} // namespace zarfin
