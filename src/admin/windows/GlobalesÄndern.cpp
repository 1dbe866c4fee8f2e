/*
 * Collects assignments in Text3 and runs them as one UPDATE over the rows matching the previewed
 * condition. Text3 is what counts: the field and value inputs add to it, a stored statement
 * replaces it, and Ausführen may rewrite it before asking. Choosing a table empties it and refills
 * Combo2, whose item data carries each field's type for Felder to read back. The inputs must exist
 * before Einrichten is called, because that call already runs TabelleGewählt.
 */
#include "admin/windows/GlobalesÄndern.h"

#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace zarfin {

namespace {
constexpr int kÄndernHilfeKontext = 265;

QLabel* beschriftung(const QString& text, QWidget* feld) {
    auto* label = new QLabel(text);
    label->setBuddy(feld);
    feld->setAccessibleName(QString(text).remove(u'&'));
    return label;
}
} // namespace

GlobalesÄndern::GlobalesÄndern(QWidget* parent)
    : GlobaleAktion(GlobaleArt::Ändern, QStringLiteral("Globales Ändern"), QStringLiteral("Zu ändernde &Tabelle"),
                    kÄndernHilfeKontext, parent) {
    setObjectName(QStringLiteral("GlobalesÄndern"));
    Combo2 = new QComboBox;
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QPlainTextEdit;
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setTabChangesFocus(true);
    Combo3 = new QComboBox;
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Text4 = new QLineEdit;
    Text4->setObjectName(QStringLiteral("Text4"));
    // These become commask[3] and commask[4]. Both start disabled, and the text handlers below
    // switch them on.
    for (const char* text : {"&Hinzufügen", "S&peichern"}) {
        auto* knopf = new QPushButton(QString::fromUtf8(text));
        knopf->setObjectName(QStringLiteral("commask_%1").arg(commask.size()));
        knopf->setAutoDefault(false);
        knopf->setEnabled(false);
        commask << knopf;
    }

    auto* oben = new QWidget;
    auto* raster = new QGridLayout(oben);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->addWidget(beschriftung(QStringLiteral("Zu ändernde &Tabelle"), Combo1), 0, 0);
    raster->addWidget(Combo1, 1, 0);
    raster->addWidget(beschriftung(QStringLiteral("Zu änderndes &Feld"), Combo2), 0, 1);
    raster->addWidget(Combo2, 1, 1);
    raster->addWidget(beschriftung(QStringLiteral("ändern &in"), Text2), 0, 2);
    raster->addWidget(Text2, 1, 2);
    raster->addWidget(commask[3], 2, 2);
    raster->addWidget(beschriftung(QStringLiteral("&Aktionsanweisung"), Text3), 2, 0);
    // Spans rows 3 to 6, beside the stored statements and the name to save under.
    raster->addWidget(Text3, 3, 0, 4, 1);
    raster->addWidget(beschriftung(QStringLiteral("&Gespeicherte Anweisungen"), Combo3), 3, 1);
    raster->addWidget(Combo3, 4, 1);
    raster->addWidget(beschriftung(QStringLiteral("Speichern &unter"), Text4), 5, 1);
    raster->addWidget(Text4, 6, 1);
    raster->addWidget(commask[4], 6, 2);
    raster->setColumnStretch(0, 2);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);
    Text3->setMinimumHeight(Text3->fontMetrics().lineSpacing() * 4 + 12);
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& text) { commask[3]->setEnabled(!text.isEmpty()); });
    // Saving needs both a name and a statement, but this check runs only when the name changes.
    connect(Text4, &QLineEdit::textChanged, this, [this](const QString& text) {
        commask[4]->setEnabled(!text.isEmpty() && !Text3->toPlainText().isEmpty());
    });
    connect(commask[3], &QPushButton::clicked, this, &GlobalesÄndern::ZuweisungHinzufügen);
    connect(commask[4], &QPushButton::clicked, this, [this] {
        if (!AnweisungSpeichern(Text4->text(), Aktionsanweisung()))
            dialogs::message(QStringLiteral("Die Anweisung konnte nicht gespeichert werden."));
    });

    Einrichten(oben, QStringLiteral("Änderung &durchführen"));
    // Set after Einrichten, so that this chain ends at commask[2], where the base order continues
    // with the action button, "Abbruch" and the grid.
    QWidget* folge[] = {Combo1, Combo2, Text2, commask[3], Text3, Combo3, Text4, commask[4], Text1, commask[2]};
    for (std::size_t i = 1; i < std::size(folge); ++i) QWidget::setTabOrder(folge[i - 1], folge[i]);

    // Read once: a statement saved now is listed from the next opening on.
    Combo3->addItem(QStringLiteral("keine"));
    // Keeps the list in step with "keine", so an index of Combo3 can be used here unchanged.
    GespeicherteAnweisungen << QString();
    for (const GespeicherteAnweisung& a : GespeicherteAnweisungenLesen(HauptDatenbank)) {
        Combo3->addItem(a.name);
        GespeicherteAnweisungen << a.anweisung;
    }
    Combo3->setCurrentIndex(0);
    // activated fires only on a choice by the user, and also when the same entry is picked again,
    // which brings back a stored statement after edits.
    connect(Combo3, &QComboBox::activated, this, &GlobalesÄndern::AnweisungGewählt);
}

QString GlobalesÄndern::Aktionsanweisung() const {
    // The field keeps its lines apart by LF alone.
    return Text3->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void GlobalesÄndern::TabelleGewählt() {
    Text3->clear();
    // Emptying the value also disables commask[3] through textChanged.
    Text2->clear();
    Combo2->clear();
    // Each field with its type, by which its values are read.
    for (const Feld& feld : Tabellenfelder(HauptDatenbank, Tabelle())) Combo2->addItem(feld.name, feld.typ);
    Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
    // Comes last because it starts the preview, which may open a message box; by then the inputs
    // already belong to the new table.
    GlobaleAktion::TabelleGewählt();
}

QList<Feld> GlobalesÄndern::Felder() const {
    QList<Feld> felder;
    for (int i = 0; i < Combo2->count(); ++i) felder.append({Combo2->itemText(i), Combo2->itemData(i).toInt()});
    return felder;
}

void GlobalesÄndern::AnweisungGewählt(int eintrag) {
    // Entry 0, "keine", leaves the statement and the name as they are.
    if (eintrag < 1 || eintrag >= GespeicherteAnweisungen.size()) return;
    Text3->setPlainText(GespeicherteAnweisungen[eintrag]);
    // Set after Text3: the change of name triggers the check for the save button, which must find
    // the statement already filled in.
    Text4->setText(Combo3->itemText(eintrag));
}

// Turns the value into SQL text suited to the field's type and adds it to the statement. An
// unreadable value leaves the statement untouched and returns the focus to the input for
// correction.
void GlobalesÄndern::ZuweisungHinzufügen() {
    const Feld feld{Combo2->currentText(), Combo2->currentData().toInt()};
    const Feldwert wert = WertFürFeld(HauptDatenbank, Tabelle(), feld, Text2->text(), Felder());
    if (wert.art == Wertart::Unlesbar) {
        dialogs::message(WertfehlerMeldung({feld, Text2->text().trimmed(), wert}));
        Text2->setFocus();
        return;
    }
    Text3->setPlainText(ZuweisungAnfügen(Aktionsanweisung(), feld.name, wert.anweisung));
    Text2->clear();
    // Back to the field list, ready for the next assignment.
    Combo2->setFocus();
}

// Resolves field names, takes over field contents, checks the values and only then asks. Each
// stage can end the action before a row is changed.
void GlobalesÄndern::Ausführen() {
    if (Anzahl() == 0 || Aktionsanweisung().isEmpty()) return;
    const std::optional<QString> geklärt = FeldnamenKlären(HauptDatenbank, Tabelle(), Aktionsanweisung(), Felder());
    // No result ends the action here without a message.
    if (!geklärt) return;
    const Feldübernahme übernahme = FeldinhalteÜbernehmen(HauptDatenbank, Tabelle(), Bedingung(), *geklärt, Felder());
    // The answers and conversions stay in the statement, where the user sees what runs.
    if (übernahme.zuweisungen != Aktionsanweisung()) Text3->setPlainText(übernahme.zuweisungen);
    // The statement has been written back by now, so the user corrects the resolved text, not the
    // one first typed.
    if (!übernahme.fehler.isEmpty()) {
        dialogs::message(übernahme.fehler);
        Text3->setFocus();
        return;
    }
    // From here on the text is read from the field again, so the check and the UPDATE use exactly
    // what is on display.
    if (const std::optional<Wertfehler> fehler = ErsterWertfehler(HauptDatenbank, Tabelle(), Aktionsanweisung(), Felder())) {
        dialogs::message(WertfehlerMeldung(*fehler));
        Text3->setFocus();
        return;
    }
    if (!dialogs::askYesNo(GlobaleFrage(art_, Tabelle(), Anzahl()), false)) return;
    if (AnweisungAusführen(ÄnderungAnweisung(Tabelle(), Aktionsanweisung(), Bedingung()), QStringLiteral("Daten werden geändert: ")))
        return;
    // Reloads the grid without a new preview: the condition stays, and Anzahl() keeps the count
    // from before the change.
    TDBGrid1->reload();
    dialogs::message(QStringLiteral("Die Änderung wurde erfolgreich durchgeführt"));
    // With the focus on "Abbruch", a further key press does not start the same change again.
    commask[0]->setFocus();
}

} // namespace zarfin
