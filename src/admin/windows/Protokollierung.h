// The audit-log viewer "Protokollierung" of one kind of master data: the
// master-data window's records above the logged changes of the selected one,
// all logged deletions on a second page, and the actions on them: restore a
// logged state, add a deleted record back, export or purge a person's data.
#pragma once

#include "admin/Protokollierung.h"
#include "masterdata/ProtokollAufruf.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class Protokollierung : public QDialog {
public:
    // Works on a clone of `aufruf.Daten`; sets `aufruf.LöschAktion` when a deleted record comes back.
    explicit Protokollierung(ProtokollAufruf& aufruf, QWidget* parent = nullptr);
    ~Protokollierung() override;

    QTabWidget* C1Tab1 = nullptr;
    // 0 current data, 1 logged changes, 2 logged deletions.
    std::array<grid::TDBGrid*, 3> TDBGrid1{};
    std::array<jet::Recordset, 3> Data1;
    QCheckBox* Check1 = nullptr;
    // 0 "Schließen", 1 the page's action, 2 "Export (DSGVO)", 3 "Löschen (DSGVO)".
    std::array<QPushButton*, 4> Command1{};

    void Command1_Click(int index);

protected:
    void showEvent(QShowEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void Data1_Reposition();
    void SeiteEinrichten(int seite);
    void SpaltenEinrichten(int liste);
    void ListeBinden(int liste, jet::Recordset satz);
    void GanzeTabelleBinden();
    void ÄnderungslisteBinden(const QString& schlüssel);
    void LöschlisteLesen();
    void Synchronisieren(int liste);
    void TabellenPopup(int liste, Qt::MouseButton taste);
    // The row the grid shows as current on its list; false without one.
    bool ZeileWählen(int liste);
    qint64 Zeilenzahl(int liste) const;
    QString Wert(int liste, const QString& feld) const;

    void ÄnderungUmsetzen();
    void LöschungZurücknehmen();
    void Exportieren();
    void LöschungHerausnehmen();

    ProtokollAufruf& aufruf_;
    Protokollart art_;
    bool Anzeigebereit = false;
    bool aktiviert_ = false;
    bool synchronisiert_ = false;
    bool ganzeTabelle_ = false;      // list 1 is the whole audit table
    bool löschlisteGelesen_ = false; // list 2 was read (its page was opened)
};

// Registers "Protokollierung" with its payload ProtokollAufruf.
void ProtokollBefehlRegistrieren();

} // namespace zarfin
