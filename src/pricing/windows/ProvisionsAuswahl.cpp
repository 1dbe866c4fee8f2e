/*
 * Lets the user search the stored assignments of commission keys and take one of them over. The
 * first show event prepares the window, loads the agents' names and sets up the grid, then starts
 * the first query. From then on each change of the search text reopens Data1 and hands it to the
 * grid. The take-over buttons copy key and agent from the current row into members, which the
 * caller reads after the dialog has closed. A search text passed to SucheVertreter takes effect
 * only if it is set before the first show.
 */
#include "pricing/windows/ProvisionsAuswahl.h"
#include "core/windows/EnterAlsTab.h"
#include "pricing/windows/Provisionsfenster.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "core/windows/FensterPosition.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/ColumnSet.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "pricing/Provisionsschluessel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zarfin {

ProvisionsAuswahl::ProvisionsAuswahl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProvisionsAuswahl"));
    setWindowTitle(QStringLiteral("Eingabehilfe Provisionsschlüssel"));
    setSizeGripEnabled(true);
    Volltextsuche = new QLineEdit(this);
    Volltextsuche->setObjectName(QStringLiteral("Volltextsuche"));
    Volltextsuche->setAccessibleName(QStringLiteral("Suche nach Vertreter"));
    auto* suchLabel = new QLabel(QStringLiteral("Suche nach &Vertreter"), this);
    suchLabel->setBuddy(Volltextsuche);
    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setAccessibleName(QStringLiteral("Gespeicherte Zuordnungen Vertreterschlüssel"));
    const char* texte[3] = {"Schließen", "Daten übernehmen (&1. Vertreter)", "Daten übernehmen (&2. Vertreter)"};
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setToolTip(QStringLiteral("Schließt das Fenster"));
        // QDialog makes its buttons auto-default, so Enter elsewhere in the window could press one
        // of them and close it.
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // The layout differs from the index order: both take-over buttons come first and the closing
    // button, index 0, stands last.
    knöpfe->addWidget(Command1[1]);
    knöpfe->addWidget(Command1[2]);
    knöpfe->addWidget(Command1[0]);
    auto* oben = new QHBoxLayout;
    oben->addWidget(suchLabel);
    oben->addWidget(Volltextsuche, 1);
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(oben);
    spalte->addWidget(TDBGrid1, 1);
    spalte->addLayout(knöpfe);
    connect(Volltextsuche, &QLineEdit::textChanged, this, &ProvisionsAuswahl::Volltextsuche_Change);
    Volltextsuche->installEventFilter(this);
}

// The grid must go before the members do: its formatter reads agenten_ through this, and as a
// child widget it would otherwise outlive agenten_ and Data1 until the base class destructor.
ProvisionsAuswahl::~ProvisionsAuswahl() { delete TDBGrid1; }

void ProvisionsAuswahl::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // A dialog gets a show event again whenever it is hidden and reshown; the flag keeps the setup
    // and the initial search to the first one.
    if (aktiviert_) return;
    aktiviert_ = true;
    agenten_ = ProvisionsfensterEinrichten(*this);
    // Widths below 300 count as 300, so a grid 200 wide still gives 300 * 15 = 4500 for the
    // columns to share.
    grid::ColumnSet spalten = Zuordnungsspalten(std::max(300, TDBGrid1->width()) * 15,
                                                QStringLiteral("Gespeicherte Zuordnungen Vertreterschlüssel"));
    for (grid::Column& s : spalten.columns) s.locked = true;
    spalten.columns[SpVertreter].merge = 1;
    spalten.columns[SpSuchname].merge = 2;
    TDBGrid1->setColumnSet(spalten);
    TDBGrid1->model()->setFormatText([this](int spalte, const QVariant&, const QVariantList& werte) {
        if (spalte == SpSuchname) return VertreterSuchname(agenten_, werte.value(0));
        // The rates in force since the database opened or the keys were last stored.
        return SchlüsselProzent(werte.value(1), [](int n) { return QVariant(double(ProvisionsSätze[std::size_t(n)])); });
    });
    // Without a preset text the field does not change, so no signal comes and the query is started
    // by hand. With one, setText emits textChanged, which runs it, and the focus can go straight
    // to the results.
    if (suchtext_.isEmpty()) {
        Volltextsuche_Change();
        Volltextsuche->setFocus();
    } else {
        Volltextsuche->setText(suchtext_);
        TDBGrid1->view()->setFocus();
    }
}

void ProvisionsAuswahl::Volltextsuche_Change() {
    try {
        // If opening throws, Data1 is not assigned and the grid keeps showing the rows of the
        // previous search.
        Data1 = HauptDatenbank.OpenRecordset(ZuordnungenSQL(Volltextsuche->text()), jet::dbOpenDynaset, jet::dbReadOnly);
        TDBGrid1->setRecordset(Data1);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ProvisionsAuswahl.Volltextsuche"), fehler);
    }
}

void ProvisionsAuswahl::Command1_Click(int Index) {
    if (Index == 0) {
        reject();
        return;
    }
    // Without a current row the key stays 0 and no agent is returned.
    if (TDBGrid1->currentRow() >= 0 && TDBGrid1->currentRow() < TDBGrid1->model()->recordCount()) {
        provision_ = TDBGrid1->columnValue(SpSchlüssel).toInt();
        // Index 1 fills vertreter_[0] and index 2 fills vertreter_[1]; the other entry is left as
        // it was, so the caller can tell first from second agent.
        vertreter_[Index - 1] = WertAlsText(TDBGrid1->columnValue(SpVertreter)).trimmed();
    }
    ok_ = true;
    accept();
}

bool ProvisionsAuswahl::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Returning true stops the event here, so a key that EnterAlsTab has handled no longer reaches
    // the search field.
    return (objekt == Volltextsuche && EnterAlsTab(objekt, ereignis)) || QDialog::eventFilter(objekt, ereignis);
}

// accept, reject and the window's close button all end here, so the position is handled on every
// way out, before the dialog is hidden.
void ProvisionsAuswahl::done(int ergebnis) {
    FensterPosition(this, true);
    QDialog::done(ergebnis);
}

} // namespace zarfin
