// Chooses the user mask file of a kind (mode 1) or the name to save the mask
// under (mode 2). Only returns a file name; the caller reads and writes it.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class BenutzerMaske;
}

namespace zarfin {

class BenutzerMaske : public QDialog {
    Q_OBJECT
public:
    enum Modus { Auswahl = 1, SpeichernUnter = 2 };

    explicit BenutzerMaske(QWidget* parent = nullptr);
    ~BenutzerMaske() override;

    // Mode, kind name (StammName) and the current file name without folder.
    void daten(int ActionModus, const QString& StammName, const QString& DateiVorgabe);

    bool Abbruch() const { return abbruch_; }
    QString GetDateiname() const { return dateiname_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void laden();
    void eintragGewählt();
    void ok();
    void beenden(bool abbruch, const QString& dateiname);

    std::unique_ptr<Ui::BenutzerMaske> ui_;
    int modus_ = Auswahl;
    QString stammName_;
    QString vorgabe_;
    QString neuerName_;
    QString dateiname_;
    bool abbruch_ = true;
    bool geladen_ = false;
};

} // namespace zarfin
