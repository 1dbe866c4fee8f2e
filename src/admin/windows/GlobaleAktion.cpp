/*
 * Runs the common part of the dialogs that act on many rows of one table at once. The constructor
 * only makes the shared widgets; a derived class adds its own inputs and then calls Einrichten,
 * which lays out the window, fills the table list and starts the first preview. Choosing a table,
 * leaving an edited condition field and using the search dialog lead to Voranzeige, which stores
 * the condition for the table, the row count and the state of the action button. The action reads
 * the stored condition through Bedingung, not the text field, so AktionFrei previews a changed
 * text before Ausführen runs.
 */
#include "admin/windows/GlobaleAktion.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/Suchdialoge.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "shell/windows/HilfeAufrufen.h"
#include "ui/windows/Fensterfortschritt.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

GlobaleAktion::GlobaleAktion(GlobaleArt art, const QString& titel, const QString& tabellenText, int hilfeKontext,
                             QWidget* parent)
    : QDialog(parent), art_(art), hilfeKontext_(hilfeKontext), tabellenText_(tabellenText) {
    // Sizeable, closed only through "Abbruch" or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    setWindowTitle(titel);
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setAccessibleName(QString(tabellenText).remove(u'&'));
    Text1 = new QPlainTextEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAccessibleName(QStringLiteral("Suchanweisung"));
    Text1->setTabChangesFocus(true);
    TDBGrid1 = new grid::TDBGrid;
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setAccessibleName(QStringLiteral("Voranzeige"));
    // The order fixes the indices used throughout: each name takes the list size before the
    // append, giving commask_0 to commask_2. The middle caption stays empty until Einrichten sets
    // it.
    for (const char* text : {"Abbruch", "", "Suchmenü F3"}) {
        auto* knopf = new QPushButton(QString::fromUtf8(text));
        knopf->setObjectName(QStringLiteral("commask_%1").arg(commask.size()));
        // Inside a QDialog push buttons are auto-default, so Enter in an input would otherwise
        // press one of them.
        knopf->setAutoDefault(false);
        commask << knopf;
    }
}

GlobaleAktion::~GlobaleAktion() = default;

// Call this once, at the end of the derived constructor: it reaches the virtual TabelleGewählt,
// whose override already uses the derived dialog's own inputs.
void GlobaleAktion::Einrichten(QWidget* oben, const QString& aktionText) {
    commask[1]->setText(aktionText);
    // Also names the buttons a derived constructor has appended by now.
    for (QPushButton* k : commask) k->setAccessibleName(k->text().remove(u'&'));
    auto* bedingung = new QLabel(QStringLiteral("&Suchanweisung"));
    bedingung->setBuddy(Text1);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(commask[2]);
    knöpfe->addStretch(1);
    knöpfe->addWidget(commask[1]);
    knöpfe->addStretch(1);
    knöpfe->addWidget(commask[0]);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(oben);
    spalte->addWidget(bedingung);
    spalte->addWidget(Text1);
    spalte->addWidget(TDBGrid1, 1);
    spalte->addLayout(knöpfe);
    Text1->setFixedHeight(Text1->fontMetrics().lineSpacing() * 4 + 12);
    QWidget::setTabOrder(Text1, commask[2]);
    QWidget::setTabOrder(commask[2], commask[1]);
    QWidget::setTabOrder(commask[1], commask[0]);
    QWidget::setTabOrder(commask[0], TDBGrid1);

    connect(commask[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(commask[1], &QPushButton::clicked, this, [this] {
        if (AktionFrei()) Ausführen();
    });
    connect(commask[2], &QPushButton::clicked, this, &GlobaleAktion::Suchen);

    Combo1->addItems(GlobaleTabellen(HauptDatenbank));
    // Both lists need one entry per table before the first preview, which writes to its table's
    // entry by index.
    Suchanweisungen = QList<QString>(Combo1->count());
    Suchzustände = QList<SuchZustand>(Combo1->count());
    // Connected after the list is filled, so the automatic selection of the first item triggers
    // nothing; the first table is therefore shown by the direct call below.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { TabelleGewählt(); });
    if (Combo1->count() > 0) TabelleGewählt();

    // Only widgets that exist now get the filter. An input added after Einrichten would miss Enter
    // as Tab and would not be watched here for F1 and F3.
    for (QWidget* feld : findChildren<QWidget*>())
        if (feld->focusPolicy() != Qt::NoFocus) feld->installEventFilter(this);
    HilfeZeigen(QString());
    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 80);
}

QString GlobaleAktion::Tabelle() const { return Combo1->currentText(); }

// With no table selected the index is -1, and value() then returns an empty string.
QString GlobaleAktion::Bedingung() const { return Suchanweisungen.value(Combo1->currentIndex()); }

void GlobaleAktion::TabelleGewählt() {
    Text1->setPlainText(Bedingung());
    gemerkterText_ = Text1->toPlainText();
    Voranzeige();
}

void GlobaleAktion::Voranzeige() {
    const int index = Combo1->currentIndex();
    if (index < 0) return;
    // Grid and member both let go of the old recordset before the new query starts.
    TDBGrid1->setRecordset({});
    Data1 = {};
    Voranzeigedaten v;
    {
        // The progress object lives only in this block and is gone before the status text is reset
        // and a message box can open.
        Fensterfortschritt fortschritt;
        fortschritt.melden(QStringLiteral("Datenermittlung: ") + Tabelle());
        v = VoranzeigeÖffnen(HauptDatenbank, Tabelle(), Text1->toPlainText());
        fortschritt.melden(QString());
    }
    HilfeZeigen(QString());
    Suchanweisungen[index] = v.bedingung;
    // Both marks are set even when the preview failed, so the same text is not queried again on
    // leaving the field; the disabled button holds the action back instead.
    vorangezeigterText_ = gemerkterText_ = Text1->toPlainText();
    anzahl_ = v.anzahl;
    Data1 = v.satz;
    TDBGrid1->setRecordset(Data1);
    TDBGrid1->clearFields();
    TDBGrid1->changeColumns([this](grid::ColumnSet& s) {
        s.caption = VoranzeigeTitel(art_, anzahl_);
        s.alternatingRows = !OhneZebramuster;
    });
    commask[1]->setEnabled(v.bedingungGilt);
    if (!v.fehler.isEmpty()) dialogs::message(v.fehler);
}

// Compares with vorangezeigterText_, which changes only in Voranzeige. gemerkterText_ would not
// do: it is renewed on each FocusIn, so after switching windows in the middle of an edit it
// already equals the unpreviewed text.
bool GlobaleAktion::AktionFrei() {
    if (Text1->toPlainText() != vorangezeigterText_) Voranzeige();
    return commask[1]->isEnabled();
}

// An empty optional means success. A failure message has already been shown when the caller
// receives it, so the caller only has to stop.
std::optional<QString> GlobaleAktion::AnweisungAusführen(const QString& anweisung, const QString& statustext) {
    std::optional<QString> fehler;
    {
        Fensterfortschritt fortschritt;
        fortschritt.melden(statustext + Tabelle());
        fehler = AktionsabfrageAusführen(HauptDatenbank, Tabelle(), Bedingung(), anweisung);
    }
    HilfeZeigen(QString());
    if (fehler) dialogs::message(*fehler);
    return fehler;
}

void GlobaleAktion::Suchen() {
    const int index = Combo1->currentIndex();
    if (index < 0) return;
    jet::Recordset felder;
    try {
        // The search dialog needs a recordset for its fields. Without an open preview, for
        // instance after a faulty condition, the table is opened with no condition instead.
        felder = Data1.isOpen() ? Data1.Clone() : HauptDatenbank.OpenRecordset(VoranzeigeAbfrage(Tabelle(), {}), jet::dbOpenSnapshot);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Suchen ") + Tabelle(), fehler);
        dialogs::message(jet::errorMessage(QStringLiteral("Fehler bei der Datenermittlung!"), fehler));
        return;
    }
    // The dialog works on a copy, so cancelling leaves the table's stored search state as it was.
    SuchZustand zustand = Suchzustände[index];
    bool suchenErsetzen = false;
    if (!SuchDialogAufrufen(zustand, felder, this, font(), suchenErsetzen)) return;
    Suchzustände[index] = zustand;
    Text1->setPlainText(zustand.suchsql);
    // Setting the text from code causes no focus event, so the preview has to be called here.
    Voranzeige();
}

bool GlobaleAktion::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == Text1 && ereignis->type() == QEvent::FocusIn) gemerkterText_ = Text1->toPlainText();
    // Leaving the field previews what it shows, so an action never runs on text not yet previewed.
    if (objekt == Text1 && ereignis->type() == QEvent::FocusOut) {
        // Switching to another window or opening a popup such as the context menu does not count
        // as leaving the field.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(ereignis)->reason();
        if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason && Text1->toPlainText() != gemerkterText_)
            Voranzeige();
    }
    // The multi-line fields are left out, so Enter still starts a new line there.
    const bool eingabe = qobject_cast<QLineEdit*>(objekt) || qobject_cast<QComboBox*>(objekt);
    if (eingabe && EnterAlsTab(objekt, ereignis)) return true;
    if (ereignis->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, hilfeKontext_);
        return true;
    }
    // Acting on release and skipping auto-repeat opens the search once, however long F3 is held.
    // Returning true keeps keyReleaseEvent from clicking a second time.
    if (ereignis->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_F3 &&
        !static_cast<QKeyEvent*>(ereignis)->isAutoRepeat()) {
        commask[2]->click();
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Catches F1 when the key reaches the dialog itself rather than a filtered child.
void GlobaleAktion::keyPressEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, hilfeKontext_);
        return;
    }
    QDialog::keyPressEvent(ereignis);
}

void GlobaleAktion::keyReleaseEvent(QKeyEvent* ereignis) {
    if (ereignis->key() == Qt::Key_F3 && !ereignis->isAutoRepeat()) {
        commask[2]->click();
        return;
    }
    QDialog::keyReleaseEvent(ereignis);
}

// Lets go of the previewed rows on closing, not only when the dialog object is destroyed.
void GlobaleAktion::done(int ergebnis) {
    TDBGrid1->setRecordset({});
    Data1 = {};
    HilfeZeigen(QString());
    QDialog::done(ergebnis);
}

} // namespace zarfin
