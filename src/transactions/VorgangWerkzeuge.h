// The toolbar of the transaction window: its definition text, the tools
// enabled by record count, selective mode and edit mode, the tool set of
// edit mode, and the two-line title of the current transaction.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {
namespace bars {
class Band;
}

// "name;caption;icon;tip;keys|..." in toolbar order.
extern const QString VorgangWerkzeugDefinition;
// The layout file in the workstation's local folder.
extern const QString VorgangSymbolleistenDatei;
// The line tools: shown only while a transaction is edited.
extern const QString VorgangZeilenWerkzeuge;

// What the tool states depend on.
struct WerkzeugLage {
    bool datensätze = false; // the overview has at least one record
    bool selektiv = false;   // the selective-mode box is ticked
    bool bearbeitung = false;
    bool alle = false;       // enable and show every tool (before saving the layout)
};

void VorgangWerkzeugeFreigeben(bars::Band& band, const WerkzeugLage& lage);

// Edit mode (Blättern false) keeps "Neu" and "Schließen" as save and cancel,
// shows the line tools and hides the rest, remembering each tool's visible flag
// by id; browse mode puts the flags back.
void VorgangWerkzeugeModus(bars::Band& band, bool Blättern, QList<bool>& WerkzeugSichtbarkeit);

// The right a tool's command asks for before it runs; 0 for none.
int VorgangWerkzeugRecht(const QString& werkzeug);

// The navigator caption: "Neu > " or "Ändern > ", the kind's name, number and
// date, and on the second line the customer.
struct VorgangTitelDaten {
    bool neu = false;
    bool inBearbeitung = false;
    QString vorgangsart;
    QString identNr;
    QString datum;
    QString kundenNr;
    QString suchname;
};
QString VorgangTitel(const VorgangTitelDaten& daten);

// The fixed name of a kind letter, "" for any other value.
QString VorgangsartName(const QString& buchstabe);

} // namespace zarfin
