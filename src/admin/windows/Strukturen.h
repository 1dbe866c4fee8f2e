// The dialog "Datenstrukturen anpassen": the text and date fields of the main
// tables in a grid whose lengths and defaults the user edits, the button that
// applies them and the one that sets the standard VAT key. It works on its own
// exclusive connection while the program has the company file closed.
#pragma once

#include "admin/Datenstrukturen.h"
#include "platform/grid/DatenArray.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace zarfin {

namespace grid {
class TDBGrid;
}

class Strukturen : public QDialog {
public:
    explicit Strukturen(QWidget* parent = nullptr);
    ~Strukturen() override;

    // Why the company file could not be opened exclusively; empty when it is open.
    QString Öffnungsfehler() const { return öffnung_.meldung; }

    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::DatenArray StrukturFelder;
    QLabel* Label1 = nullptr;
    // 0 "Schließen", 1 "Strukturen ändern..", 2 the standard VAT key.
    std::array<QPushButton*, 3> commask{};

    void StrukturenSpeichern();
    void UStSchlüsselÄndern();

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void done(int ergebnis) override;

private:
    void Sperren();
    QList<Strukturfeld> Felder() const;

    Strukturöffnung öffnung_;
};

// Registers "Strukturen": closes the company file, shows the dialog and opens
// the file again without password or login.
void StrukturenBefehlRegistrieren();

} // namespace zarfin
