// Edits the elements of a mask (all of them, or one new one) as element lines.
// Preset texts of the input help are written to the company settings only on
// OK; texts that would break a line of the mask file are refused there.
#pragma once

#include "masks/Maskenaufbau.h"
#include "masks/Maskengestaltung.h"

#include <QDialog>
#include <QHash>
#include <array>
#include <memory>

namespace Ui {
class MaskenElement;
}
class QCheckBox;
class QPushButton;

namespace zarfin {

class MaskenElement : public QDialog {
    Q_OBJECT
public:
    explicit MaskenElement(QWidget* parent = nullptr);
    ~MaskenElement() override;

    // The fields offered, new mode, the page preselected for a new element,
    // the page titles joined by "|", the kind and the element lines (edit mode).
    void daten(const Tabellenfelder& Felder, bool NeuModus, int SeitenNr, const QString& SeitenTitel,
               int StammArt, const QString& FeldWerte);
    // The Feld of every input and special element, each followed by ";".
    void DatenNeu(const QString& mEingabe, const QString& mSonstiges);
    // The element lines after OK; "" after Abbruch.
    QString Eigenschaft() const { return eigenschaft_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void laden();
    void AuswahllistenFüllen();
    void DialogfelderLeeren(int Register);
    void elementZeigen();
    void ElementÜbernehmen();
    void RegisterFreigeben();
    void feldtypSchritt();
    void farbeSetzen(int k, qint32 farbe);
    void farbeWählen(int k);
    void standardfarbe(int k);
    void löschen();
    void verschieben(int richtung);
    void vorhandeneAusblenden();
    void ok();
    Feldgruppe gruppe() const;
    QString textvorgabenSchlüssel(const QString& feld) const;
    QString textvorgaben(const QString& feld) const;
    bool prüfen();

    std::unique_ptr<Ui::MaskenElement> ui_;
    std::array<QPushButton*, 3> farbe_{};
    std::array<QCheckBox*, 3> standard_{};
    std::array<qint32, 3> farbwert_{};
    std::array<bool, 3> FarbeGesetzt{};
    QList<MaskenElementSatz> DialogElemente{MaskenElementSatz{}};
    int DialogElementAnzahl = 0;
    int AktuellesElement = 0;
    Tabellenfelder felder_;
    bool neu_ = false;
    int seitenNr_ = 0;
    QString seitenTitel_;
    int stammArt_ = 0;
    QString mEingabe_;
    QString mSonstiges_;
    QString tabelle_;
    // Preset texts by setting key, written on OK.
    QHash<QString, QString> textvorgaben_;
    QString eigenschaft_;
    bool geladen_ = false;
};

} // namespace zarfin
