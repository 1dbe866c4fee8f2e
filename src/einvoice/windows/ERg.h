// The e-invoice dialog: for an invoice or credit note (call kind 3) it writes
// the XML under a templated name, mails it, previews it in a viewer and lists
// what is missing; for settings only (call kind 0) it edits the data every
// e-invoice draws on. Modal; each call uses a new window. The work itself is
// in einvoice/ERgAusgabe.h and einvoice/ERgEinstellungen.h.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"
#include "platform/log/Ergebnis.h"
#include "platform/mail/Mailmodul.h"

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zarfin {

namespace grid {
class TDBGrid;
}
struct ERgEinstellungen;

class ERg : public QDialog {
    Q_OBJECT
public:
    explicit ERg(QWidget* parent = nullptr);
    ~ERg() override;

    // Set before the window is shown.
    // `vorgang` is the transaction's Nummer (0 with `myArt` 0, the settings alone).
    void ERgAufruf(const QFont& Ft, qint32 vorgang, const QString& myEmail, std::int16_t myArt,
                   const QString& KundenSuchname);
    // Whether the transaction is to be posted: only after "&Ausgabe" made the
    // file in this opening with "Vorgang verbuchen" ticked.
    bool NachAusgabeVerbuchen() const { return nachAusgabeVerbuchen_; }

    // Seams: the shell's "open" (a document or a mailto link, the shell's
    // result number), the start of the viewer program, and the mail module.
    using Öffnen = std::function<int(const QString& ziel)>;
    using Starten = std::function<bool(const QString& programm, const QStringList& argumente, const QString& ordner)>;
    void ShellSetzen(Öffnen öffnen, Starten starten);
    void MailmodulSetzen(std::unique_ptr<mail::Mailmodul> modul);

    void Command1_Click(int index);

    QTabWidget* C1Tab1 = nullptr;
    QTabWidget* C1Tab2 = nullptr;
    QLabel* C1Elastic7 = nullptr;
    QComboBox* ERgFormat = nullptr;
    QLabel* ERgOrdner = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* LetzteEMailSpeichern = nullptr;
    QCheckBox* Leerzeichenersetzen = nullptr;
    QCheckBox* SonderzeichenUmwandeln = nullptr;
    QCheckBox* MitEmailDialog = nullptr;
    std::array<QRadioButton*, 2> Option1{};
    std::array<QRadioButton*, 3> Option2{};
    std::array<QWidget*, 5> Msktext{}; // 2 is the multi-line text, the others single lines
    QComboBox* ArtikelFreitext = nullptr;
    std::array<QLabel*, 2> C1Elastic5{};
    QGroupBox* MailRahmen = nullptr;   // "Aufruf EMail-Programm"
    QGroupBox* KopierRahmen = nullptr; // "Umkopieren aus anderer Zarfin-Datenbank"
    std::array<QPushButton*, 10> Command1{};
    std::array<grid::TDBGrid*, 5> TDBGrid1{};

    grid::DatenArray VariablenTabelle, KundenFelderTabelle, UStKategorienTabelle, EinheitenTabelle, Pruefungstabelle;
    grid::DatenArray KategorienListe;
    QStringList VorschauDateien;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void reject() override;

private:
    void aufbauen();
    QWidget* seiteErzeugen();
    QWidget* seiteGrundlagen();
    QWidget* seitePrüfen();
    grid::TDBGrid* tabelle(int index, QWidget* eltern, const QString& titel);
    void tabellenEinrichten();
    void spaltenbreitenSetzen(int index);
    void laden();
    void hinweiseSetzen();
    void aktivieren();
    void entladen();
    ERgEinstellungen werte() const;

    QLineEdit* zeile(int index) const;
    QString msktext(int index) const;

    // Grids (ERg_Tabellen.cpp).
    void TDBGrid1_AfterColUpdate(int index);
    void TDBGrid1_LostFocus(int index);
    void TDBGrid1_KeyDown(int index, int taste, bool* verbraucht);
    // Takes the open cell and row of a grid; false when the grid refused them.
    bool tabelleÜbernehmen(int index);
    void einheitenSpeichern();
    void variableInZelle(int index, bool mitKunden, bool nurText, bool ohneSatz);

    // Commands (ERg_Befehle.cpp).
    void Check2_Click();
    void Option1_Click();
    void C1Tab1_Switch(int seite);
    void ausgeben();
    void mailSenden(const QString& pfad);
    void vorschau();
    void prüfungAktualisieren();
    void prüfungDrucken();
    void prüfungSpeichern();
    void einstellungenKopieren();
    void ordnerWählen();
    void viewerWählen();
    void textbaustein();
    void mailKonfigurieren();
    void schließen();
    void variableEinfügen(int index, bool allgemein);
    void adresseWählen();
    // FehlendeAngaben: the profile's required data are missing; Abgebrochen:
    // the user kept an existing file. `grund` says why when not Erzeugt.
    enum class Erzeugung { Erzeugt, FehlendeAngaben, Fehlgeschlagen, Abgebrochen };
    Erzeugung generieren(const QString& ordner, const QString& name, bool vorschau, QString& pfad, QString& grund);
    // Tells why no file was written; the user's own "Nein" needs no message.
    void nichtErzeugtMelden(Erzeugung erzeugung, const QString& grund);

    QFont Ft;
    jet::Recordset VorgangSatz;
    QString myEmail;
    std::int16_t myArt = 3;
    QString kundenSuchname_;
    bool Aktiviert = false;
    bool geladen_ = false;
    bool entladen_ = false;
    bool EinheitenGeändert = false;
    std::array<bool, 5> breitenGesetzt_{};
    bool nachAusgabeVerbuchen_ = false;
    Öffnen öffnen_;
    Starten starten_;
    std::unique_ptr<mail::Mailmodul> modul_;
};

// Registers "ERg": typed for a transaction, plain with argument 0 for settings only.
void ERechnungBefehleRegistrieren();

} // namespace zarfin
