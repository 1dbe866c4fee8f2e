// What the dialogs "Globales Löschen" and "Globales Ändern" share: the table
// list, the condition typed or built with the search dialog and kept per
// table, the preview with its count, F1, F3 and Esc. The action button is on
// only while the condition shown has previewed without error.
#pragma once

#include "admin/GlobaleAktionen.h"
#include "core/Suchkriterien.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QList>
#include <array>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class GlobaleAktion : public QDialog {
public:
    ~GlobaleAktion() override;

    QComboBox* Combo1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    grid::TDBGrid* TDBGrid1 = nullptr;
    jet::Recordset Data1;
    // 0 "Abbruch", 1 the action, 2 "Suchmenü F3"; the change dialog adds 3 and 4.
    QList<QPushButton*> commask;

    QList<QString> Suchanweisungen;
    QList<SuchZustand> Suchzustände;

    // Rebuilds the preview from the table and the condition field.
    void Voranzeige();
    void Suchen();

protected:
    GlobaleAktion(GlobaleArt art, const QString& titel, const QString& tabellenText, int hilfeKontext, QWidget* parent);
    // Builds the window around `oben` (the dialog's own inputs above the
    // condition); fills the table list and shows the first table.
    void Einrichten(QWidget* oben, const QString& aktionText);
    // A table was chosen: the dialog's own resets, then the preview.
    virtual void TabelleGewählt();
    // The action, once the preview and the condition allow it.
    virtual void Ausführen() = 0;
    qint64 Anzahl() const { return anzahl_; }
    QString Tabelle() const;
    QString Bedingung() const;
    // Runs the preview first when the condition field shows an unpreviewed text;
    // false when the action must not run.
    bool AktionFrei();
    // Runs the statement over the previewed rows; the message when it failed.
    std::optional<QString> AnweisungAusführen(const QString& anweisung, const QString& statustext);

    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void keyReleaseEvent(QKeyEvent* ereignis) override;
    void done(int ergebnis) override;

    const GlobaleArt art_;

private:
    int hilfeKontext_;
    QString tabellenText_;
    QString gemerkterText_;
    QString vorangezeigterText_;
    qint64 anzahl_ = 0;
};

} // namespace zarfin
