// The payment window: page 0 lists the open journal entries, where payments,
// whole payments and write-offs are entered or a lump sum is spread, then
// booked; page 1 lists the journal entries with their booked payments below
// them, where a payment is deleted again and the list printed. Modal, opened
// through the command "Zahlungen".
#pragma once

#include "platform/grid/DatenArray.h"
#include "posting/Zahlungsliste.h"

#include <QDialog>
#include <QHash>
#include <array>

class QPushButton;
class QTabWidget;
class QLabel;

namespace zarfin {
namespace grid { class TDBGrid; }
namespace input { class TDBDate; class TDBNumber; class TDBText; class InputLine; }

class Zahlungen : public QDialog {
    Q_OBJECT
public:
    explicit Zahlungen(QWidget* parent = nullptr);

    // Font and search preset of the caller; the kind has no effect.
    void ZahlungAufruf(const QFont& ft, const QString& mySuchVorgabe, int myArt);

    // Entry-array columns; the payments array's 7 and 8 hold the keys, 9 to 11 the currency and its rate.
    enum Spalte { Kunde = 0, RechnungNr, Fällig, Offen, Komplett, ZahlungSp, RestSp, RestAusbuchen, KundenNr, LfdNr, WährungSp };

    QTabWidget* C1Tab1;
    std::array<grid::TDBGrid*, 2> TDBGrid1;
    std::array<input::TDBText*, 2> Volltextsuche;
    input::TDBNumber* SucheOffen;
    input::TDBNumber* Zahlung;
    input::TDBDate* Zahlungsdatum;
    input::TDBText* Bemerkung;
    std::array<input::TDBDate*, 2> VonBisDatum;
    std::array<QPushButton*, 5> Command1;
    std::array<QPushButton*, 2> Farbe;
    // Below each list, shown while it holds an amount of another currency.
    std::array<QLabel*, 2> Umrechnungshinweis;

    // The entries of page 0 and the rows of page 1 as loaded.
    const Zahlungseinträge& Einträge() const { return einträge_; }
    const std::vector<Zahlungslistenzeile>& Zahlungszeilen() const { return zahlungszeilen_; }
    const grid::DatenArray& Daten(int index) const { return daten_[index]; }

    // Loads page 0 or 1 (Part of every search, limit, range, booking and deletion).
    void ZahlungstabelleLaden(int Index);
    // Rows with a payment, or with RestSpalte rows with a rest; takes a pending cell edit first.
    int ZahlungszeilenZählen(bool RestSpalte);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void aufbauen();
    void spaltenEinrichten();
    void HinweiseEinrichten();
    void farbenZeigen();
    void Farbe_Click(int index);
    void C1Tab1_Switch(int neu);
    void fokusErhalten(QObject* feld);
    void fokusVerloren(QObject* feld);
    void eintragZeigen(qint64 zeile);
    void buchenFreigeben();
    bool schließenErlaubt();
    void entladen();

    // Page 0's handlers (Zahlungen_Buchen.cpp).
    // A payment whose rest no amount holds is refused with the payments the entry takes.
    void TDBGrid1_BeforeColUpdate(int spalte, bool* abbrechen);
    void TDBGrid1_AfterColUpdate(int spalte);
    // A written row of the entry grid: the entries take what the rows show.
    void TDBGrid1_AfterUpdate();
    void TDBGrid1_HeadClick(int spalte);
    void Zahlung_LostFocus();
    void Buchen();
    // The payments to be booked, one line each: customer, invoice or credit note, amount and write-off.
    QString ZahlungenAufzählen() const;
    // The footers of page `Index`, in the main currency, and the line saying so when a row is of another.
    void SummenZeigen(int Index);
    void ZahlungEntfernen();
    void TabelleDrucken();
    void Reportdruck();

    std::array<grid::DatenArray, 2> daten_;
    Zahlungseinträge einträge_;
    std::vector<Zahlungslistenzeile> zahlungszeilen_;
    QString suchVorgabe_;
    std::array<quint32, 2> farben_{0xFFFFFF, 0xFF0000};  // 0xRRGGBB: background, text
    // Each input's value when it last got the focus: the window may hand the focus to the
    // next input before the one left has had its focus-out.
    QHash<const QObject*, QVariant> notiert_;
    bool geladen_ = false;
    bool entladen_ = false;
    int seite_ = 0;
    bool wechselt_ = false;
};

} // namespace zarfin
