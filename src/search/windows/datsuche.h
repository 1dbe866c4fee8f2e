// The F3 search dialog "Datensuche": a text in one or all fields, value ranges
// per field, or an SQL condition with a builder and saved queries. It returns
// the condition without WHERE and what was entered; the caller runs it.
#pragma once

#include "platform/grid/DatenArray.h"
#include "platform/jet/Recordset.h"
#include "search/Suchanfragen.h"

#include <QDialog>
#include <QFont>
#include <QVariant>
#include <cstdint>
#include <memory>

class QPushButton;

namespace Ui {
class datsuche;
}

namespace zarfin {

class datsuche : public QDialog {
    Q_OBJECT
public:
    explicit datsuche(QWidget* parent = nullptr);
    ~datsuche() override;

    void SuchInit(bool SuchVolltext, std::int16_t SuchArt, std::int16_t Suchunterart, const QVariant& Suchwert,
                  const QString& SuchFldTitel, const QFont& mfnt, const jet::Recordset& SuchRecset);
    void SuchenErsetzenAnzeigen(bool mEin);

    // 0, 1, 2 the tab searched; -1 switched off or nothing entered; -2 cancelled.
    std::int16_t SuchArt() const { return suchArt_; }
    std::int16_t Suchunterart() const { return suchunterart_; }
    QVariant Suchwert() const { return suchwert_; }
    QString suchsql() const { return suchsql_; }
    bool SuchVolltextForm() const { return volltextForm_; }
    bool SuchenErsetzenAusgewählt() const { return suchenErsetzen_; }
    QString TabellenName() const { return tabellenName_; }

    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void commask_Click(int index);
    void Suchen(bool suchenErsetzen);
    void KriteriumHinzufügen();
    void SuchanfragenFüllen();
    void SuchanfrageGewählt(int eintrag);
    void SuchanfrageLöschen();
    void SuchanfrageSpeichern();
    void SuchanfrageKnöpfe();
    void VonBisDatumFormen(int spalte);

    std::unique_ptr<Ui::datsuche> ui;
    QList<QPushButton*> commask;
    grid::DatenArray VonBisDaten;
    QList<Suchanfrage> SuchanfragenDaten;
    QString suchFldTitel_, tabellenName_;
    std::int16_t suchArt_ = 0, suchunterart_ = 0;
    QVariant suchwert_;
    QString suchsql_;
    bool volltextForm_ = false;
    bool suchenErsetzen_ = false;
};

} // namespace zarfin
