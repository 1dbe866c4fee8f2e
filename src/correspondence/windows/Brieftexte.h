// "Brieftexte bearbeiten": the company's letter and dunning texts (the one
// Formulartexte row) on four pages and the letter templates in a grid with the
// buttons "Bearbeiten", "Löschen" and "Zuweisen". Rich texts are shown and
// changed only through the engine's RTF editor. Shown modally by the command
// "Brieftexte"; "Drucken" leaves the print wish in DruckenFlag.
#pragma once

#include "platform/bars/Bar.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QFont>

class QMainWindow;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace zarfin {

class clsMenuBar;
namespace bars {
class BarView;
}
namespace grid {
class TDBGrid;
}
namespace input {
class TDBText;
}

class Brieftexte : public QDialog {
    Q_OBJECT
public:
    explicit Brieftexte(QWidget* parent = nullptr);
    ~Brieftexte() override;

    // The font of the caller's panel; loads the texts and templates.
    void daten(const QFont& schrift);
    bool DruckenFlag() const { return drucken_; }

    QTabWidget* C1Tab1;
    grid::TDBGrid* TDBGrid1;
    QTextEdit* RichTextBox1[8];
    input::TDBText* MskText[6];
    // 0 to 5 "..." beside the inputs, 6 "<< &Zuweisen", 7 "&Text ändern", 8 "&Vorlage ändern".
    QPushButton* Command1[9];
    // Band "mitb" with "Drucken" and "Schließen", its layout kept in MenuBrieftexte.cb2;
    // band "msb" shows the status help.
    bars::Bar ActiveBar21;
    bars::BarView* ActiveBar21View = nullptr;

    void ActiveBar21_ToolClick(const QString& werkzeug);
    // The status help of a control of the window; empty for others.
    QString Statushilfe(const QWidget* steuerelement) const;
    // The picture files the button columns "Bearbeiten", "Löschen" and "Zuweisen" show; empty where none is there.
    const QString& Knopfbild(int spalte) const { return knopfbilder_[spalte]; }

    // Edits a text in the RTF editor (targets 0 to 7); the row's field is written at once.
    void BriefRTFBearbeiten(int ziel);
    // Writes the current template into the letter text.
    void VorlageZuweisen();
    // The grid's button column of that caption on the current row.
    void Schaltfläche(const QString& spalte);
    jet::Recordset& Vorlagen() { return vorlagen_; }
    // Writes the six inputs into the row.
    bool TexteSichern();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void done(int r) override;

private:
    void textbausteinWählen(int index);
    void vorlageZeigen();
    bool aufNeuerZeile() const;
    void markeSetzen();
    void markierteLöschen();
    void symbolleisteEinrichten();
    // The search name takes 0.8 of the grid's width, each button column 0.04.
    void spaltenbreitenSetzen();
    void rechnerZeigen();

    QMainWindow* hülle_ = nullptr;
    clsMenuBar* menüLeiste_ = nullptr;
    QString knopfbilder_[3];
    QFont schrift_;
    jet::Recordset texte_;
    jet::Recordset vorlagen_;
    QByteArray vorlageGezeigt_;
    bool drucken_ = false;
    bool aktiviert_ = false;
};

// Registers the command "Brieftexte": the window modally; DruckAusgabeParameter.DialogAktion
// becomes 1 when the user chose "Drucken", else stays 0.
void BrieftexteBefehlRegistrieren();

} // namespace zarfin
