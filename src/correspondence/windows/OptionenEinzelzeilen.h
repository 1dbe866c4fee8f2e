// The dialog "Aufbau Einzelzeilen EMail-Versand": the line layout of mail
// bodies as a table, one row per item. With an empty definition it edits the
// company's stored layout and writes it back on "Speichern"; otherwise it edits
// the given text and hands the new one back. The caller sets AufrufParameter,
// shows it modally and reads pAbbruch.
#pragma once

#include "platform/grid/DatenArray.h"

#include <QDialog>

class QPushButton;

namespace zarfin {

namespace grid {
class TDBDropDown;
class TDBGrid;
}
struct Zeilenfeld;

class OptionenEinzelzeilen : public QDialog {
    Q_OBJECT
public:
    explicit OptionenEinzelzeilen(QWidget* parent = nullptr);
    ~OptionenEinzelzeilen() override;

    // The display font and the layout text, empty for the stored layout.
    void AufrufParameter(const QFont& Schrift, const QString& myAktDefinition);
    // The cancel flag; the layout text built by "Speichern" into sRück.
    bool pAbbruch(QString& sRück) const;

    grid::TDBGrid* TDBGrid1;
    QPushButton* Command1[2];

    // The close box and the system menu end the dialog like "Abbruch".
    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void keyPressEvent(QKeyEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void abbrechen();
    void speichern();
    void zeilePrüfen(bool* abbrechen);
    void formatVorschlägeFüllen();
    grid::TDBDropDown* liste(grid::DatenArray& werte, const QString& spalte);

    grid::DatenArray tabelle_, felderListe_, ausrichtungListe_, formatListe_;
    grid::TDBDropDown* felderDrop_ = nullptr;
    QList<Zeilenfeld> felder_;
    bool gespeicherterAufbau_ = false;
    bool abbruch_ = false;
    QString ergebnis_;
};

} // namespace zarfin
