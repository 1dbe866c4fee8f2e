// The header of the transaction window: its inputs on the pages and below the
// tabs, showing the current row, the customer's take-over, the computed
// displays, and writing the changed inputs back into the row being saved.
#include "core/windows/FokusMerken.h"
#include "database/Feldbeschriftungen.h"
#include "core/DatensatzHilfen.h"
#include "core/Preise.h"
#include "core/TextHilfen.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/Suchdialoge.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBCombo.h"
#include "platform/input/windows/RecordNavigator.h"
#include "platform/input/windows/TDBDate.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/input/windows/TDBText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "transactions/KundeUebernehmen.h"
#include "transactions/VorgangKopf.h"
#include "transactions/VorgangSpeichern.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/VorgangWerkzeuge.h"
#include "transactions/windows/Vorgangsmaske.h"
#include "ui/windows/clsTDBCombo.h"
#include "ui_Vorgangsmaske.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace zarfin {

namespace {

struct Eingabe {
    // Place of the input in MskText, MskZahl or MskDate. Code all over the window addresses inputs
    // by this number, so it must be unique within its table and must not be renumbered alone.
    int index;
    const char* feld; // "" for computed displays
    const char* beschriftung;
    const char* tipp;
};

// The single-line and multi-line inputs share this table; KopfEingabenAnlegen makes 0, 5 and 6
// multi-line by their index.
const Eingabe kTexte[] = {
    {0, "Bemerkung", "&Bemerkung", "Freier Bemerkungstext"},
    {1, "IdentNr", "Ident-Nr", "IdentNr (Rechnungs-, Auftrags-, Lieferschein-Nr etc.)"},
    {2, "Betreff", "&Betreff", "Betreffangabe (Suchliste F5)"},
    {3, "Versand", "&Versand", "Versandangabe (Suchliste F5)"},
    {4, "Zahlung", "&Zahlung", "Zahlungsbedingung (Suchliste F5)"},
    {5, "Rechnungsanschrift", "Alternative &Rechnungsanschrift", "Alternative Rechnungsanschrift (Suchliste F5)"},
    {6, "Lieferanschrift", "Alternative &Lieferanschrift", "Alternative Lieferanschrift (Suchliste F5)"},
    {7, "VertreterNr", "&Vertreter", "VertreterNr auswählen (Suchliste F5)"},
    {8, "VertreterNr2", "2. Vertreter", "VertreterNr2 auswählen (Suchliste F5) - Zweite Vertreter-Abrechnung"},
};

// GesamtNetto and GesamtBrutto appear twice: 0 and 1 are the totals written back on saving, 13 and
// 14 repeat them in the profit block and are never written. Numbers 2 and 16 have no column and
// are filled by MskZahl_Change.
const Eingabe kZahlen[] = {
    {0, "GesamtNetto", "Netto", "Gesamt-Netto"},
    {1, "GesamtBrutto", "Brutto", "Gesamt-Brutto"},
    {2, "", "Gewinn", "Errechneter Gewinn"},
    {3, "Kostenstelle", "&Kostenstelle", "Kostenstelle für eine Fibu-Übertragung"},
    {4, "VersandNetto", "VersandNetto", "Zusätzliche Versandkosten Netto"},
    {5, "VersandUSt", "VersandUSt", "Zusätzliche Versandkosten Umsatzsteuer"},
    {6, "VersandBrutto", "VersandBrutto", "Zusätzliche Versandkosten Brutto"},
    {7, "GesamtUSt", "USt", "Gesamt-Umsatzsteuer"},
    {8, "Anzahlung", "Anzahlung", "Anzahlungsbetrag"},
    {9, "Rest", "Rest", "Rest (Brutto - Anzahlung)"},
    {10, "VorgabeProvision", "Vorgabe-&Provision", "Vorgabewert für den Provisionsschlüssel"},
    {11, "VorgabeUSt", "Vorgabe-U&St", "Vorgabewert für den Umsatzsteuerschlüssel"},
    {12, "GesamtProvision", "Provision", "Gesamtwert der errechneten Provision"},
    {13, "GesamtNetto", "Netto", "Gesamt-Netto"},
    {14, "GesamtBrutto", "Brutto", "Gesamt-Brutto"},
    {15, "GesamtEK", "Gesamt-EK", "Gesamt-EK"},
    {16, "", "Gewinnspanne %", "Errechnete Gewinnspane in Prozent"},
    {17, "GesamtProvision2", "2. Provision", "Gesamtwert der errechneten Zweit-Provision (Vertreter2)"},
    {18, "GesamtGewicht", "Gesamtgewicht", "Gesamtgewicht für den Vorgang"},
};

const Eingabe kDaten[] = {
    {0, "WVDatum", "&WV", "Wiedervorlagedatum"},
    {1, "VorgangsDatum", "&Datum", "Vorgangsdatum"},
    {2, "Lieferdatum", "&Lieferdatum", "Lieferdatum"},
};

// Totals come from the line engine; what is computed only shows.
bool nurAnzeige(int zahl) { return zahl <= 2 || zahl == 5 || zahl == 7 || zahl == 12 || zahl >= 13; }

// Decides whether an input differs from the stored value, with the stored value as a and the input
// as b. Null equals nothing but null, which is why KopfInDatensatz turns empty texts into null
// before it compares.
bool gleich(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // As soon as one side is a date, the time of day is dropped, so a stored date with a time
    // equals the same day from the input.
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime ||
        b.typeId() == QMetaType::QDateTime)
        return a.toDate() == b.toDate();
    bool zahlA = false, zahlB = false;
    const double x = a.toDouble(&zahlA), y = b.toDouble(&zahlB);
    // Adding 1 keeps the comparison usable at zero, where qFuzzyCompare has no useful tolerance: 0
    // and 0.01 are compared as 1 and 1.01 and differ. Stored texts are left out, so "007" and "7"
    // remain two different values.
    if (zahlA && zahlB && a.typeId() != QMetaType::QString) return qFuzzyCompare(1 + x, 1 + y);
    return a.toString() == b.toString();
}

// The buddy does two jobs: the letter after "&" moves the focus to the input, and KopfseiteZeigen
// finds the label through it when the input is hidden. A label made without this function would
// stay behind.
QLabel* beschriftung(const char* text, QWidget* feld) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setBuddy(feld);
    // A list input is read by its text line, which has no label of its own.
    if (auto* combo = qobject_cast<grid::TDBCombo*>(feld)) combo->editor()->setAccessibleName(label->text().remove('&'));
    return label;
}

} // namespace

// MskText mixes two widget classes. What is not a QPlainTextEdit is cast without a check, so no
// third class may be put into the array.
QString Vorgangsmaske::KopfText(int index) const {
    if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(MskText[index])) return mehrzeilig->toPlainText();
    return static_cast<input::TDBText*>(MskText[index])->text();
}

// Counterpart of KopfText. Setting the text can raise the same change signals as typing does, so
// bulk filling has to switch EreignisseAktiv off first, as KopfAnzeigen does.
void Vorgangsmaske::KopfTextSetzen(int index, const QString& text) {
    if (auto* mehrzeilig = qobject_cast<QPlainTextEdit*>(MskText[index])) mehrzeilig->setPlainText(text);
    else static_cast<input::TDBText*>(MskText[index])->setText(text);
}

// Builds the header in a fixed order: first the inputs with their signals, then the layouts that
// place them, then event filters and the hidden groups. The later steps use the arrays filled by
// the earlier ones, and Command1, SSDBData1 and the pages of ui_ must already exist.
void Vorgangsmaske::KopfEingabenAnlegen() {
    // Stores the tool tip and the column name on the widget and returns the longer text for the
    // status line. The text inputs, numbers and dates show it on focus; for check boxes and combos
    // the result is not needed.
    auto statushilfe = [](QWidget* feld, const QString& tipp, const QString& datenfeld) {
        feld->setToolTip(tipp);
        feld->setProperty("DataField", datenfeld);
        return tipp + " (Eingabefeld: " + Feldbeschriftung(QStringLiteral("Vorgang"), datenfeld) + ")";
    };
    for (const Eingabe& e : kTexte) {
        QWidget* feld = nullptr;
        if (e.index == 0 || e.index == 5 || e.index == 6) {
            auto* mehrzeilig = new QPlainTextEdit;
            // Without this, Tab would insert a tab character into the text instead of moving on.
            mehrzeilig->setTabChangesFocus(true);
            feld = mehrzeilig;
            feld->setMinimumHeight(60);
            if (e.index > 0) {
                // F4 and F5 pick one of the customer's alternative addresses.
                feld->setProperty("KopfIndex", e.index);
                feld->installEventFilter(this);
            }
        } else {
            auto* text = new input::TDBText;
            // Enter in the shipping text saves when the save field says so.
            text->setEnterHandler(e.index != 3 ? std::function<int()>(TabulatorWeiter) : [this] {
                if (!VorgangInBearbeitung || Optionen.SpeicherfeldModus != 1) return TabulatorWeiter();
                ActiveBar21_ToolClick("Neu");
                return 0;
            });
            // The property tells which lookup belongs to the input. The remark and the Ident-Nr, 0
            // and 1, get none.
            if (e.index >= 2) {
                text->setProperty("KopfIndex", e.index);
                text->installEventFilter(this);
            }
            feld = text;
        }
        feld->setObjectName("MskText_" + QString::number(e.index));
        const QString tipp = statushilfe(feld, QString::fromUtf8(e.tipp), QString::fromUtf8(e.feld));
        if (auto* text = qobject_cast<input::TDBText*>(feld))
            connect(text, &input::InputLine::focusEntered, this, [this, text, tipp] {
                EingabefeldFokus(text, tipp);
                // Remembers the text on entry, so that leaving the input can tell a real change
                // from merely passing through. The member is shared with KundenNr, which works
                // because one input has the focus at a time.
                FokusWert = text->text();
            });
        MskText[e.index] = feld;
    }
    for (const Eingabe& e : kZahlen) {
        auto* zahl = new input::TDBNumber;
        zahl->setObjectName("MskZahl_" + QString::number(e.index));
        ZahlfeldEinrichten(zahl, e.index == 10 || e.index == 11 ? 1 : 0);
        zahl->setEnterHandler(TabulatorWeiter);
        const QString tipp = statushilfe(zahl, QString::fromUtf8(e.tipp), QString::fromUtf8(e.feld));
        // An invalid QVariant removes the dynamic property again, so a computed display does not
        // pose as bound to a column with an empty name.
        if (!*e.feld) zahl->setProperty("DataField", QVariant());
        // Tab passes over these displays, while the program can still set their values.
        if (nurAnzeige(e.index)) {
            zahl->setReadOnly(true);
            zahl->setFocusPolicy(Qt::NoFocus);
        }
        connect(zahl, &input::InputLine::focusEntered, this, [zahl, tipp] { EingabefeldFokus(zahl, tipp); });
        // The entry is captured by value, so each input reports its own index. MskZahl_Change then
        // refreshes whatever depends on it.
        connect(zahl, &input::TDBNumber::valueChanged, this, [this, e] { MskZahl_Change(e.index); });
        const auto [minimum, maximum] = ZahlfeldBereich(e.index);
        zahl->setRange(minimum, maximum);
        MskZahl[e.index] = zahl;
    }
    for (const Eingabe& e : kDaten) {
        auto* datum = new input::TDBDate;
        datum->setObjectName("MskDate_" + QString::number(e.index));
        DatumsfeldEinrichten(datum);
        // A whole date stays readable in the narrow bar below the tabs.
        datum->setMinimumWidth(datum->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + 10);
        datum->setEnterHandler(TabulatorWeiter);
        const QString tipp = statushilfe(datum, QString::fromUtf8(e.tipp), QString::fromUtf8(e.feld));
        connect(datum, &input::InputLine::focusEntered, this, [datum, tipp] { EingabefeldFokus(datum, tipp); });
        connect(datum, &input::TDBDate::valueChanged, this, [this] {
            // Filling the header from a row must not touch the title, hence the check of
            // EreignisseAktiv as well as of editing.
            if (EreignisseAktiv && VorgangInBearbeitung) VorgangTitelSetzen();
        });
        MskDate[e.index] = datum;
    }
    MskCheck0 = new QCheckBox("Ak&tiv");
    MskCheck0->setObjectName("MskCheck_0");
    statushilfe(MskCheck0, "Kennung, ob der Vorgang aktiv ist", "Aktiv");
    MskCheck1 = new QCheckBox("Verbucht");
    MskCheck1->setObjectName("MskCheck_1");
    statushilfe(MskCheck1, "Kennung, ob der Vorgang verbucht ist", "Verbucht");

    for (int i = 0; i < 2; ++i) {
        MskCB[i] = new grid::TDBCombo;
        MskCB[i]->setObjectName("MskCB_" + QString::number(i));
        connect(MskCB[i], &grid::TDBCombo::ItemChange, this, [this, i] { MskCB_ItemChange(i); });
        DropDownTastenEinrichten(MskCB[i]);
        connect(MskCB[i], &grid::TDBCombo::KeyUp, this, [this, i](int) {
            // Erasing the text does not by itself release the row chosen before, so the binding is
            // cleared here. Otherwise the old key could be saved under an empty input.
            if (MskCB[i]->text().trimmed().isEmpty()) MskCB[i]->setBoundText({});
        });
    }
    statushilfe(MskCB[0], "Währung für diesen Vorgang", "Währung");
    statushilfe(MskCB[1], "Vorgangsart auswählen", "Vorgangsart");
    MskCB[0]->setItems({"Einheit", "Währung", "Kurs"}, WechselkursListe());
    MskCB[0]->setBoundColumn("Währung");
    MskCB[0]->setListField("Währung");
    QList<QStringList> arten;
    const QStringList anzeigetexte = VorgangsartAnzeigetexte();
    // Display texts and kind letters are paired by position, so both lists need the same order. If
    // a text is missing, value() gives an empty one and the letter stays selectable.
    for (int i = 0; i < kVorgangsarten.size(); ++i) arten << QStringList{anzeigetexte.value(i), QString(kVorgangsarten[i])};
    MskCB[1]->setItems({"Vorgangsart", "Kürzel"}, arten);
    // The value is the letter, such as "R" or "G", while the list shows the text. Code that needs
    // the kind must therefore read BoundText and not text.
    MskCB[1]->setBoundColumn("Kürzel");
    MskCB[1]->setListField("Vorgangsart");

    KundenNr = new grid::TDBCombo;
    KundenNr->setObjectName("KundenNr");
    statushilfe(KundenNr, "Eingabe der Kunden-Nr (F4/F5-Suchliste)", "KundenNr");
    // F3, F5, Enter as Tab and sorting by heading come from the key-picking list's wrapper.
    auto* kundenCombo = new clsTDBCombo(this);
    QString sortFeld = "OPKontoNr", sortRichtung = "ASC";
    kundenCombo->theCombo(KundenAuswahlSQL, sortFeld, sortRichtung, "StammListeVorgangKundenV15", 2, "OPKontoNr",
                          "OPKontoNr", "Eingabe Kunden-Nr, Auswahl<F4>, Suchliste<F5> oder <Suchtext+F3>", QString(),
                          KundenNr);
    // Closing the list and finishing the edit may both call this for one entry. FokusWert is moved
    // on before the take-over: with "100" remembered and "200" typed, the first call reports a
    // change, and a second one compares "200" with "200" and leaves the defaults alone.
    auto kundeVerlassen = [this] {
        if (KundenNr->text().trimmed().isEmpty()) KundenNr->setBoundText({});
        const bool geändert = KundenNr->text() != FokusWert.toString();
        FokusWert = KundenNr->text();
        if (EreignisseAktiv && VorgangInBearbeitung) KundeÜbernehmen(geändert);
    };
    connect(KundenNr, &grid::TDBCombo::GotFocus, this, [this] { FokusWert = KundenNr->text(); });
    connect(KundenNr, &grid::TDBCombo::Close, this, kundeVerlassen);
    connect(KundenNr->editor(), &QLineEdit::editingFinished, this, kundeVerlassen);
    connect(KundenNr, &grid::TDBCombo::ItemChange, this, [this] {
        // While the list is open, moving through its rows takes nothing over; its Close signal
        // does that. With the list closed the choice counts at once, and FokusWert is set so that
        // leaving the input later does not repeat it.
        if (KundenNr->IsOpen() || !EreignisseAktiv || !VorgangInBearbeitung) return;
        FokusWert = KundenNr->text();
        KundeÜbernehmen(true);
    });
    Suchname = new QLabel;
    Suchname->setObjectName("Suchname");
    Suchname->setToolTip("Suchname des gewählten Kunden");
    Suchname->setFrameShape(QFrame::StyledPanel);
    Suchname->setMinimumWidth(160);

    VarioTabelleAnlegen();

    // Page 2: kind, customer, number and the Vario table above the lines; shipping and totals below them.
    auto* oben = new QGridLayout;
    oben->addWidget(beschriftung("&Art", MskCB[1]), 0, 0);
    oben->addWidget(beschriftung("&Kunde", KundenNr), 0, 1);
    oben->addWidget(new QLabel("Suchname"), 0, 2);
    oben->addWidget(beschriftung("Ident-Nr", MskText[1]), 0, 3);
    oben->addWidget(MskCB[1], 1, 0);
    oben->addWidget(KundenNr, 1, 1);
    oben->addWidget(Suchname, 1, 2);
    oben->addWidget(MskText[1], 1, 3);
    oben->addWidget(beschriftung("&Datum", MskDate[1]), 2, 0);
    oben->addWidget(beschriftung("&Betreff", MskText[2]), 2, 1, 1, 2);
    oben->addWidget(beschriftung("&Zahlung", MskText[4]), 2, 3);
    oben->addWidget(MskDate[1], 3, 0);
    oben->addWidget(MskText[2], 3, 1, 1, 2);
    oben->addWidget(MskText[4], 3, 3);
    oben->addWidget(TDBGrid3, 0, 4, 4, 1);
    oben->setColumnStretch(2, 1);
    oben->setColumnStretch(4, 2);
    varioRaster_ = oben;
    auto* unten = new QGridLayout;
    const std::pair<QWidget*, const char*> fuß[] = {{MskText[3], "&Versand"}, {MskZahl[8], "Anzahlung"},
                                                     {MskZahl[9], "Rest"},      {MskZahl[0], "Netto"},
                                                     {MskZahl[7], "USt"},       {MskZahl[1], "Brutto"}};
    // Labels stand in row 0 and inputs in row 1, so each pair shares a column and moves together.
    for (int s = 0; s < 6; ++s) {
        unten->addWidget(beschriftung(fuß[s].second, fuß[s].first), 0, s);
        unten->addWidget(fuß[s].first, 1, s);
    }
    unten->setColumnStretch(0, 2);
    ui_->EinzelpositionenLayout->insertLayout(0, oben);
    ui_->EinzelpositionenLayout->addLayout(unten);
    // After the insertion at place 0, place 1 is what stood first in the layout before. It gets
    // the spare height, and the rows above and below keep their size.
    ui_->EinzelpositionenLayout->setStretch(1, 1);

    // Page 3: addresses, agents, shipping, remark and the profit block.
    auto* sonstiges = new QGridLayout;
    sonstiges->addWidget(beschriftung("Alternative &Rechnungsanschrift", MskText[5]), 0, 0, 1, 3);
    sonstiges->addWidget(beschriftung("Alternative &Lieferanschrift", MskText[6]), 0, 3, 1, 3);
    // Each address is joined by its button, whose index is lower by 3: address 5 gets Command1[2]
    // in column 0, address 6 gets Command1[3] in column 3. MskText_F5 relies on the same offset.
    for (int i : {5, 6}) {
        auto* anschrift = new QHBoxLayout;
        anschrift->addWidget(MskText[i], 1);
        anschrift->addWidget(Command1[i - 3], 0, Qt::AlignTop);
        sonstiges->addLayout(anschrift, 1, (i - 5) * 3, 1, 3);
    }
    const std::pair<QWidget*, const char*> reihe1[] = {{MskText[7], "&Vertreter"},      {MskZahl[10], "Vorgabe-&Provision"},
                                                       {MskZahl[12], "Provision"},      {MskZahl[11], "Vorgabe-U&St"},
                                                       {MskZahl[18], "Gesamtgewicht"}, {MskZahl[3], "&Kostenstelle"}};
    const std::pair<QWidget*, const char*> reihe2[] = {{MskText[8], "2. Vertreter"}, {MskZahl[17], "2. Provision"},
                                                       {MskZahl[4], "VersandNetto"}, {MskZahl[5], "VersandUSt"},
                                                       {MskZahl[6], "VersandBrutto"}};
    for (int s = 0; s < 6; ++s) {
        sonstiges->addWidget(beschriftung(reihe1[s].second, reihe1[s].first), 2, s);
        sonstiges->addWidget(reihe1[s].first, 3, s);
    }
    // The second row starts one column further right, which puts the second commission, s = 1, in
    // column 2 under the first one.
    for (int s = 0; s < 5; ++s) {
        sonstiges->addWidget(beschriftung(reihe2[s].second, reihe2[s].first), 4, s + 1);
        sonstiges->addWidget(reihe2[s].first, 5, s + 1);
    }
    sonstiges->addWidget(beschriftung("&Bemerkung", MskText[0]), 6, 0, 1, 3);
    sonstiges->addWidget(MskText[0], 7, 0, 3, 3);
    auto* gewinn = new QGroupBox("EK / Gewinn-Ermittlung");
    // KopfGruppe looks the box up by this name, so both places must change together.
    gewinn->setObjectName("C1Elastic2");
    auto* gewinnLayout = new QGridLayout(gewinn);
    const std::pair<QWidget*, const char*> gewinnFelder[] = {{MskZahl[14], "Brutto"}, {MskZahl[13], "Netto"},
                                                             {MskZahl[15], "Gesamt-EK"}, {MskZahl[16], "Gewinnspanne %"},
                                                             {MskZahl[2], "Gewinn"}};
    // Three pairs fit side by side, then a new pair of rows begins: s = 3 gives label row 2, input
    // row 3 and column 0.
    for (int s = 0; s < 5; ++s) {
        gewinnLayout->addWidget(beschriftung(gewinnFelder[s].second, gewinnFelder[s].first), (s / 3) * 2, s % 3);
        gewinnLayout->addWidget(gewinnFelder[s].first, (s / 3) * 2 + 1, s % 3);
    }
    sonstiges->addWidget(gewinn, 6, 3, 4, 3);
    sonstiges->setRowStretch(1, 1);
    sonstiges->setRowStretch(9, 1);
    ui_->SonstigesLayout->insertLayout(0, sonstiges);

    // Below the tabs, beside the record navigator.
    auto* leiste = new QHBoxLayout;
    // The navigator leaves its old layout before it joins the new bar, as a widget can belong to
    // one layout at a time.
    ui_->InhaltLayout->removeWidget(SSDBData1);
    leiste->addWidget(SSDBData1, 1);
    leiste->addWidget(MskCheck0);
    leiste->addWidget(MskCheck1);
    leiste->addWidget(beschriftung("&WV", MskDate[0]));
    leiste->addWidget(MskDate[0]);
    leiste->addWidget(beschriftung("Währung", MskCB[0]));
    MskCB[0]->setMinimumWidth(MskCB[0]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 20);
    leiste->addWidget(MskCB[0]);
    leiste->addWidget(beschriftung("&Lieferdatum", MskDate[2]));
    leiste->addWidget(MskDate[2]);
    ui_->InhaltLayout->addLayout(leiste);

    for (QWidget* feld : MskText)
        if (auto* text = qobject_cast<input::TDBText*>(feld)) TextfeldEinrichten(Data1Vorgang, text);
    connect(static_cast<input::TDBText*>(MskText[1]), &QLineEdit::textChanged, this, [this] {
        if (EreignisseAktiv && VorgangInBearbeitung) VorgangTitelSetzen();
    });
    // This signal also comes when nothing was typed. The comparison with FokusWert keeps a
    // commission key entered by hand from being replaced by the agent's own.
    connect(static_cast<input::TDBText*>(MskText[7]), &QLineEdit::editingFinished, this, [this] {
        if (VorgangInBearbeitung && KopfText(7) != FokusWert.toString()) {
            FokusWert = KopfText(7);
            VertreterProvisionVorgeben();
        }
    });
    DatenfelderSperren(this, true);

    // The option "Eingabefelder farblich hervorheben" colours the focused input.
    QList<QWidget*> eingaben(MskText.begin(), MskText.end());
    for (QWidget* feld : MskZahl)
        if (!static_cast<input::TDBNumber*>(feld)->isReadOnly()) eingaben << feld;
    // In a combo the inner text line receives the focus, so the editor is listed and not the
    // combo.
    eingaben << MskDate[0] << MskDate[1] << MskDate[2] << MskCB[0]->editor() << MskCB[1]->editor() << KundenNr->editor();
    for (QWidget* feld : eingaben) {
        feld->setProperty("Hervorheben", true);
        // Some of these inputs already have this window as their filter. Qt moves a filter
        // installed twice instead of calling it twice, so the repetition does no harm.
        feld->installEventFilter(this);
    }

    // The page tabs, the pages and the profit panel open the context menu.
    for (QWidget* fläche : {static_cast<QWidget*>(C1Tab1->tabBar()), ui_->Seite1, ui_->Seite2, ui_->Seite3,
                            static_cast<QWidget*>(gewinn)}) {
        fläche->setProperty("Kontextmenü", true);
        fläche->installEventFilter(this);
    }
    // Comes last because KopfseiteZeigen needs the finished inputs, the labels with their buddies
    // and the profit box inside the window. Visible groups need no call, as widgets in a layout
    // show by default.
    for (int gruppe = 1; gruppe <= 8; ++gruppe)
        if (Optionen.KopfGruppeAusgeblendet[std::size_t(gruppe)]) KopfseiteZeigen(gruppe);
}

// Fills every header input from one map of values. If there is no current row, or it cannot be
// read, the map stays empty, each lookup gives an invalid value and the header is shown blank.
void Vorgangsmaske::KopfAnzeigen() {
    // The window may ask for the display before KopfEingabenAnlegen has run; then there is nothing
    // to fill.
    if (!MskText[1]) return;
    // The previous state is kept and restored instead of set to true, so a caller that had
    // switched events off finds them still off afterwards.
    const bool aktiv = EreignisseAktiv;
    EreignisseAktiv = false;
    // Editing shows the value being edited, browsing the current row.
    QVariantMap satz;
    if (VorgangInBearbeitung) satz = BelegInArbeit.kopf;
    else if (Data1Vorgang.isOpen() && !Data1Vorgang.NoMatch() && !Data1Vorgang.Eof() && !Data1Vorgang.Bof()) {
        try {
            satz = DatensatzWerte(Data1Vorgang);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Vorgangsmaske.KopfAnzeigen"), fehler);
        }
    }
    const bool zeile = !satz.isEmpty();
    auto wert = [&](const char* feld) { return satz.value(QString::fromUtf8(feld)); };
    for (const Eingabe& e : kTexte) KopfTextSetzen(e.index, WertAlsText(wert(e.feld)));
    for (const Eingabe& e : kZahlen)
        if (*e.feld) MskZahl[e.index]->setVariantValue(wert(e.feld));
    for (const Eingabe& e : kDaten) MskDate[e.index]->setVariantValue(wert(e.feld));
    MskCheck0->setChecked(wert("Aktiv").toBool());
    MskCheck1->setChecked(wert("Verbucht").toBool());
    MskCB[1]->setBoundText(wert("Vorgangsart"));
    if (wert("Vorgangsart").toString().isEmpty()) MskCB[1]->setText({});
    MskCB[0]->setBoundText(wert("Währung"));
    // The text is set besides the binding, so a currency that is not in the list of rates remains
    // readable.
    MskCB[0]->setText(wert("Währung").toString());
    const QString kunde = wert("KundenNr").toString();
    KundenNr->setBoundText(kunde);
    KundenNr->setText(kunde);
    // A stored number that cannot be bound stays visible as text, but no other customer's row may
    // remain bound behind it. The empty binding also leads to the right caption for the search
    // name further down.
    if (KundenNr->BoundText().toString() != kunde) KundenNr->setBoundText({});
    // Filling the inputs is not an edit by the user, so the change marks it may have left are
    // taken back.
    for (input::InputLine* feld : findChildren<input::InputLine*>()) feld->setDataChanged(false);
    if (zeile) VarioWerteLaden(VarioDaten, satz);
    else for (qint64 r = 0; r < VarioDaten.Count(1); ++r) VarioDaten.setValue(r, VarioWert, {});
    VarioAnzeigen();
    EreignisseAktiv = aktiv;
    const std::optional<Feldwerte> konto = KundeLesen(HauptDatenbank, KundenNr->BoundText().toString());
    Suchname->setText(SuchnameBeschriftung(kunde, KundenNr->BoundText().toString(),
                                           konto ? konto->text("Suchname") : QString()));
    // Starts the chain that fills the displays without a column and the copies in the profit
    // block. It runs after the amounts are in place, because it calculates from the inputs.
    MskZahl_Change(0);
}

// Compares each input with BelegInArbeit.kopf, takes over what differs and returns whether
// anything did. It changes the value in memory and does not touch the database.
bool Vorgangsmaske::KopfInDatensatz() {
    bool geändert = false;
    auto schreiben = [&](const QString& feld, const QVariant& neu) {
        if (feld.isEmpty() || gleich(BelegInArbeit.kopf.value(feld), neu)) return;
        BelegInArbeit.kopf.insert(feld, neu);
        geändert = true;
    };
    for (const Eingabe& e : kTexte) {
        const QString text = KopfText(e.index);
        schreiben(QString::fromUtf8(e.feld), text.isEmpty() ? QVariant() : QVariant(text));
    }
    // Of the displays, net, gross and tax are written too, so KopfSummenAnzeigen must have
    // refreshed them after the last calculation; stale inputs would overwrite the new totals. The
    // other displays are left out, since the calculation puts its results into the row itself.
    for (const Eingabe& e : kZahlen)
        if (!nurAnzeige(e.index) || e.index == 0 || e.index == 1 || e.index == 7)
            schreiben(QString::fromUtf8(e.feld), MskZahl[e.index]->variantValue());
    for (const Eingabe& e : kDaten) schreiben(QString::fromUtf8(e.feld), MskDate[e.index]->variantValue());
    schreiben("Aktiv", MskCheck0->isChecked());
    const QString art = MskCB[1]->BoundText().toString();
    schreiben("Vorgangsart", art.isEmpty() ? QVariant() : QVariant(art));
    auto kombo = [&](grid::TDBCombo* feld, const QString& name) {
        // The combo's text and its bound key both go in, together with the size of the column,
        // which is read from the header table and not fixed here.
        schreiben(name, KomboFeldwert(feld->text(), feld->BoundText().toString(), int(Data1Vorgang.Fields()[name].Size())));
    };
    if (KopfSichtbar(MskCB[0])) kombo(MskCB[0], "Währung");
    kombo(KundenNr, "KundenNr");
    return geändert;
}

// Reads the customer for the number in the input. The customer's terms for prices and shipping are
// refreshed on each call; the header's defaults are replaced only when KundeGeändert is true, so
// entries made by hand survive a mere visit to the input.
void Vorgangsmaske::KundeÜbernehmen(bool KundeGeändert) {
    const QString text = KundenNr->text();
    // A row chosen before stays bound while the user types a number that is not stored.
    QString gebunden = KundenNr->BoundText().toString();
    // The binding counts only if it matches the typed text, regardless of case. With row "100"
    // bound and "1005" typed it is dropped, and customer 100 is not taken by mistake.
    if (gebunden.compare(text, Qt::CaseInsensitive) != 0) gebunden.clear();
    std::optional<Feldwerte> kunde;
    try {
        kunde = KundeLesen(HauptDatenbank, gebunden);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.KundeÜbernehmen"), fehler);
    }
    Suchname->setText(SuchnameBeschriftung(text, gebunden, kunde ? kunde->text("Suchname") : QString()));
    const KundenFormwerte werte = KundenFormwerteLesen(kunde);
    // The window's members and BelegInArbeit.kunde hold the same terms and must be set together.
    // Without a customer they are set as well, so nothing of the previous one lingers.
    KundeVersandBisNetto = werte.versandBisNetto;
    KundeVersandKosten = werte.versandKosten;
    KundePreisgruppe = werte.preisgruppe;
    KundeArtikelRabatt = werte.artikelRabatt;
    BelegInArbeit.kunde = werte;
    if (!kunde || !KundeGeändert) return VorgangTitelSetzen();

    // Comes from the column's default in the table definition. If that cannot be read, it stays
    // empty and the take-over goes on.
    QString vorgabeUSt;
    try {
        vorgabeUSt = Data1Vorgang.Fields()["VorgabeUSt"].DefaultValue();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.KundeÜbernehmen"), fehler);
    }
    const KundenVorgaben v =
        KundenVorgabenErmitteln(*kunde, MskCB[1]->BoundText().toString(), vorgabeUSt, AktuelleHauptwährung);
    if (!v.warnhinweis.isEmpty()) {
        // The message takes the focus away, so the focused input is remembered before it and gets
        // the focus back afterwards.
        const FokusMerken fokus;
        dialogs::message(v.warnhinweis, dialogs::Icon::Warning, "Warnhinweis neuer Vorgang");
        fokus.zurückgeben();
    }
    MskZahl[11]->setValue(v.vorgabeUSt);
    // A missing value means that the customer sets no subject, and the one already entered stays.
    // The payment terms below follow the same rule as a block.
    if (v.betreff) KopfTextSetzen(2, *v.betreff);
    if (v.zahlungsbedingungen) {
        // The terms without an input of their own go into the value at once.
        for (std::size_t i = 0; i < Zahlungsfelder.size(); ++i) {
            BelegInArbeit.kopf.insert(QString::fromUtf8(Zahlungsfelder[i]), v.zahlungsfelder[i]);
            // A negative row number marks a term without a line in the Vario table; it goes into
            // the value alone.
            if (ZahlungsfeldZeilen[i] >= 0) VarioDaten.setValue(ZahlungsfeldZeilen[i], VarioWert, v.zahlungsfelder[i]);
        }
        VarioAnzeigen();
        // A hidden payment input keeps its content, as the user would not see it being replaced.
        if (KopfSichtbar(MskText[4])) KopfTextSetzen(4, v.zahlung);
        if (KopfSichtbar(MskText[3])) KopfTextSetzen(3, v.versand);
    }
    MskCB[0]->setBoundText(v.währung);
    if (KopfSichtbar(MskText[7])) {
        // The order matters: the key is emptied because VertreterProvisionVorgeben leaves it
        // untouched when the new agent has none, and the agent's number is set before that call
        // because it is read from the input.
        MskZahl[10]->setValue(std::nullopt);
        KopfTextSetzen(7, v.vertreterNr);
        VertreterProvisionVorgeben();
        KopfTextSetzen(8, v.vertreterNr2);
    }
    VorgangTitelSetzen();
}

// Opens the search list that belongs to a header text and takes over the chosen row. The two
// addresses go to their buttons instead, 5 to Command1_Click(2) and 6 to Command1_Click(3).
// Outside editing nothing happens.
void Vorgangsmaske::MskText_F5(int index) {
    if (VorgangInBearbeitung && (index == 5 || index == 6)) return Command1_Click(index - 3);
    const std::optional<KopfNachschlagen> liste = KopfNachschlagenFür(index);
    if (!VorgangInBearbeitung || !liste) return;
    const bool vertreter = index >= 7;
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(liste->abfrage(), jet::dbOpenDynaset, jet::dbReadOnly);
        if (satz.Eof()) return;
        SuchlisteAnfrage anfrage;
        anfrage.RecSet = satz;
        anfrage.Suchfeld = liste->suchfeld;
        anfrage.SQLText = liste->basisSQL;
        anfrage.ft = font();
        // For the agents the search starts from the number already entered; the other lists open
        // without such a preset.
        if (vertreter) anfrage.VorgabeSuchRec = KopfText(index);
        anfrage.AufrufSuchVorgabe = liste->bedingung;
        anfrage.Videofeld = liste->videofeld;
        anfrage.StammArt = std::int16_t(liste->stammArt);
        anfrage.SonderTitel = liste->titel;
        if (const std::optional<QByteArray> zeichen = SuchlisteAufrufen(anfrage)) {
            // The list hands back a bookmark, which is valid for the recordset it was given. That
            // is why satz stays open until the value has been read.
            satz.setBookmark(*zeichen);
            KopfTextSetzen(index, WertAlsText(satz.value(liste->übernahmefeld)));
            // The chosen number becomes the remembered one, so leaving the input does not count it
            // as a change again. For agent 7 the commission key is therefore set here directly.
            if (vertreter) FokusWert = KopfText(index);
            if (index == 7) VertreterProvisionVorgeben();
        }
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.MskText_KeyUp"), fehler);
    }
    // Reached after a choice, a cancelled list and an error alike, so the user continues in the
    // input where the search began.
    MskText[index]->setFocus();
}

// Proposes the commission key of the agent in MskText[7]. If the agent has none or the lookup
// fails, the key already entered stays; a caller that wants it gone has to empty it first.
void Vorgangsmaske::VertreterProvisionVorgeben() {
    try {
        const QVariant provision = VertreterProvision(HauptDatenbank, KopfText(7));
        if (!provision.isNull()) MskZahl[10]->setVariantValue(provision);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Vorgangsmaske.VertreterProvisionVorgeben"), fehler);
    }
}

void Vorgangsmaske::KopfSummenAnzeigen() {
    // Saving takes the inputs into the row, so they must show what the totals
    // pass wrote there; of shipping typed by hand it completes the other amount.
    const bool aktiv = EreignisseAktiv;
    // Setting the shipping amounts would otherwise reach VorgangBerechnen through MskZahl_Change,
    // and the display of a result would start the next calculation.
    EreignisseAktiv = false;
    for (const Eingabe& e : kZahlen) {
        // Rest, the profit and the copies 13 and 14 are missing here because MskZahl_Change
        // derives them. Deposit, cost centre and the two default keys belong to the user and are
        // not reset.
        const bool summe = e.index == 0 || e.index == 1 || (e.index >= 4 && e.index <= 7) || e.index == 12 ||
                           e.index == 15 || e.index == 17 || e.index == 18;
        if (summe) MskZahl[e.index]->setVariantValue(BelegInArbeit.kopf.value(QString::fromUtf8(e.feld)));
    }
    EreignisseAktiv = aktiv;
}

// Carries a changed amount on to the displays that depend on it. Empty inputs count as 0. It also
// runs while events are switched off, because the displays must follow when a row is shown; only
// the recalculation at the end asks for EreignisseAktiv.
void Vorgangsmaske::MskZahl_Change(int index) {
    auto zahl = [this](int i) { return MskZahl[i]->value().value_or(0); };
    if (index == 0 || index == 15) {
        const GewinnErgebnis g = GewinnErmitteln(zahl(0), zahl(15));
        MskZahl[2]->setValue(g.gewinn);
        MskZahl[16]->setValue(g.spanne);
        MskZahl[13]->setVariantValue(MskZahl[0]->variantValue());
    }
    // A new net total also refreshes what hangs on the gross: the copy in 14 and, while editing,
    // the rest. The chain ends there, since index 1 calls no further.
    if (index == 0) MskZahl_Change(1);
    if (index == 1) MskZahl[14]->setVariantValue(MskZahl[1]->variantValue());
    // With a gross of 119 and a deposit of 19 the rest becomes 100. While browsing, the stored
    // rest is shown and not recalculated.
    if ((index == 1 || index == 8) && VorgangInBearbeitung) MskZahl[9]->setValue(zahl(1) - zahl(8));
    // Shipping typed by hand: the net in net mode, the gross in gross mode.
    const bool versand = index == (BruttoModus ? 6 : 4);
    if (versand && EreignisseAktiv && VorgangInBearbeitung && VersandkostenManuellAktiv) VorgangBerechnen(false);
}

void Vorgangsmaske::MskCB_ItemChange(int index) {
    if (!VorgangInBearbeitung) return;
    if (index == 1) return VorgangTitelSetzen();
    // Only the rate goes into the value now; the input itself goes on saving,
    // where it counts as a changed input.
    const QVariant währung = BelegInArbeit.kopf.value(QStringLiteral("Währung"));
    // The old currency is put back after the rate is set, so that KopfInDatensatz still sees a
    // difference: with "EUR" stored and "USD" chosen, restoring "EUR" makes saving record the
    // change. Without it the two would already be equal.
    WährungSetzen(BelegInArbeit, MskCB[0]->BoundText().toString());
    BelegInArbeit.kopf.insert(QStringLiteral("Währung"), währung);
}

} // namespace zarfin
