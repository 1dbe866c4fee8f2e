// The selection list: the user picks one record of a table by the caller's
// condition and full-text term, the filter bar, a saved query and a heading
// sort; Enter or a double-click chooses, Esc cancels. The choice comes back as
// the bookmark of the caller's own recordset on that record.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QVariant>
#include <cstdint>
#include <optional>

class QLabel;
class QToolButton;

namespace zarfin {
namespace grid {
class TDBCombo;
class TDBGrid;
} // namespace grid
class clsGrid;

class SuchlisteF5 : public QDialog {
    Q_OBJECT
public:
    explicit SuchlisteF5(QWidget* parent = nullptr);
    ~SuchlisteF5() override;

    void SuchArt(const jet::Recordset& RecSet, const QString& Suchfeld, const QString& SQLText, const QFont& ft,
                 const QVariant& VorgabeSuchRec, const QString& AufrufSuchVorgabe, const QString& F3SuchText,
                 const QString& Videofeld, std::int16_t StammArt);
    // Replaces the title (caption, layout name, INI section); set after SuchArt.
    void SonderTitel(const QString& titel) { titel_ = titel; }
    // The caller's recordset positioned on the choice, its bookmark; none when
    // nothing was chosen.
    std::optional<QByteArray> SuchBookmark() const;

    QString FesteBedingung() const { return festeBedingung_; }
    // The statement the list shows now.
    QString Abfrage() const { return abfrage_; }
    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::TDBCombo* TDBCombo1 = nullptr;
    QLabel* Statusbar = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void Laden();
    void ErsteAktivierung();
    bool SuchlisteAbfragen();
    void AuswahlBeenden(bool ausgewählt);
    void GespeicherteAbfrageGewählt();
    void Taste(int taste, bool* verbraucht);
    void NavigatorZeigen();
    QByteArray AktuelleZeile() const;

    jet::Recordset recSet_, liste_;
    jet::Recordset leser_;  // a clone of the list that reads the current row's fields
    QString suchfeld_, sqlText_, videofeld_, titel_, sortFeld_, sortRichtung_, festeBedingung_, filterBedingung_, suchspalte_;
    QString abfrage_;
    QVariant vorgabe_;
    std::int16_t stammArt_ = 0;
    bool geladen_ = false, aktiviert_ = false, zusatzsuche_ = false;
    std::optional<QByteArray> auswahl_;
    clsGrid* GridNeuSort = nullptr;
    QLabel* navigatorText_ = nullptr;
};

} // namespace zarfin
