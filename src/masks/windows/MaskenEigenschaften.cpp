/*
 * Edits the header values of a mask in copies that the caller reads back after the dialog closes.
 * daten and Datenfelder must run before the first show, because laden fills the controls once.
 * Colours, titles and the page settings go into kopf_ and titel_ as soon as the user changes them,
 * with the row of List1 as page index, while the remaining four values are read straight from
 * their widgets. Cancelling does not undo the copies, so Abbruch has to be asked before the
 * getters are used.
 */
#include "masks/windows/MaskenEigenschaften.h"

#include "core/windows/EnterAlsTab.h"
#include "masks/Maskengestaltung.h"
#include "masks/windows/Dialoghilfen.h"
#include "platform/dialogs/Dialogs.h"
#include "ui_MaskenEigenschaften.h"


namespace zarfin {

namespace {

// Falls back to 0, the <Standard> entry: an alignment of 12 with the limit 9 becomes 0 instead of
// an index the combo box lacks.
template <class T> T imBereich(T wert, int höchstens) { return wert < 0 || wert > höchstens ? T(0) : wert; }

} // namespace

MaskenEigenschaften::MaskenEigenschaften(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(new Ui::MaskenEigenschaften) {
    ui_->setupUi(this);
    // The position of an entry is the stored number. The limits 4, 9 and 10 in daten match the
    // last index of these three lists, so a new entry must go to the end and raise its limit;
    // reordering would change the meaning of existing masks.
    ui_->Combo1_0->addItems({"<Standard>", "Links", "Oben", "Rechts", "Unten"});
    ui_->Combo1_1->addItems({"<Standard>", "Links oben", "Links zentriert", "Links unten", "Zentriert oben",
                             "Zentriert zentriert", "Zentriert unten", "Rechts oben", "Rechts zentriert",
                             "Rechts unten"});
    ui_->Combo1_2->addItems({"<Standard>", "Kein Effekt", "Hervortretend", "Hervortretend mit Rahmen", "Eingestanzt",
                             "Eingestanzt mit Rahmen", "Filet", "Rillen", "Schatteneffekt",
                             "Hervortretend mit Teilrahmen", "Eingestanzt mit Teilrahmen"});
    connect(ui_->List1, &QListWidget::currentRowChanged, this, [this] { seiteZeigen(); });
    // With no row selected the value goes to page 0; the size check keeps a row beyond the list
    // from writing.
    const auto seitenwert = [this](QList<qint16>& liste, int wert) {
        const int p = std::max(0, ui_->List1->currentRow());
        if (p < liste.size()) liste[p] = qint16(wert);
    };
    // activated comes from a user's choice and not from setCurrentIndex, so seiteZeigen can fill
    // the boxes without writing values back.
    connect(ui_->Combo1_0, &QComboBox::activated, this, [=, this](int i) { seitenwert(kopf_.SeitenPosition, i); });
    connect(ui_->Combo1_1, &QComboBox::activated, this, [=, this](int i) { seitenwert(kopf_.SeitenAusrichtung, i); });
    connect(ui_->Combo1_2, &QComboBox::activated, this, [=, this](int i) { seitenwert(kopf_.SeitenEffekt, i); });
    connect(ui_->Combo1_3, &QComboBox::activated, this, [this](int i) { hilfeEinfügen(i); });
    connect(ui_->Seitentext, &QLineEdit::textEdited, this, [this](const QString& t) { titelGeändert(t); });
    connect(ui_->Farbe_0, &QPushButton::clicked, this, [this] { farbeWählen(0); });
    connect(ui_->Farbe_1, &QPushButton::clicked, this, [this] { farbeWählen(1); });
    for (int k : {0, 1}) {
        QCheckBox* standard = k == 0 ? ui_->Standardfarbe_0 : ui_->Standardfarbe_1;
        connect(standard, &QCheckBox::toggled, this, [this, k](bool an) {
            // Clearing the box changes no colour; a new one comes from farbeWählen.
            if (!an) return;
            farbe(k) = 0;
            farbeZeigen(k, 0);
        });
    }
    connect(ui_->Command1_1, &QPushButton::clicked, this, [this] { ok(); });
    connect(ui_->Command1_0, &QPushButton::clicked, this, [this] { reject(); });
    // Reaches the child widgets that exist now; a control created later would miss the Enter
    // handling.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

MaskenEigenschaften::~MaskenEigenschaften() = default;

void MaskenEigenschaften::daten(const MaskenKopfSatz& kopf, int stammArt, const QString& titel) {
    kopf_ = kopf;
    stammArt_ = stammArt;
    for (qint16& p : kopf_.SeitenPosition) p = imBereich(p, 4);
    for (qint16& a : kopf_.SeitenAusrichtung) a = imBereich(a, 9);
    for (qint16& e : kopf_.SeitenEffekt) e = imBereich(e, 10);
    // The empty first entry makes the index equal the page: "A|B" gives three entries with A at 1
    // and B at 2. An empty titel leaves page 0 alone.
    titel_ = QStringList{QString()};
    if (!titel.isEmpty()) titel_.append(titel.split(u'|'));
    // The page lists are grown to the number of titles, new entries being 0, so that edits find a
    // place to go; longer lists are not cut.
    const int seiten = int(titel_.size());
    for (auto* liste : {&kopf_.SeitenPosition, &kopf_.SeitenAusrichtung, &kopf_.SeitenEffekt})
        if (liste->size() < seiten) liste->resize(seiten);
    if (kopf_.SeitenFarbe.size() < seiten) kopf_.SeitenFarbe.resize(seiten);
}

void MaskenEigenschaften::Datenfelder(const Tabellenfelder& felder) { felder_ = felder; }

void MaskenEigenschaften::showEvent(QShowEvent* event) {
    if (!geladen_) laden();
    QDialog::showEvent(event);
}

void MaskenEigenschaften::laden() {
    geladen_ = true;
    ui_->Mehrzeilig->setChecked(kopf_.Mehrzeilig);
    ui_->FuehrendeNullen->setValue(kopf_.FührendeNullen);
    ui_->SeitenProZeile->setValue(kopf_.SeitenProZeile);
    farbeZeigen(0, kopf_.FarbeEingabe);
    ui_->Zwischenablageformat->setText(kopf_.ZwischenablageFormat);
    // hilfeEinfügen relies on these two standing at 0 and 1, ahead of the field names.
    ui_->Combo1_3->addItems({"(ohne)", "<crlf>"});
    for (const MaskenFeld& f : felder_)
        if (f.Typ != 11) ui_->Combo1_3->addItem(f.Name);
    ui_->Combo1_3->setCurrentIndex(0);
    if (stammArt_ != 3) ui_->List1->addItem(QStringLiteral("Hauptseite"));
    for (int i = 1; i < titel_.size(); ++i)
        if (!titel_[i].isEmpty())
            ui_->List1->addItem(QStringLiteral("Karteiseite %1: ").arg(i) + QString(titel_[i]).remove(u'&'));
    // Selecting the row triggers seiteZeigen, which fills the page controls.
    ui_->List1->setCurrentRow(0);
}

// For k 0 this is the input colour of the whole mask, otherwise the background of the selected
// page. Without a usable row the reference leads to keineFarbe_, so callers may write without a
// check and no page changes.
qint32& MaskenEigenschaften::farbe(int k) {
    const int p = ui_->List1->currentRow();
    if (k == 0) return kopf_.FarbeEingabe;
    return p >= 0 && p < kopf_.SeitenFarbe.size() ? kopf_.SeitenFarbe[p] : keineFarbe_;
}

// A value of 0 means the standard colour. Others tint the button: 255 has red in its lowest byte
// and gives #ff0000.
void MaskenEigenschaften::farbeZeigen(int k, qint32 wert) {
    QPushButton* box = k == 0 ? ui_->Farbe_0 : ui_->Farbe_1;
    QCheckBox* standard = k == 0 ? ui_->Standardfarbe_0 : ui_->Standardfarbe_1;
    box->setText(wert != 0 ? QStringLiteral("Benutzerdefiniert") : QStringLiteral("<Standard>"));
    box->setStyleSheet(wert != 0 ? QStringLiteral("background-color: %1").arg(GespeicherteFarbe(wert).name()) : QString());
    // Ticking the box would otherwise emit toggled, whose handler sets the colour to 0 and calls
    // this method again.
    const QSignalBlocker still(standard);
    standard->setChecked(wert == 0);
}

void MaskenEigenschaften::seiteZeigen() {
    const int p = ui_->List1->currentRow();
    if (p < 0) return;
    farbeZeigen(1, kopf_.SeitenFarbe.value(p));
    // Page 0 has no title, so its field is emptied and locked. setText does not emit textEdited,
    // so titelGeändert stays out of it.
    ui_->Seitentext->setText(p > 0 ? titel_.value(p) : QString());
    ui_->Seitentext->setEnabled(p > 0);
    ui_->Combo1_0->setCurrentIndex(kopf_.SeitenPosition.value(p));
    ui_->Combo1_1->setCurrentIndex(kopf_.SeitenAusrichtung.value(p));
    ui_->Combo1_2->setCurrentIndex(kopf_.SeitenEffekt.value(p));
}

void MaskenEigenschaften::farbeWählen(int k) {
    QPushButton* box = k == 0 ? ui_->Farbe_0 : ui_->Farbe_1;
    const QColor jetzt = GespeicherteFarbe(farbe(k));
    // The colour dialog works with 0xRRGGBB, the stored value with red lowest, hence the way
    // through QColor in both directions: a stored 255 goes out as 0xFF0000.
    if (const auto wahl = dialogs::current().colour(windowTitle(), std::uint32_t(jetzt.rgb() & 0xFFFFFF))) {
        const QColor c = QColor::fromRgb(QRgb(*wahl));
        farbe(k) = FarbeZumSpeichern(c);
        farbeZeigen(k, farbe(k));
        // Black packs to 0, which farbeZeigen has just shown as standard. Caption and box are set
        // again to show that a choice was made; the stored value stays 0.
        box->setText(QStringLiteral("Benutzerdefiniert"));
        QCheckBox* standard = k == 0 ? ui_->Standardfarbe_0 : ui_->Standardfarbe_1;
        const QSignalBlocker still(standard);
        standard->setChecked(false);
    }
    box->setFocus();
}

void MaskenEigenschaften::hilfeEinfügen(int eintrag) {
    // Entry 0 inserts nothing. Field names go in braces at the cursor, such as {Text}.
    if (eintrag < 1) return;
    ui_->Zwischenablageformat->insert(eintrag == 1 ? QStringLiteral("<crlf>")
                                                   : u'{' + ui_->Combo1_3->itemText(eintrag) + u'}');
}

void MaskenEigenschaften::titelGeändert(const QString& text) {
    const int p = ui_->List1->currentRow();
    // An emptied field is ignored, so the page keeps its last title that was not empty.
    if (p < 1 || p >= titel_.size() || text.isEmpty()) return;
    titel_[p] = text;
    ui_->List1->item(p)->setText(QStringLiteral("Karteiseite %1: ").arg(p) + QString(text).remove(u'&'));
}

bool MaskenEigenschaften::GetMehrzeilig() const { return ui_->Mehrzeilig->isChecked(); }
int MaskenEigenschaften::GetSeitenProZeile() const { return ui_->SeitenProZeile->value(); }
int MaskenEigenschaften::GetFührendeNullen() const { return ui_->FuehrendeNullen->value(); }
QString MaskenEigenschaften::GetZwischenablageFormat() const { return ui_->Zwischenablageformat->text(); }

void MaskenEigenschaften::ok() {
    // The titles and the template stand in the header line of the mask file.
    QStringList texte = titel_.mid(1);
    texte.append(GetZwischenablageFormat());
    for (const QString& text : texte) {
        const QString zeichen = UnzulässigesMaskenzeichen(text);
        // An empty result means the text is acceptable. The first text with a forbidden character
        // is reported and the dialog stays open.
        if (zeichen.isEmpty()) continue;
        dialogs::message(QStringLiteral("Der Text \"") + text + QStringLiteral("\" enthält das Zeichen ") + zeichen +
                             QStringLiteral(", das in einer Maske nicht erlaubt ist.\rBitte entfernen Sie es."),
                         dialogs::Icon::Warning, windowTitle());
        return;
    }
    abbruch_ = false;
    done(Accepted);
}

void MaskenEigenschaften::reject() {
    abbruch_ = true;
    done(Rejected);
}

bool MaskenEigenschaften::eventFilter(QObject* watched, QEvent* event) {
    return EnterAlsTab(watched, event) || QDialog::eventFilter(watched, event);
}

} // namespace zarfin
