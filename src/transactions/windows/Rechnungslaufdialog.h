// What the collective and the serial invoice dialogs share: the dialog's frame,
// labelled inputs whose tip is their status help, the subject input as long as
// the field, the list re-queried with its first visible column kept, the list
// grid's posted message that refreshes the create button, and Enter moving on.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <functional>

class QDialog;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace zarfin {
class clsGrid;
namespace grid {
class TDBGrid;
}

// Name, title, the invoicing icon, no help button, a size grip; the dialog's grid layout.
QGridLayout* RechnungslaufdialogEinrichten(QDialog* dialog, const QString& name, const QString& titel);

// A label for the input, which gets the tip, an accessible name and the dialog as event filter.
QLabel* RechnungslaufBeschriftung(QDialog* dialog, QWidget* feld, const QString& text, const QString& tipp);

// Limits the input to the size of Vorgang.Betreff.
void BetreffLängeBegrenzen(QLineEdit* feld);

// Opens `sql` read-only with the count made exact and binds it to the grid; once
// the dialog is active the grid keeps its first visible column and the wrapper
// gets the new rows. A failure is logged and shown; the list then stays. True
// when the list was read.
bool RechnungslaufListeLaden(jet::Recordset& liste, grid::TDBGrid* grid, clsGrid* wrapper, const QString& sql,
                             bool aktiviert, const char* wo);

// The grid posts message 30 after a left mouse release or a change of its
// marks; handling it runs `knopfRegel`.
void KnopfRegelNachMarkierung(grid::TDBGrid* grid, const std::function<void()>& knopfRegel);
inline constexpr int KnopfRegelNachricht = 30;

} // namespace zarfin
