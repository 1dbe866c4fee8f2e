// The window "Druckausgabe" of the list print dialog and the procedure that
// fills it from the print context's stored choices, shows it and turns the
// confirmed choices into the print settings.
#pragma once

#include "reports/DruckdialogListe.h"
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

class DruckLL : public druckfenster::Druckfenster {
    Q_OBJECT
public:
    // Loading applies the display font, so it comes with the construction.
    explicit DruckLL(const QFont& AnzeigeFont, QWidget* parent = nullptr);
    ~DruckLL() override;

    void EinträgeSetzen(const QStringList& einträge, int auswahl);
    // The stored choices; ticking options and boxes runs their handlers.
    void WahlSetzen(const DruckdialogWahl& wahl);
    DruckdialogWahl Wahl() const;
    // Serial e-mail: file output with e-mail, nothing else selectable.
    void SerienMailSetzen();

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void aktivieren() override;
    void zielKlick(int i);
    void emailKlick();
    void formatKlick(int i);
    void historieKlick();
    void knopfKlick(int i);
    void dateiWählen();
    void mailTextZeigen(bool zeigen);
    void statushilfenAnmelden();

    QRadioButton* Art[5];
    QLineEdit* Kopien;
    QGroupBox* C1Elastic2;
    QGroupBox* C1Elastic1;
    QRadioButton* DateiArt[4];
    input::TDBText* Exportdatei;
    QCheckBox* Ziparchiv;
    QCheckBox* EmailAusgabe;
    input::TDBText* EMailAdresse;
    input::TDBText* EMailBetreff;
    QPlainTextEdit* EMailText;
    QComboBox* Währung;
    QGroupBox* C1Elastic4;
    QCheckBox* HistorieSpeichern;
    QComboBox* HistorieKategorie;
    QComboBox* HistorieVerfasser;
    QLineEdit* HistorieBemerkung;
    QPushButton* commask[8];
};

// The print dialog of every output that is not a transaction document. The
// caller sets AlleProjektArten, ProjektArtNeu and its other switches first,
// and calls ReportAusgeben when `abgebrochen` comes back false.
void DruckdialogListe(const QString& Druckkontext, bool& abgebrochen, const QFont& Anzeigefont,
                      QWidget* besitzer = nullptr);

} // namespace zarfin
