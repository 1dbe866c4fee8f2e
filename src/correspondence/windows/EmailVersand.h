// The window "EMail": one mail, or a serial mail to the persons of a list, with
// placeholders, named templates and the last mail per calling window, sent by
// a "mailto:" link or the mail module. The caller sets EmailAufruf (and, from a
// list, EmailSerienAufruf) and shows it modally; the window saves its options
// in the section "EMail" of ZARFIN.INI when it closes.
#pragma once

#include "correspondence/EMailVorlagen.h"
#include "correspondence/MailSenden.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QFont>
#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace zarfin {

class EmailVersand : public QDialog {
    Q_OBJECT
public:
    explicit EmailVersand(QWidget* parent = nullptr);
    ~EmailVersand() override;

    void EmailAufruf(const QFont& Ft, const jet::Recordset& mRS, const QString& myEmail, std::int16_t myArt);
    void EmailSerienAufruf(const QList<QByteArray>& myBookmarks, bool mySelektivFlag, bool mySerienEmail);

    // The module that sends with "mit Report-Funktionen"; tests put in their own.
    void MailmodulSetzen(std::unique_ptr<mail::Mailmodul> modul);

    QLineEdit* MskText0;          // "&An": address or serial address list
    QLineEdit* MskText1;          // subject
    QPlainTextEdit* MskText2;     // text
    std::array<QComboBox*, 3> Combo1{};   // separator, templates, attachment field
    std::array<QRadioButton*, 3> SerienMail{};
    std::array<QRadioButton*, 2> Option1{};   // mailto link, mail module
    std::array<QPushButton*, 6> Command1{};
    QCheckBox* Leerzeichenersetzen;
    QCheckBox* SonderzeichenUmwandeln;
    QCheckBox* MitEmailDialog;
    QCheckBox* LetzteEMailSpeichern;
    QGroupBox* SerienRahmen;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

public:
    void reject() override;

private:
    void aufbauen();
    void hinweiseSetzen();
    void laden();
    void aktivieren();
    void entladen();
    void VorlagenListeLaden();
    void SerienAdressenEintragen();
    void vorlageGewählt(int index);
    void vorlageSpeichern();
    void vorlageLöschen();
    void textbaustein();
    void adresseWählen();
    void variableEinfügen(QWidget* eingabe, bool allgemein);
    void zeilenaufbau();
    void wegGewählt();
    void senden();
    void konfigurieren();
    Ergebnis einzelneMail();
    EMailEingaben eingaben() const;
    void meldungZeigen(const Ergebnis& ergebnis);

    QFont Ft;
    jet::Recordset DatenKopie;
    QString myEmail;
    std::int16_t myArt = 2;
    QString VorlagenPräfix, ZuletztSchlüssel;
    Serienauswahl Auswahl;
    bool mySerienEmail = false;
    QString Adresstrenner = QStringLiteral(",");
    QList<EMailVorlage> VorlagenTabelle;
    bool Geladen = false;
    bool entladen_ = false;
    QLabel* AnBeschriftung;
    QLabel* TextBeschriftung;
    QLabel* AnhangBeschriftung;
    std::unique_ptr<mail::Mailmodul> modul_;
};

// Registers the typed commands "EmailVersand" (EmailAufruf in, true once closed)
// and "Einzelzeilen" (the line layout editor), the contact journal "Kontakte" and
// the letter texts "Brieftexte".
void KorrespondenzBefehleRegistrieren();

} // namespace zarfin
