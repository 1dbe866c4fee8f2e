/*
 * Adds a labelled table list to the shared dialog and deletes the previewed rows after a question.
 */
#include "admin/windows/GlobalesLöschen.h"

#include "platform/dialogs/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zarfin {

namespace {
constexpr int kLöschenHilfeKontext = 270;
const QString kTabellenText = QStringLiteral("Aus welcher &Tabelle sollen Daten gelöscht werden");
} // namespace

GlobalesLöschen::GlobalesLöschen(QWidget* parent)
    : GlobaleAktion(GlobaleArt::Löschen, QStringLiteral("Globales Löschen"), kTabellenText, kLöschenHilfeKontext, parent) {
    setObjectName(QStringLiteral("GlobalesLöschen"));
    auto* oben = new QWidget;
    auto* tabelle = new QLabel(kTabellenText);
    tabelle->setBuddy(Combo1);
    auto* spalte = new QVBoxLayout(oben);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(tabelle);
    spalte->addWidget(Combo1);
    Einrichten(oben, QStringLiteral("Löschen durchführen"));
}

void GlobalesLöschen::Ausführen() {
    if (Anzahl() == 0) return;
    if (!dialogs::askYesNo(GlobaleFrage(art_, Tabelle(), Anzahl()), false)) return;
    // A returned message means the delete failed; the condition then stays in the field for
    // another try.
    if (AnweisungAusführen(LöschAnweisung(Tabelle(), Bedingung()), QStringLiteral("Daten werden gelöscht: "))) return;
    // What is left of the table.
    Text1->clear();
    // The old condition described the rows just deleted, so it is emptied first. This preview also
    // stores the empty condition for the table and renews the count that the next delete checks.
    Voranzeige();
}

} // namespace zarfin
