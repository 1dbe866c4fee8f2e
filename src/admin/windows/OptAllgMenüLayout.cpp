/*
 * Builds, fills and stores the toolbar and layout page of the settings dialog. aufbauen must run
 * first, because it creates the widgets that the other methods use without a null check. laden
 * then works in steps: the colour step reads all values into werte_, the switch step shows them,
 * and the list step fills the two lists. Chosen colours stay in werte_ until speichern combines
 * them with the state of the controls. The delete buttons don't wait for speichern: they act on
 * the stored layouts at once and shorten the list only after the deletion has reported success.
 */
#include "admin/windows/OptAllgMenüLayout.h"

#include "admin/OptAllgSeiten.h"
#include "core/windows/Grafikpopups.h"
#include "platform/dialogs/Dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kTitel = QStringLiteral("Symbolleisten-Datei löschen");

// Windows colours are 0xBBGGRR; the colour choice speaks 0xRRGGBB.
std::uint32_t alsRgb(std::int32_t windows) {
    // Unsigned, so that the right shift brings in no sign bits. The outer bytes change places,
    // green stays and the top byte is dropped: 0xFF8040 gives 0x400000 | 0x8000 | 0xFF = 0x4080FF.
    const auto w = std::uint32_t(windows);
    return ((w & 0xFF) << 16) | (w & 0xFF00) | ((w >> 16) & 0xFF);
}
// Swapping the outer bytes twice restores them, so the same function serves both directions:
// 0x4080FF becomes 0xFF8040 again.
std::int32_t alsWindows(std::uint32_t rgb) { return std::int32_t(alsRgb(std::int32_t(rgb))); }
QColor farbe(std::int32_t windows) { return QColor::fromRgb(alsRgb(windows)); }

} // namespace

void OptAllgMenüLayout::aufbauen(OptAllg& fenster) {
    fenster_ = &fenster;
    QWidget* seite = fenster.Seite(SeiteMenüLayout);

    auto* leisten = new QGroupBox(QStringLiteral("Symbolleisten in Arbeitsfenstern"), seite);
    auto* leistenSpalte = new QVBoxLayout(leisten);
    // The number is the control's index in the dialog and also its key in Check1. laden and
    // speichern look the boxes up by the same numbers, so a change here must be made there too.
    const std::pair<int, const char*> kästchen[] = {{29, "Kleine Symbole als Voreinstellung"},
                                                    {30, "Befehle entfernbar"},
                                                    {31, "Symbolleisten schließbar"},
                                                    {32, "Symbolleisten aktuell fixieren"},
                                                    {33, "Symbolleisten komplett fixieren"}};
    for (const auto& [index, beschriftung] : kästchen) {
        Check1[index] = fenster.Kontrollkästchen(leisten, index, QString::fromUtf8(beschriftung));
        leistenSpalte->addWidget(Check1[index]);
    }
    leistenSpalte->addStretch();

    auto* text = new QGroupBox(QStringLiteral("Textanzeige Symbolleisten"), seite);
    auto* textSpalte = new QVBoxLayout(text);
    // The order defines the stored value: textanzeige is the position in this array, from 0 for
    // "Aus" to 4 for "Unten". The buttons exclude one another because they share the group box as
    // parent.
    const char* positionen[] = {"Aus", "Links", "Rechts", "Oben", "Unten"};
    for (int i = 0; i < 5; ++i) {
        Option2[i] = new QRadioButton(QString::fromUtf8(positionen[i]), text);
        fenster.Steuerelement(Option2[i], QStringLiteral("Option2_%1").arg(i));
        textSpalte->addWidget(Option2[i]);
    }
    textSpalte->addStretch();

    auto* video = new QGroupBox(QStringLiteral("Videoleiste"), seite);
    auto* videoSpalte = new QVBoxLayout(video);
    VideoleisteFarbe = new QLabel(QStringLiteral("Farben"), video);
    fenster.Steuerelement(VideoleisteFarbe, QStringLiteral("VideoleisteFarbe"),
                          QStringLiteral("Farben der Videoleiste mit Mausklick ändern"));
    VideoleisteFarbe->setAccessibleName(QStringLiteral("Farben der Videoleiste"));
    VideoleisteFarbe->setAlignment(Qt::AlignCenter);
    // Without this the label would not paint its own background, and the Window colour set by
    // farbenZeigen would stay invisible.
    VideoleisteFarbe->setAutoFillBackground(true);
    VideoleisteFarbe->setMinimumHeight(28);
    VideoleisteFarbe->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so its mouse events are caught in eventFilter.
    VideoleisteFarbe->installEventFilter(this);
    videoSpalte->addWidget(VideoleisteFarbe);
    videoSpalte->addStretch();

    auto* layouts = new QGridLayout;
    const char* tags[] = {"Gespeicherte Symbolleisten", "Gespeicherte Tabellen-Layouts"};
    const std::tuple<int, const char*, const char*> knöpfe[] = {
        {4, "Löschen", "Löschen der oben gewählten Symbolleiste"},
        {5, "Alle Symbolleisten Löschen", "Alle Symbolleisten löschen"},
        {6, "Löschen", "Löschen des oben gewählten Tabellen-Layouts"},
        {7, "Alle Layouts Löschen", "Alle Tabellen-Layouts löschen"}};
    for (int liste = 0; liste < 2; ++liste) {
        auto* gruppe = new QGroupBox(QString::fromUtf8(tags[liste]), seite);
        auto* raster = new QGridLayout(gruppe);
        List1[liste] = new QListWidget(gruppe);
        fenster.Steuerelement(List1[liste], QStringLiteral("List1_%1").arg(liste));
        List1[liste]->setProperty("Tag", QString::fromUtf8(tags[liste]));
        List1[liste]->setAccessibleName(QString::fromUtf8(tags[liste]));
        // The list sorts its entries itself, so a row number says nothing about the order in which
        // names were loaded. einenLöschen therefore passes the entry's text on, not its row.
        List1[liste]->setSortingEnabled(true);
        raster->addWidget(List1[liste], 0, 0, 1, 2);
        for (int k = 0; k < 2; ++k) {
            // Two buttons belong to each list, so list 1 with k = 0 takes entry 2, the button with
            // index 6. The first of each pair deletes one entry, the second all of them.
            const auto& [index, beschriftung, tip] = knöpfe[2 * liste + k];
            QPushButton* knopf = fenster.Knopf(gruppe, index, QString::fromUtf8(beschriftung), QString::fromUtf8(tip));
            // liste and k are captured by value, since both loop variables are gone when the
            // button is clicked.
            connect(knopf, &QPushButton::clicked, this, [this, liste, k] { k == 0 ? einenLöschen(liste) : alleLöschen(liste); });
            raster->addWidget(knopf, 1, k);
        }
        layouts->addWidget(gruppe, 0, liste);
    }

    auto* raster = new QGridLayout(seite);
    raster->addWidget(leisten, 0, 0);
    raster->addWidget(text, 0, 1);
    raster->addWidget(video, 0, 2);
    raster->addLayout(layouts, 1, 0, 1, 3);
    raster->setRowStretch(1, 1);
}

// Each step fills only its own part. The switch step relies on werte_ from the colour step; run
// earlier, it would show the defaults of an unloaded structure.
void OptAllgMenüLayout::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt == Ladeschritt::Navigatorfarben) {
        // The colours load before the switches.
        werte_ = MenüLayoutLaden();
        farbenZeigen();
    } else if (schritt == Ladeschritt::Schalter) {
        const std::pair<int, bool> schalter[] = {{29, werte_.kleineSymbole}, {30, werte_.befehleEntfernbar},
                                                 {31, werte_.leistenSchließbar}, {32, werte_.fixierenAktuell},
                                                 {33, werte_.fixierenKomplett}};
        for (const auto& [index, an] : schalter) Check1[index]->setChecked(an);
        // A negative value means that no position is chosen, and all five buttons stay off. Other
        // values index Option2 directly and must lie between 0 and 4.
        if (werte_.textanzeige >= 0) Option2[werte_.textanzeige]->setChecked(true);
    } else if (schritt == Ladeschritt::LogoUndListen) {
        List1[0]->addItems(GespeicherteSymbolleisten());
        List1[1]->addItems(GespeicherteTabellenLayouts());
        // Selecting the first row gives the delete button an entry to work on; an empty list keeps
        // no current entry.
        for (QListWidget* liste : List1)
            if (liste->count() > 0) liste->setCurrentRow(0);
    }
}

void OptAllgMenüLayout::speichern(OptAllg&, Speicherschritt schritt) {
    // Starting from werte_ carries the two colours along, which no input control holds. The whole
    // page is read at every step and passed on with the step, without a selection here.
    MenüLayoutWerte w = werte_;
    w.kleineSymbole = Check1.at(29)->isChecked();
    w.befehleEntfernbar = Check1.at(30)->isChecked();
    w.leistenSchließbar = Check1.at(31)->isChecked();
    w.fixierenAktuell = Check1.at(32)->isChecked();
    w.fixierenKomplett = Check1.at(33)->isChecked();
    w.textanzeige = -1;
    // Stops at the first checked button, so "Rechts" gives 2. With none checked the value stays
    // -1, which laden reads as no choice.
    for (int i = 0; i < 5 && w.textanzeige < 0; ++i)
        if (Option2[i]->isChecked()) w.textanzeige = i;
    MenüLayoutSpeichern(w, schritt);
}

void OptAllgMenüLayout::farbenZeigen() {
    // Changing a copy of the label's present palette keeps its other colour roles.
    QPalette palette = VideoleisteFarbe->palette();
    palette.setColor(QPalette::Window, farbe(werte_.farbeHintergrund));
    palette.setColor(QPalette::WindowText, farbe(werte_.farbeText));
    VideoleisteFarbe->setPalette(palette);
}

void OptAllgMenüLayout::farbeWählen() {
    const int wahl = PopupAuswahl(QString(), {QStringLiteral("Farbe für den Hintergrund auswählen"),
                                              QStringLiteral("Farbe für die Textanzeige auswählen"), QString(),
                                              QStringLiteral("Abbruch;Ende")});
    // Only the results 1 and 2 stand for a colour; with any other result both colours stay as they
    // are.
    if (wahl != 1 && wahl != 2) return;
    // A reference into werte_, so the assignment below changes the page's value itself. It is
    // stored only when speichern runs.
    std::int32_t& ziel = wahl == 1 ? werte_.farbeHintergrund : werte_.farbeText;
    const std::optional<std::uint32_t> gewählt = dialogs::current().colour(
        wahl == 1 ? QStringLiteral("Farbe für den Hintergrund") : QStringLiteral("Farbe für die Textanzeige"), alsRgb(ziel));
    // Without a chosen colour neither werte_ nor the label changes.
    if (!gewählt) return;
    ziel = alsWindows(*gewählt);
    farbenZeigen();
}

void OptAllgMenüLayout::einenLöschen(int liste) {
    QListWidget* l = List1[liste];
    QListWidgetItem* eintrag = l->currentItem();
    if (!eintrag || l->count() == 0) return;
    const QString name = eintrag->text();
    const QString frage =
        liste == 0 ? QStringLiteral("Möchten Sie die Menüdatei '%1' löschen?\r\rBeim nächsten Öffnen des jeweiligen "
                                    "Arbeitsfensters würde\rdann eine Grundeinstellung für die Symbolleiste erfolgen.")
                   : QStringLiteral("Möchten Sie das Tabellen-Layout '%1' löschen?\r\rBeim nächsten Öffnen des jeweiligen "
                                    "Arbeitsfensters würde dann\reine Grundeinstellung für den Tabellenaufbau und "
                                    "Sortierung erfolgen.");
    if (!dialogs::askYesNo(frage.arg(name), true, kTitel)) return;
    QString grund;
    // Only the table layout call can fill grund. A toolbar that could not be deleted therefore
    // ends here without a message, and in both cases the entry stays in the list.
    if (!(liste == 0 ? SymbolleisteLöschen(name) : TabellenLayoutLöschen(name, &grund))) {
        if (!grund.isEmpty())
            dialogs::message(QStringLiteral("Das Tabellen-Layout '%1' konnte nicht gelöscht werden.\r\r%2").arg(name, grund),
                             dialogs::Icon::Warning, kTitel);
        return;
    }
    // The row must be read before the entry is taken out, because afterwards the list no longer
    // knows it. takeItem hands over ownership, hence the delete.
    const int position = l->row(eintrag);
    delete l->takeItem(position);
    // count() is already the reduced number here: after deleting the last of three rows,
    // AuswahlNachLöschen gets position 2 and count 2.
    l->setCurrentRow(AuswahlNachLöschen(position, l->count()));
}

void OptAllgMenüLayout::alleLöschen(int liste) {
    QListWidget* l = List1[liste];
    if (l->count() == 0) return;
    const QString frage =
        liste == 0 ? QStringLiteral("Möchten Sie alle vorhandenen Menüdateien löschen?\r\rBeim nächsten Öffnen der "
                                    "jeweiligen Arbeitsfenster würde\rdann eine Grundeinstellung für die Symbolleiste "
                                    "erfolgen.")
                   : QStringLiteral("Möchten Sie alle vorhandenen Tabellen-Layouts löschen?\r\rBeim nächsten Öffnen der "
                                    "jeweiligen Arbeitsfenster würde dann\reine Grundeinstellung für die Tabellenaufbau "
                                    "und Sortierung erfolgen.");
    if (!dialogs::askYesNo(frage, true, kTitel)) return;
    // The entries stay visible unless the deletion reports success.
    if (liste == 0 ? AlleSymbolleistenLöschen() : AlleTabellenLayoutsLöschen()) l->clear();
}

bool OptAllgMenüLayout::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, which is valid only for mouse events. A handled left
    // click returns true and goes no further; everything else takes the usual path.
    if (watched == VideoleisteFarbe && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        farbeWählen();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zarfin
