/*
 * Edits existing mask elements, or a single new one, and leaves the result as element lines in
 * eigenschaft_. daten fills DialogElemente, where records count from 1, so row r of the list
 * Elemente belongs to record r + 1. AktuellesElement tells which record the controls show;
 * ElementÜbernehmen writes them back to it before another is shown, moved or saved. daten and
 * DatenNeu belong before the first show, which loads the lists once. ok takes over the shown
 * element, checks the records, stores the choice texts and builds the lines, while reject leaves
 * an empty result.
 */
#include "masks/windows/MaskenElement.h"

#include "core/Einstellungen.h"
#include "core/windows/EnterAlsTab.h"
#include "masks/windows/Dialoghilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/NumberText.h"
#include "ui_MaskenElement.h"

#include <QDate>
#include <QLocale>

namespace zarfin {

namespace {

// Register pages; the caption of the page shown becomes the element's class.
constexpr int kEingabe = 0;
constexpr int kAnzeige = 1;
constexpr int kSonstiges = 2;

// Reads the digits at the start of a stored value for use as a combo box index: "2" gives 2, while
// "" and "-1" give 0, the <Standard> entry.
int führendeZahl(const QString& text) {
    int n = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

bool istZahl(const QString& text) { return input::readNumber(text).has_value(); }

// Takes the short date format of the user's locale or dd.MM.yyyy, so 31.12.2024 passes whatever
// the locale.
bool istDatum(const QString& text) {
    return QLocale().toDate(text, QLocale::ShortFormat).isValid() ||
           QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).isValid();
}

// Without a match the selection is cleared, so the field of the element shown before does not stay
// marked. Case is ignored.
void listeWählen(QListWidget* liste, const QString& name) {
    const auto treffer = liste->findItems(name, Qt::MatchFixedString);
    liste->setCurrentItem(treffer.isEmpty() ? nullptr : treffer.first());
}

} // namespace

MaskenElement::MaskenElement(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ui_(new Ui::MaskenElement) {
    ui_->setupUi(this);
    // The index k means the same in these arrays and in farbwert_ and FarbeGesetzt: 0 text colour,
    // 1 background, 2 negative colour.
    farbe_ = {ui_->Farbe_0, ui_->Farbe_1, ui_->Farbe_2};
    standard_ = {ui_->Standardfarbe_0, ui_->Standardfarbe_1, ui_->Standardfarbe_2};
    for (int k = 0; k < 3; ++k) {
        connect(farbe_[size_t(k)], &QPushButton::clicked, this, [this, k] { farbeWählen(k); });
        connect(standard_[size_t(k)], &QCheckBox::toggled, this, [this, k](bool an) {
            if (an) standardfarbe(k);
        });
    }
    connect(ui_->Elemente, &QListWidget::currentRowChanged, this, [this] { elementZeigen(); });
    connect(ui_->List1_0, &QListWidget::currentRowChanged, this, [this] { feldtypSchritt(); });
    // The button that unlocks the choice texts is meant for entries 2 and 3, the two external
    // kinds.
    connect(ui_->Floskel, &QComboBox::currentIndexChanged, this,
            [this](int i) { ui_->Command1_5->setEnabled(i == 2 || i == 3); });
    connect(ui_->Command1_5, &QPushButton::clicked, this, [this] {
        ui_->FloskelEingabe->setEnabled(true);
        ui_->FloskelEingabe->setFocus();
    });
    connect(ui_->Command1_2, &QPushButton::clicked, this, [this] { löschen(); });
    connect(ui_->Command1_3, &QPushButton::clicked, this, [this] { verschieben(1); });
    connect(ui_->Command1_4, &QPushButton::clicked, this, [this] { verschieben(-1); });
    connect(ui_->VorhElementeAusblenden, &QCheckBox::toggled, this, [this] { vorhandeneAusblenden(); });
    connect(ui_->Command1_1, &QPushButton::clicked, this, [this] { ok(); });
    connect(ui_->Command1_0, &QPushButton::clicked, this, [this] { reject(); });
    // As in the lists below, the position of an entry is the number stored in the element, so the
    // order is part of the mask format.
    const QStringList ausrichtung{"<Standard>", "Links", "Rechts", "Zentriert"};
    ui_->Ausrichtung_0->addItems(ausrichtung);
    ui_->Ausrichtung_1->addItems(ausrichtung);
    ui_->AusrichtungCheckbox->addItems({"<Standard>", "Links", "Rechts"});
    ui_->AusrichtungVertikal->addItems({"<Standard>", "Oben", "Unten", "Zentriert"});
    ui_->Effekt->addItems({"<Standard>", "Eingestanzt", "Hervorgehoben", "Eingestanzt mit Rahmen"});
    ui_->Floskel->addItems({"Aus", "Intern", "Extern Fix", "Extern Variabel"});
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

MaskenElement::~MaskenElement() = default;

void MaskenElement::daten(const Tabellenfelder& felder, bool neu, int seitenNr, const QString& seitenTitel,
                          int stammArt, const QString& feldWerte) {
    felder_ = felder;
    // The table name of the first field becomes part of the settings key for the choice texts, so
    // the fields are expected to come from one table.
    tabelle_ = felder.isEmpty() ? QString() : felder.first().QuellTabelle;
    neu_ = neu;
    seitenNr_ = seitenNr;
    seitenTitel_ = seitenTitel;
    stammArt_ = stammArt;
    // Record 0 is not shown or saved. A new element therefore needs two records, which gives
    // DialogElementAnzahl 1.
    DialogElemente = QList<MaskenElementSatz>(neu ? 2 : 1);
    if (!neu) {
        MaskenZustand m;
        ElementeAusZeilen(m, feldWerte);
        // Keeps record 0 and at most MaxMaskenElemente records after it.
        DialogElemente = m.MaskenElemente.mid(0, MaxMaskenElemente + 1);
    }
    DialogElementAnzahl = int(DialogElemente.size()) - 1;
}

void MaskenElement::DatenNeu(const QString& mEingabe, const QString& mSonstiges) {
    mEingabe_ = mEingabe;
    mSonstiges_ = mSonstiges;
}

void MaskenElement::showEvent(QShowEvent* event) {
    if (!geladen_) laden();
    QDialog::showEvent(event);
    // The width is stored in twips and divided by TwipsProPixel; 0, also the default for a missing
    // entry, keeps the width of the form.
    const int breite = EinstellungLesen(QStringLiteral("MaskenElementBreite1"), QStringLiteral("0")).toInt();
    if (breite > 0) ui_->Elemente->setFixedWidth(int(breite / TwipsProPixel));
    // A change of state here runs vorhandeneAusblenden on the two selection lists, so laden must
    // have filled them before.
    ui_->VorhElementeAusblenden->setChecked(
        EinstellungLesen(QStringLiteral("MaskenElementeAusblenden"), QStringLiteral("0")) == QStringLiteral("1"));
}

// Runs however the dialog is closed, so list width and check box are remembered even after a
// cancel.
void MaskenElement::hideEvent(QHideEvent* event) {
    EinstellungSchreiben(QStringLiteral("MaskenElementBreite1"),
                         QString::number(qRound(ui_->Elemente->width() * TwipsProPixel)));
    EinstellungSchreiben(QStringLiteral("MaskenElementeAusblenden"),
                         ui_->VorhElementeAusblenden->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::hideEvent(event);
}

void MaskenElement::laden() {
    geladen_ = true;
    // The main page takes index 0, so the index in this box equals the page number in e.Seite. A
    // first title "&Preise" appears as "1: Preise".
    ui_->SeiteNr->addItem(QStringLiteral("Hauptseite"));
    if (!seitenTitel_.isEmpty()) {
        const QStringList titel = seitenTitel_.split(u'|');
        for (int i = 0; i < titel.size(); ++i)
            ui_->SeiteNr->addItem(QString::number(i + 1) + QStringLiteral(": ") + QString(titel[i]).remove(u'&'));
    }
    AuswahllistenFüllen();
    if (neu_) {
        setWindowTitle(QStringLiteral("Neues Masken-Element"));
        // This single row stands for record 1, so a new element runs through the same display code
        // as an existing one.
        ui_->Elemente->addItem(QStringLiteral("<Neues Element>"));
    } else {
        for (int e = 1; e <= DialogElementAnzahl; ++e)
            ui_->Elemente->addItem(DialogElemente[e].Feld + QStringLiteral(" -> ") + DialogElemente[e].Klasse);
        ui_->VorhElementeAusblenden->hide();
    }
    // Fires elementZeigen, which makes record 1 the current one and fills the controls from it.
    if (ui_->Elemente->count() > 0) ui_->Elemente->setCurrentRow(0);
    if (neu_) {
        // Has to follow the row selection, because elementZeigen has just set the page from the
        // new record rather than from the page the caller named.
        ui_->SeiteNr->setCurrentIndex(seitenNr_);
        ui_->Floskel->setCurrentIndex(0);
        for (QPushButton* b : {ui_->Command1_2, ui_->Command1_3, ui_->Command1_4, ui_->Command1_5})
            b->setEnabled(false);
    }
    RegisterFreigeben();
    eigenschaft_.clear();
}

// Each field carries its type in UserRole, where gruppe looks it up later. The lists are locked
// for existing elements, which keep their field.
void MaskenElement::AuswahllistenFüllen() {
    ui_->List1_0->clear();
    for (const MaskenFeld& f : felder_) {
        auto* eintrag = new QListWidgetItem(f.Name, ui_->List1_0);
        eintrag->setData(Qt::UserRole, f.Typ);
    }
    ui_->List1_0->setEnabled(neu_);
    ui_->List1_1->clear();
    ui_->List1_1->addItems(Sonderelementnamen(stammArt_));
    ui_->List1_1->setEnabled(neu_);
}

// Clears the shared inputs and those of one register page, or of both pages with inputs of their
// own if register_ is negative. Callers run it before filling, so that values of the previous
// element do not linger.
void MaskenElement::DialogfelderLeeren(int register_) {
    for (int k = 0; k < 3; ++k) farbeSetzen(k, 0);
    ui_->Text1_0->clear();
    ui_->Text1_1->clear();
    if (register_ == kEingabe || register_ < 0) {
        // If a field was selected, this runs feldtypSchritt with the group Andere, which disables
        // the inputs that depend on the type.
        ui_->List1_0->setCurrentItem(nullptr);
        for (QCheckBox* c : {ui_->FeldSperren, ui_->Spinanzeige, ui_->Mehrzeilig_0, ui_->DropDownAnzeige,
                             ui_->Pflichtfeld})
            c->setChecked(false);
        for (QLineEdit* t : {ui_->Text1_2, ui_->Text1_3, ui_->Text1_4, ui_->Text1_5}) t->clear();
        ui_->Ausrichtung_0->setCurrentIndex(0);
        ui_->AusrichtungCheckbox->setCurrentIndex(0);
        ui_->Floskel->setCurrentIndex(0);
        ui_->FloskelEingabe->clear();
    }
    if (register_ == kAnzeige || register_ < 0) {
        ui_->Text1_6->clear();
        ui_->Ausrichtung_1->setCurrentIndex(0);
        ui_->AusrichtungVertikal->setCurrentIndex(0);
        ui_->Effekt->setCurrentIndex(0);
    }
}

// Follows the field selected in List1_0 and not the record, so the list must be set first. No
// selection counts as Andere.
Feldgruppe MaskenElement::gruppe() const {
    const QListWidgetItem* f = ui_->List1_0->currentItem();
    return f ? FeldgruppeVonTyp(f->data(Qt::UserRole).toInt()) : Feldgruppe::Andere;
}

QString MaskenElement::textvorgabenSchlüssel(const QString& feld) const {
    return ComboTextvorgabenSchlüssel(tabelle_, feld);
}

// Texts edited in this dialog take precedence over the stored ones, so returning to an element
// shows what was typed before ok has saved it.
QString MaskenElement::textvorgaben(const QString& feld) const {
    const QString schlüssel = textvorgabenSchlüssel(feld);
    return textvorgaben_.contains(schlüssel) ? textvorgaben_.value(schlüssel)
                                             : EinstellungLesen(schlüssel, QString(), true);
}

// Enables the inputs that fit the type of the chosen field: one set for texts, another shared by
// numbers and dates. It also runs when the program changes the selection, such as from
// elementZeigen.
void MaskenElement::feldtypSchritt() {
    const Feldgruppe g = gruppe();
    const bool text = g == Feldgruppe::Text;
    const bool zahl = g == Feldgruppe::Zahl || g == Feldgruppe::Datum;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Text1_2, ui_->Text1_3, ui_->Mehrzeilig_0})
        w->setEnabled(text);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->Text1_4, ui_->Text1_5, ui_->Spinanzeige,
                                                      ui_->DropDownAnzeige})
        w->setEnabled(zahl);
    ui_->AusrichtungCheckbox->setEnabled(false);
    // A field chosen for a new element brings the texts it already has.
    if (neu_ && text) ui_->FloskelEingabe->setPlainText(textvorgaben(ui_->List1_0->currentItem()->text()));
}

void MaskenElement::elementZeigen() {
    const int k = ui_->Elemente->currentRow() + 1;
    if (k != AktuellesElement) {
        // The controls still show the previous element at this point and must be saved before they
        // are overwritten below. If the record is already current, as after verschieben, nothing
        // is copied back.
        if (AktuellesElement > 0) ElementÜbernehmen();
        AktuellesElement = k;
    }
    // No row is selected, for instance because the list is empty, so there is no record to read.
    if (k == 0) {
        DialogfelderLeeren(-1);
        ui_->Register->setCurrentIndex(kEingabe);
        return;
    }
    const MaskenElementSatz& e = DialogElemente[k];
    // Upper case on both sides accepts other spellings of the class. An unknown class leaves the
    // register page as it is, and just the shared inputs are filled.
    const QString klasse = e.Klasse.toUpper();
    if (klasse == ElementKlasse::Eingabe.toUpper()) {
        DialogfelderLeeren(kEingabe);
        // Must come before the switch below, as gruppe reads this selection.
        listeWählen(ui_->List1_0, e.Feld);
        ui_->FeldSperren->setChecked(e.Eingabesperre);
        ui_->Ausrichtung_0->setCurrentIndex(e.Ausrichtung);
        ui_->Pflichtfeld->setChecked(e.Pflichtfeld);
        // Wert1 goes to AusrichtungCheckbox, Text1_4 or Text1_2, depending on the group.
        // ElementÜbernehmen reads the same controls back by the same cases, so a change here needs
        // its counterpart there.
        switch (gruppe()) {
        case Feldgruppe::Schalter:
            ui_->AusrichtungCheckbox->setCurrentIndex(führendeZahl(e.Wert1));
            ui_->Mehrzeilig_0->setChecked(e.Schalter1);
            break;
        case Feldgruppe::Zahl:
        case Feldgruppe::Datum:
            ui_->Text1_4->setText(e.Wert1);
            ui_->Text1_5->setText(e.Wert2);
            ui_->Spinanzeige->setChecked(e.Schalter1);
            ui_->DropDownAnzeige->setChecked(e.DropDown);
            break;
        case Feldgruppe::Text:
            ui_->Text1_2->setText(e.Wert1);
            ui_->Text1_3->setText(e.Wert2);
            ui_->Mehrzeilig_0->setChecked(e.Schalter1);
            ui_->Floskel->setCurrentIndex(e.Eingabehilfe);
            ui_->FloskelEingabe->setPlainText(textvorgaben(e.Feld));
            break;
        case Feldgruppe::Andere: break;
        }
        ui_->Register->setCurrentIndex(kEingabe);
    } else if (klasse == ElementKlasse::Anzeige.toUpper()) {
        DialogfelderLeeren(kAnzeige);
        // The record separates lines by "|", the editor by line feeds; ElementÜbernehmen turns
        // them back. A "|" the user types therefore returns as a line break.
        ui_->Text1_6->setPlainText(QString(e.Feld).replace(u'|', QStringLiteral("\n")));
        ui_->Ausrichtung_1->setCurrentIndex(e.Ausrichtung);
        ui_->AusrichtungVertikal->setCurrentIndex(führendeZahl(e.Wert1));
        ui_->Effekt->setCurrentIndex(führendeZahl(e.Wert2));
        ui_->Mehrzeilig_1->setChecked(e.Schalter1);
        ui_->Register->setCurrentIndex(kAnzeige);
    } else if (klasse == ElementKlasse::Sonstiges.toUpper()) {
        DialogfelderLeeren(kSonstiges);
        listeWählen(ui_->List1_1, e.Feld);
        ui_->Register->setCurrentIndex(kSonstiges);
    }
    ui_->SeiteNr->setCurrentIndex(e.Seite);
    farbeSetzen(0, e.Textfarbe);
    farbeSetzen(1, e.Hintergrundfarbe);
    farbeSetzen(2, e.Negativfarbe);
    ui_->Text1_0->setText(e.Beschriftung);
    ui_->Text1_1->setText(e.ElementHilfstext);
    // Comes after the register page has been chosen, because the page shown is left out of the
    // locking.
    RegisterFreigeben();
}

void MaskenElement::ElementÜbernehmen() {
    // Zero means that no record is shown, as after löschen; the controls then belong to nothing
    // and are not saved.
    if (AktuellesElement < 1 || AktuellesElement > DialogElementAnzahl) return;
    MaskenElementSatz& e = DialogElemente[AktuellesElement];
    const int seite = ui_->Register->currentIndex();
    e.Seite = qint16(std::max(0, ui_->SeiteNr->currentIndex()));
    e.Klasse = ui_->Register->tabText(seite);
    // A colour whose flag is off is stored as 0, the value for standard.
    e.Textfarbe = FarbeGesetzt[0] ? farbwert_[0] : 0;
    e.Hintergrundfarbe = FarbeGesetzt[1] ? farbwert_[1] : 0;
    e.Negativfarbe = FarbeGesetzt[2] ? farbwert_[2] : 0;
    e.Beschriftung = ui_->Text1_0->text();
    e.ElementHilfstext = ui_->Text1_1->text();
    if (seite == kEingabe) {
        // Without a selection the record keeps its old field name, so an element whose field is
        // not in the list does not lose it.
        if (const QListWidgetItem* f = ui_->List1_0->currentItem()) e.Feld = f->text();
        e.Eingabesperre = ui_->FeldSperren->isChecked();
        e.Ausrichtung = qint16(ui_->Ausrichtung_0->currentIndex());
        e.Pflichtfeld = ui_->Pflichtfeld->isChecked();
        switch (gruppe()) {
        case Feldgruppe::Schalter:
            e.Wert1 = QString::number(ui_->AusrichtungCheckbox->currentIndex());
            e.Schalter1 = ui_->Mehrzeilig_0->isChecked();
            break;
        case Feldgruppe::Zahl:
        case Feldgruppe::Datum: {
            // Input that is not a number or a date is dropped without a message: "abc" for a
            // number field stores an empty Wert1.
            const auto gilt = gruppe() == Feldgruppe::Zahl ? istZahl : istDatum;
            e.Wert1 = gilt(ui_->Text1_4->text()) ? ui_->Text1_4->text() : QString();
            e.Wert2 = gilt(ui_->Text1_5->text()) ? ui_->Text1_5->text() : QString();
            e.Schalter1 = ui_->Spinanzeige->isChecked();
            e.DropDown = ui_->DropDownAnzeige->isChecked();
            break;
        }
        case Feldgruppe::Text:
            e.Wert1 = ui_->Text1_2->text();
            e.Wert2 = ui_->Text1_3->text();
            e.Schalter1 = ui_->Mehrzeilig_0->isChecked();
            e.Eingabehilfe = qint16(ui_->Floskel->currentIndex());
            // Held in memory until ok. The key is made from table and field, so two elements on
            // the same field share one text, and the one taken over last counts.
            textvorgaben_.insert(textvorgabenSchlüssel(e.Feld),
                                 ui_->FloskelEingabe->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
            break;
        case Feldgruppe::Andere: break;
        }
    } else if (seite == kAnzeige) {
        e.Feld = ui_->Text1_6->toPlainText().replace(u'\n', u'|');
        e.Ausrichtung = qint16(ui_->Ausrichtung_1->currentIndex());
        e.Wert1 = QString::number(ui_->AusrichtungVertikal->currentIndex());
        e.Wert2 = QString::number(ui_->Effekt->currentIndex());
        e.Schalter1 = ui_->Mehrzeilig_1->isChecked();
    } else if (const QListWidgetItem* s = ui_->List1_1->currentItem()) {
        e.Feld = s->text();
    }
}

// Locks the other pages for an existing element, whose class would change with the page shown; a
// new element may use them.
void MaskenElement::RegisterFreigeben() {
    for (int i = 0; i < ui_->Register->count(); ++i)
        if (i != ui_->Register->currentIndex()) ui_->Register->setTabEnabled(i, neu_);
}

// Keeps value, flag, caption and check box in step, with 0 as the standard colour.
void MaskenElement::farbeSetzen(int k, qint32 farbe) {
    const size_t i = size_t(k);
    farbwert_[i] = farbe;
    FarbeGesetzt[i] = farbe != 0;
    farbe_[i]->setText(farbe != 0 ? QStringLiteral("Benutzerdefiniert") : QStringLiteral("<Standard>"));
    farbe_[i]->setStyleSheet(farbe != 0 ? QStringLiteral("background-color: %1").arg(GespeicherteFarbe(farbe).name())
                                        : QString());
    // Without the blocker a tick set here would emit toggled and call this method again through
    // standardfarbe.
    const QSignalBlocker still(standard_[i]);
    standard_[i]->setChecked(farbe == 0);
}

void MaskenElement::standardfarbe(int k) { farbeSetzen(k, 0); }

void MaskenElement::farbeWählen(int k) {
    const QColor jetzt = GespeicherteFarbe(farbwert_[size_t(k)]);
    const std::optional<std::uint32_t> wahl =
        dialogs::current().colour(windowTitle(), std::uint32_t(jetzt.rgb() & 0xFFFFFF));
    if (wahl) {
        // The dialog returns 0xRRGGBB and the record wants red lowest: 0xFF8000 is stored as 255 +
        // 128 * 256 = 33023.
        const QColor c = QColor::fromRgb(QRgb(*wahl));
        farbeSetzen(k, FarbeZumSpeichern(c));
        // Pure black stores 0, which reads as the standard colour; the box still shows the choice.
        farbe_[size_t(k)]->setText(QStringLiteral("Benutzerdefiniert"));
        standard_[size_t(k)]->blockSignals(true);
        standard_[size_t(k)]->setChecked(false);
        standard_[size_t(k)]->blockSignals(false);
    }
    farbe_[size_t(k)]->setFocus();
}

void MaskenElement::löschen() {
    // Reset first, so the row change at the end does not write the controls of the deleted element
    // into the record that moved up.
    AktuellesElement = 0;
    const int p = ui_->Elemente->currentRow();
    if (p < 0) return;
    DialogElemente.removeAt(p + 1);
    --DialogElementAnzahl;
    {
        // takeItem can move the current row by itself, which would run elementZeigen halfway
        // through. Going to -1 makes the selection below a real change even if the row number
        // would be the same.
        const QSignalBlocker still(ui_->Elemente);
        delete ui_->Elemente->takeItem(p);
        ui_->Elemente->setCurrentRow(-1);
    }
    // Deleting row 2 selects row 1 and shows record 2.
    if (p > 0) ui_->Elemente->setCurrentRow(p - 1);
}

void MaskenElement::verschieben(int richtung) {
    // Saves the controls while AktuellesElement still fits the old order; after the swap they
    // would go into the wrong record.
    ElementÜbernehmen();
    const int p = ui_->Elemente->currentRow();
    const int q = p + richtung;
    // Nothing moves without a selection or past either end of the list.
    if (p < 0 || q < 0 || q >= ui_->Elemente->count()) return;
    // Rows p and q belong to records p + 1 and q + 1: moving row 0 down swaps records 1 and 2. The
    // list texts are swapped the same way to keep both in step.
    DialogElemente.swapItemsAt(p + 1, q + 1);
    const QString text = ui_->Elemente->item(p)->text();
    ui_->Elemente->item(p)->setText(ui_->Elemente->item(q)->text());
    ui_->Elemente->item(q)->setText(text);
    // Set before the row changes, so elementZeigen finds the record already current. Otherwise it
    // would save the controls under the old number and overwrite the neighbour that has just moved
    // there.
    AktuellesElement = q + 1;
    ui_->Elemente->setCurrentRow(q);
}

// Hiding deletes the entries from the lists, so showing them again means filling both lists
// afresh.
void MaskenElement::vorhandeneAusblenden() {
    if (ui_->VorhElementeAusblenden->isChecked()) {
        const auto entfernen = [](QListWidget* liste, const QString& namen) {
            // Names come joined by semicolons. Spaces around them are trimmed, empty parts are
            // skipped and the first match is removed; deleting a list item also takes it out of
            // its list.
            for (const QString& name : namen.split(u';', Qt::SkipEmptyParts)) {
                const auto treffer = liste->findItems(name.trimmed(), Qt::MatchFixedString);
                if (!treffer.isEmpty()) delete treffer.first();
            }
        };
        entfernen(ui_->List1_0, mEingabe_);
        entfernen(ui_->List1_1, mSonstiges_);
    } else {
        AuswahllistenFüllen();
    }
    // Refilling or deleting may have dropped the selection. Choosing the first row gives
    // ElementÜbernehmen a field to store and lets feldtypSchritt adapt the inputs.
    for (QListWidget* liste : {ui_->List1_0, ui_->List1_1})
        if (liste->count() > 0 && !liste->currentItem()) liste->setCurrentRow(0);
}

// Looks at the records and not at the controls, so the element shown must have been taken over
// before. It stops at the first problem, and ok then leaves the dialog open.
bool MaskenElement::prüfen() {
    for (int e = 1; e <= DialogElementAnzahl; ++e) {
        const MaskenElementSatz& element = DialogElemente[e];
        // The bars in Feld are line separators that belong there and are taken out before the
        // check. Wert1 and Wert2 are joined, because one message covers both.
        const std::pair<QString, QString> texte[] = {
            {QStringLiteral("Beschriftung"), element.Beschriftung},
            {QStringLiteral("Hilfstext"), element.ElementHilfstext},
            {element.Klasse == ElementKlasse::Anzeige ? QStringLiteral("Anzeigetext") : QStringLiteral("Feld"),
             QString(element.Feld).remove(u'|')},
            {QStringLiteral("Maskierung/Textvorgabe"), element.Wert1 + element.Wert2},
        };
        for (const auto& [feld, text] : texte) {
            const QString zeichen = UnzulässigesMaskenzeichen(text);
            if (zeichen.isEmpty()) continue;
            dialogs::message(QStringLiteral("Das Element ") + QString::number(e) + QStringLiteral(" enthält im Feld \"") +
                                 feld + QStringLiteral("\" das Zeichen ") + zeichen +
                                 QStringLiteral(", das in einer Maske nicht erlaubt ist.\rBitte entfernen Sie es."),
                             dialogs::Icon::Warning, windowTitle());
            return false;
        }
    }
    for (const QString& texte : textvorgaben_) {
        // ElementÜbernehmen has put CRLF between the lines, so these pairs are removed before the
        // rest is checked.
        const QString zeichen = UnzulässigesMaskenzeichen(QString(texte).remove(QStringLiteral("\r\n")));
        if (zeichen.isEmpty()) continue;
        dialogs::message(QStringLiteral("Die Auswahltexte für die Eingabehilfe enthalten das Zeichen ") + zeichen +
                             QStringLiteral(", das nicht erlaubt ist.\rBitte entfernen Sie es."),
                         dialogs::Icon::Warning, windowTitle());
        return false;
    }
    return true;
}

void MaskenElement::ok() {
    ElementÜbernehmen();
    if (!prüfen()) return;
    // Written after the checks have passed, so a rejected or cancelled input leaves the stored
    // choice texts unchanged. The last argument matches the one used for reading in textvorgaben.
    for (auto it = textvorgaben_.cbegin(); it != textvorgaben_.cend(); ++it)
        EinstellungSchreiben(it.key(), it.value(), true);
    QStringList zeilen;
    for (int e = 1; e <= DialogElementAnzahl; ++e) zeilen.append(MaskenElementZeile(DialogElemente[e]));
    eigenschaft_ = zeilen.join(QStringLiteral("\r\n"));
    done(Accepted);
}

// Edited records and choice texts are not saved; the empty eigenschaft_ is what remains.
void MaskenElement::reject() {
    eigenschaft_.clear();
    done(Rejected);
}

bool MaskenElement::eventFilter(QObject* watched, QEvent* event) {
    // FloskelEingabe holds several lines, so Enter has to start a new line there instead of moving
    // the focus.
    return (watched != ui_->FloskelEingabe && EnterAlsTab(watched, event)) || QDialog::eventFilter(watched, event);
}

} // namespace zarfin
