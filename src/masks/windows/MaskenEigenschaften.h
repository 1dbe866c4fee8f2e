// Edits the general properties of a mask: input colour, tab rows, leading
// zeros, the clipboard template and per page its title, colour, caption
// position, alignment and effect. Works on copies; the caller takes the results.
#pragma once

#include "masks/Maskenaufbau.h"

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class MaskenEigenschaften;
}

namespace zarfin {

class MaskenEigenschaften : public QDialog {
    Q_OBJECT
public:
    explicit MaskenEigenschaften(QWidget* parent = nullptr);
    ~MaskenEigenschaften() override;

    // The header's values (AutoFüllAus passes through untouched), the kind and
    // the page titles joined by "|" ("" without tabs).
    void daten(const MaskenKopfSatz& Kopf, int StammArt, const QString& Titel);
    // The fields the clipboard helper offers.
    void Datenfelder(const Tabellenfelder& Felder);

    bool Abbruch() const { return abbruch_; }
    qint32 GetFarbeEingabe() const { return kopf_.FarbeEingabe; }
    qint32 GetFarbeHintergrund(int Index) const { return kopf_.SeitenFarbe.value(Index); }
    qint16 GetPosition(int Index) const { return kopf_.SeitenPosition.value(Index); }
    qint16 GetAusrichtung(int Index) const { return kopf_.SeitenAusrichtung.value(Index); }
    qint16 GetEffekt(int Index) const { return kopf_.SeitenEffekt.value(Index); }
    QString GetSeitenTitel(int Index) const { return titel_.value(Index); }
    bool GetMehrzeilig() const;
    int GetSeitenProZeile() const;
    int GetFührendeNullen() const;
    QString GetZwischenablageFormat() const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void laden();
    void seiteZeigen();
    void farbeZeigen(int k, qint32 farbe);
    qint32& farbe(int k);
    void farbeWählen(int k);
    void hilfeEinfügen(int eintrag);
    void titelGeändert(const QString& text);
    void ok();

    std::unique_ptr<Ui::MaskenEigenschaften> ui_;
    MaskenKopfSatz kopf_;
    qint32 keineFarbe_ = 0;
    QStringList titel_{QString()}; // index = page; 0 has none
    Tabellenfelder felder_;
    int stammArt_ = 0;
    bool abbruch_ = true;
    bool geladen_ = false;
};

} // namespace zarfin
