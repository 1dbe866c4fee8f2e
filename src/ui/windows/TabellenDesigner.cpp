/*
 * Edits the look of a grid or drop-down in a dialog with one page for the whole control and one
 * for its columns. daten hands over the control and fills the fields from its column set. Column
 * settings are held in tabelle_ and edited for the row selected in the list; the colours on view
 * are held in farben_ under the number of their button. Speichern writes the fields and tabelle_
 * back to the control and then calls layoutsAdd, while Grundwerte calls layoutsRemove instead.
 */
#include "ui/windows/TabellenDesigner.h"

#include "core/Ordner.h"
#include "core/windows/EnterAlsTab.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "ui/SpaltenTabelle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarfin {

namespace {

namespace styles = grid::styles;

// Colour buttons of the page "Allgemeines": row text, background number, the style (empty: the control).
struct Farbzeile {
    const char* text;
    // The text colour uses the next number, so each row takes two: "Zebramuster" has 4 for the
    // background and 5 for the text.
    int nummer;
    // Looked up by name in the column set; for the empty name the colours of the control itself
    // are used.
    QString stil;
};
// Numbers 10 to 13 are left out because they belong to the selected column on the page "Spalten".
// DesignerWerteLesen decides by these numbers which rows to show, so a changed number needs a
// change there too.
const Farbzeile kFarbzeilen[] = {
    {"Allgemein", 0, {}},          {"Auswahlzeile", 2, styles::HighlightRow}, {"Zebramuster", 4, styles::EvenRow},
    {"Normale Zeilen", 6, styles::OddRow}, {"Suchzeile", 8, styles::FilterBar}, {"Fusszeile", 14, styles::Footer},
    {"Artikelzeile", 16, "Artikel"}, {"Textzeile", 18, "Text"},            {"Zw-Summenzeile", 20, "Zwischensumme"},
    {"Summezeile", 22, "Summe"},   {"Aufschlagzeile", 24, "Aufschlag"},     {"Abschlagzeile", 26, "Abschlag"},
};

QComboBox* liste(QWidget* parent, const QString& name, const QStringList& einträge, const QString& text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(einträge);
    c->setToolTip(text);
    return c;
}

QCheckBox* kästchen(QWidget* parent, const QString& name, const QString& text) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// Builds both pages and connects them. The value signals are connected last, so filling the combo
// boxes here does not reach ZeileÄndern while the table is still empty.
TabellenDesigner::TabellenDesigner(QWidget* parent) : QDialog(parent) {
    setObjectName("TabellenDesigner");
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
    QFont f(QStringLiteral("Tahoma"), 10);
    setFont(f);
    auto* haupt = new QVBoxLayout(this);
    auto* reiter = new QTabWidget(this);
    reiter->setObjectName("TabOne1");
    haupt->addWidget(reiter);

    auto* allgemein = new QWidget;
    auto* links = new QFormLayout;
    titel_ = new QLineEdit(allgemein);
    titel_->setObjectName("TDBText1_0");
    kopfzeilen_ = new QSpinBox(allgemein);
    kopfzeilen_->setObjectName("TDBNumber1_0");
    // QSpinBox also limits values set from code to this range, so Speichern writes 0 to 10.
    kopfzeilen_->setRange(0, 10);
    zeilenhöhe_ = kästchen(allgemein, "Check1_0", "Zeilenhöhe änderbar");
    auswahlspalte_ = kästchen(allgemein, "Check1_1", "Auswahlspalte anzeigen");
    // The index of an entry is stored directly as the style's verticalAlignment, so the order of
    // these texts carries meaning and must not be changed alone.
    const QStringList vertikal = {"Oben", "Unten", "Zentriert"};
    vertikalDaten_ = liste(allgemein, "Combo1_0", vertikal, "Vertikale Ausrichtung Daten");
    vertikalTitel_ = liste(allgemein, "Combo1_1", vertikal, "Vertikale Ausrichtung Spaltentitel");
    links->addRow("Titelzeile", titel_);
    links->addRow("Anzahl Spaltentitelzeilen", kopfzeilen_);
    links->addRow(zeilenhöhe_);
    links->addRow(auswahlspalte_);
    links->addRow("Vertikale Ausrichtung Daten", vertikalDaten_);
    links->addRow("Vertikale Ausrichtung Spaltentitel", vertikalTitel_);
    auto* farbrahmen = new QGroupBox(QStringLiteral("Farben Hintergrund / Farben Text"), allgemein);
    auto* farbgitter = new QGridLayout(farbrahmen);
    int zeile = 0;
    for (const Farbzeile& z : kFarbzeilen) {
        auto* text = new QLabel(QString::fromUtf8(z.text), farbrahmen);
        text->setObjectName(QStringLiteral("FarbText_%1").arg(z.nummer));
        farbgitter->addWidget(text, zeile, 0);
        // First the background button, then the text button; the object name carries the same
        // number that keys farben_ and farbknöpfe_.
        for (int n : {z.nummer, z.nummer + 1}) {
            auto* k = new QPushButton(farbrahmen);
            k->setObjectName(QStringLiteral("Farbe_%1").arg(n));
            k->setFixedSize(40, 18);
            connect(k, &QPushButton::clicked, this, [this, n] { FarbeWählen(n); });
            farbknöpfe_[n] = k;
            farbgitter->addWidget(k, zeile, n == z.nummer ? 1 : 2);
        }
        ++zeile;
    }
    auto* allgemeinLayout = new QHBoxLayout(allgemein);
    allgemeinLayout->addLayout(links);
    allgemeinLayout->addWidget(farbrahmen);
    reiter->addTab(allgemein, "Allgemeines");

    auto* spalten = new QWidget;
    liste_ = new QListWidget(spalten);
    liste_->setObjectName("TDBList1");
    liste_->setToolTip("Vorhandene Spalten");
    auto* runter = new QPushButton(QIcon(bars::iconFile(GrafikOrdner, "Pfeilunten", ".ico")), QString(), spalten);
    runter->setObjectName("Command1_4");
    runter->setToolTip("Eingabefeld nach unten verschieben");
    auto* hoch = new QPushButton(QIcon(bars::iconFile(GrafikOrdner, "Pfeiloben", ".ico")), QString(), spalten);
    hoch->setObjectName("Command1_3");
    hoch->setToolTip("Eingabefeld nach oben verschieben");
    spaltentitel_ = new QLineEdit(spalten);
    spaltentitel_->setObjectName("TDBText1_1");
    format_ = new QLineEdit(spalten);
    format_->setObjectName("TDBText1_2");
    // As with the vertical texts, the index is the stored value: it goes into the alignment cells
    // of the column table.
    const QStringList horizontal = {"Links", "Rechts", "Zentriert", "Datenabhängig"};
    ausrichtung_ = liste(spalten, "Combo1_2", horizontal, "Horizontale Ausrichtung Daten");
    titelAusrichtung_ = liste(spalten, "Combo1_3", horizontal, "Horizontale Ausrichtung Spaltentitel");
    sichtbar_ = kästchen(spalten, "Check1_5", "Spalte sichtbar");
    breite_ = kästchen(spalten, "Check1_2", "Spaltenbreite änderbar");
    fett_ = kästchen(spalten, "Check1_3", "Fett");
    kursiv_ = kästchen(spalten, "Check1_4", "Kursiv");
    auto* rechts = new QFormLayout;
    rechts->addRow("Spaltentitel", spaltentitel_);
    rechts->addRow("Formatierung", format_);
    rechts->addRow("Horizontale Ausrichtung Daten", ausrichtung_);
    rechts->addRow("Horizontale Ausrichtung Spaltentitel", titelAusrichtung_);
    const std::pair<int, const char*> spaltenfarben[] = {{10, "Datenzeile Hintergrund"}, {11, "Datenzeile Text"},
                                                         {12, "Spaltentitel Hintergrund"}, {13, "Spaltentitel Text"}};
    for (const auto& [n, text] : spaltenfarben) {
        auto* k = new QPushButton(spalten);
        k->setObjectName(QStringLiteral("Farbe_%1").arg(n));
        k->setFixedSize(40, 18);
        // The init capture makes a plain copy of n, since C++17 does not allow a structured
        // binding to be captured directly.
        connect(k, &QPushButton::clicked, this, [this, n = n] { FarbeWählen(n); });
        farbknöpfe_[n] = k;
        rechts->addRow(QString::fromUtf8(text), k);
    }
    rechts->addRow(sichtbar_);
    rechts->addRow(breite_);
    auto* schrift = new QHBoxLayout;
    schrift->addWidget(fett_);
    schrift->addWidget(kursiv_);
    rechts->addRow(schrift);
    auto* linksSpalten = new QVBoxLayout;
    linksSpalten->addWidget(liste_);
    auto* pfeile = new QHBoxLayout;
    pfeile->addWidget(runter);
    pfeile->addWidget(hoch);
    linksSpalten->addLayout(pfeile);
    auto* spaltenLayout = new QHBoxLayout(spalten);
    spaltenLayout->addLayout(linksSpalten);
    spaltenLayout->addLayout(rechts);
    reiter->addTab(spalten, "Spalten");

    auto* knöpfe = new QHBoxLayout;
    auto* grundwerte = new QPushButton("Grundwerte einstellen", this);
    grundwerte->setObjectName("Command1_2");
    auto* speichern = new QPushButton("Speichern", this);
    speichern->setObjectName("Command1_1");
    auto* abbruch = new QPushButton("Abbruch", this);
    abbruch->setObjectName("Command1_0");
    // Keeps Enter from pressing a button, as keyPressEvent uses that key to move between the
    // fields.
    for (QPushButton* k : {grundwerte, speichern, abbruch}) k->setAutoDefault(false);
    knöpfe->addWidget(grundwerte);
    knöpfe->addStretch();
    knöpfe->addWidget(speichern);
    knöpfe->addWidget(abbruch);
    haupt->addLayout(knöpfe);
    connect(grundwerte, &QPushButton::clicked, this, &TabellenDesigner::Grundwerte);
    connect(speichern, &QPushButton::clicked, this, &TabellenDesigner::Speichern);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(runter, &QPushButton::clicked, this, [this] { Verschieben(false); });
    connect(hoch, &QPushButton::clicked, this, [this] { Verschieben(true); });

    // Selecting a row is what loads the column fields, also when DesignerWerteLesen sets the
    // current row from code.
    connect(liste_, &QListWidget::currentRowChanged, this, &TabellenDesigner::ZeileZeigen);
    // The title is edited on one line, so a line break is typed as <CR> and stored as CR LF;
    // ZeileZeigen converts it back.
    connect(spaltentitel_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ZeileÄndern(ZelleTitel, QString(t).replace(QStringLiteral("<CR>"), QStringLiteral("\r\n"))); });
    connect(format_, &QLineEdit::textChanged, this, [this](const QString& t) { ZeileÄndern(ZelleFormat, t); });
    connect(ausrichtung_, &QComboBox::currentIndexChanged, this, [this](int i) { ZeileÄndern(ZelleAusrichtung, i); });
    connect(titelAusrichtung_, &QComboBox::currentIndexChanged, this, [this](int i) { ZeileÄndern(ZelleTitelAusrichtung, i); });
    // Pairs each check box with its table cell, so all four can share one handler.
    const std::pair<QCheckBox*, int> kästchenZellen[] = {{breite_, ZelleBreiteÄnderbar}, {fett_, ZelleFett}, {kursiv_, ZelleKursiv}, {sichtbar_, ZelleSichtbar}};
    for (const auto& [k, zelle] : kästchenZellen)
        connect(k, &QCheckBox::toggled, this, [this, zelle = zelle](bool an) { ZeileÄndern(zelle, an); });
    // The size is given in twips, 15 to the pixel; integer division makes it 529 by 504 pixels.
    resize(7940 / 15, 7570 / 15);
}

// Needs to be called before the dialog is shown. The control and its kind are set first because
// DesignerWerteLesen reads both and returns at once without a control.
void TabellenDesigner::daten(grid::TDBGrid* Steuerelement, Art art, const QString& FensterTitel) {
    steuerelement_ = Steuerelement;
    art_ = art;
    setWindowTitle(QStringLiteral("Tabellen-Designer: ") + FensterTitel);
    DesignerWerteLesen();
    FensterPosition(this, false);
}

// Records the colour and paints the button with it. The number becomes six hex digits padded with
// zeros, so 255 gives #0000ff. kNoColour clears the style sheet, which returns the button to its
// normal look.
void TabellenDesigner::FarbeZeigen(int nummer, qint64 farbe) {
    farben_[nummer] = farbe;
    if (QPushButton* k = farbknöpfe_.value(nummer))
        k->setStyleSheet(farbe == grid::kNoColour ? QString() : QStringLiteral("background-color: #%1").arg(farbe, 6, 16, QChar('0')));
}

// Fills both pages from a copy of the control's column set, hiding what does not apply to this
// kind of control, and ends by selecting the first column.
void TabellenDesigner::DesignerWerteLesen() {
    if (!steuerelement_) return;
    grid::ColumnSet spalten = steuerelement_->columnSet();
    const bool combo = art_ == Combo;
    // The row kinds from number 16 on are offered only for a grid whose column set has the style
    // "Artikel"; that one style stands for the whole group.
    const bool zeilenarten = art_ == Grid && spalten.style("Artikel");
    for (const Farbzeile& z : kFarbzeilen) {
        bool zeigen = true;
        if (z.nummer == 8) zeigen = !combo;
        if (z.nummer == 14) zeigen = !combo && spalten.columnFooters;
        if (z.nummer >= 16) zeigen = zeilenarten;
        for (int n : {z.nummer, z.nummer + 1}) farbknöpfe_[n]->setVisible(zeigen);
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("FarbText_%1").arg(z.nummer))) l->setVisible(zeigen);
        // A hidden row is not read, so farben_ gets no new entry for its two numbers.
        if (!zeigen) continue;
        if (z.stil.isEmpty()) {
            FarbeZeigen(z.nummer, spalten.backColor);
            FarbeZeigen(z.nummer + 1, spalten.foreColor);
        } else {
            // A style missing from the column set is shown as having no colour.
            const grid::Style* s = spalten.style(z.stil);
            FarbeZeigen(z.nummer, s ? s->backColor : grid::kNoColour);
            FarbeZeigen(z.nummer + 1, s ? s->foreColor : grid::kNoColour);
        }
    }
    farbknöpfe_[10]->setVisible(!combo);
    farbknöpfe_[11]->setVisible(!combo);
    titel_->setText(spalten.caption);
    kopfzeilen_->setValue(spalten.headLines);
    zeilenhöhe_->setChecked(spalten.allowRowSizing);
    auswahlspalte_->setChecked(spalten.recordSelectors);
    auswahlspalte_->setVisible(!combo);
    const grid::Style* normal = spalten.style(styles::Normal);
    const grid::Style* kopf = spalten.style(styles::Heading);
    // Without the style the field shows centred. Speichern creates the style if needed and stores
    // whatever is selected then.
    vertikalDaten_->setCurrentIndex(normal ? normal->verticalAlignment : grid::VAlignCenter);
    vertikalTitel_->setCurrentIndex(kopf ? kopf->verticalAlignment : grid::VAlignCenter);

    QStringList felder;
    // Field names are passed on only for an open recordset and never for a drop-down; otherwise
    // the list stays empty.
    if (!combo && satz_.isOpen())
        for (const jet::Field& f : satz_.Fields()) felder.append(f.Name());
    const auto vorher = spalten.columns.size();
    tabelle_ = SpaltenTabelleLesen(spalten, felder, combo);
    // Reading the table can add columns to the local copy. They are appended to the control as
    // well, so that both hold the same columns: with 8 before and 10 after, mid(8) yields the two
    // new ones.
    if (spalten.columns.size() != vorher) {
        const QList<grid::Column> neu = spalten.columns.mid(vorher);
        steuerelement_->changeColumns([&](grid::ColumnSet& s) { s.columns.append(neu); });
    }
    liste_->clear();
    for (qint64 r = 0; r < tabelle_.Count(1); ++r) liste_->addItem(tabelle_.Value(r, ZelleSchlüssel).toString());
    // Triggers ZeileZeigen through currentRowChanged, which fills the column fields.
    liste_->setCurrentRow(0);
}

// Without a selection currentRow is -1, which becomes row 0. The table may still be empty, so a
// caller that reads has to compare the row with Count first.
int TabellenDesigner::gewählteZeile() const { return std::max(0, liste_->currentRow()); }

void TabellenDesigner::ZeileZeigen() {
    const int r = gewählteZeile();
    if (r >= tabelle_.Count(1)) return;
    const grid::DatenArray zeile = tabelle_;
    // Setting the fields fires their change signals. The flag makes ZeileÄndern ignore them, so
    // merely showing a column does not write to its table row.
    zeigt_ = true;
    spaltentitel_->setText(zeile.Value(r, ZelleTitel).toString().replace(QStringLiteral("\r\n"), QStringLiteral("<CR>")));
    format_->setText(zeile.Value(r, ZelleFormat).toString());
    breite_->setChecked(zeile.Value(r, ZelleBreiteÄnderbar).toBool());
    ausrichtung_->setCurrentIndex(zeile.Value(r, ZelleAusrichtung).toInt());
    titelAusrichtung_->setCurrentIndex(zeile.Value(r, ZelleTitelAusrichtung).toInt());
    for (int n = 10; n <= 13; ++n) {
        // The four colour cells lie next to each other from ZelleHintergrund on, in button order:
        // button 12 reads ZelleHintergrund + 2. An unset cell is shown as no colour.
        QVariant f = zeile.Value(r, ZelleHintergrund + n - 10);
        FarbeZeigen(n, f.isValid() ? f.toLongLong() : grid::kNoColour);
    }
    fett_->setChecked(zeile.Value(r, ZelleFett).toBool());
    kursiv_->setChecked(zeile.Value(r, ZelleKursiv).toBool());
    sichtbar_->setChecked(zeile.Value(r, ZelleSichtbar).toBool());
    zeigt_ = false;
}

// Takes over each edit at once into the selected row of tabelle_, so switching to another column
// loses nothing; the control itself is not touched until Speichern.
void TabellenDesigner::ZeileÄndern(int zelle, const QVariant& wert) {
    if (zeigt_) return;
    tabelle_.setValue(gewählteZeile(), zelle, wert);
}

void TabellenDesigner::FarbeWählen(int nummer) {
    const qint64 vorher = farben_.value(nummer, grid::kNoColour);
    // The colour dialog needs a real colour to start from, so white stands in for kNoColour.
    const std::uint32_t anfang = std::uint32_t(vorher == grid::kNoColour ? 0xFFFFFF : vorher);
    std::optional<std::uint32_t> gewählt = dialogs::current().colour(QStringLiteral("Farbe"), anfang);
    if (gewählt) FarbeZeigen(nummer, *gewählt);
    if (nummer >= 10 && nummer <= 13) tabelle_.setValue(gewählteZeile(), ZelleHintergrund + nummer - 10, qint64(gewählt.value_or(anfang)));
    // Returns the focus to the pressed button, so work can go on from there with the keyboard.
    if (QPushButton* k = farbknöpfe_.value(nummer)) k->setFocus();
}

// Moves the selected column one way in the table and rebuilds the list from it; SpalteVerschieben
// returns the row to select afterwards.
void TabellenDesigner::Verschieben(bool nachOben) {
    const qint64 neu = SpalteVerschieben(tabelle_, gewählteZeile(), nachOben);
    // Clearing and refilling would otherwise fire currentRowChanged in between. With signals
    // blocked the fields are not reloaded, so ZeileZeigen is called once at the end.
    liste_->blockSignals(true);
    liste_->clear();
    for (qint64 r = 0; r < tabelle_.Count(1); ++r) liste_->addItem(tabelle_.Value(r, ZelleSchlüssel).toString());
    liste_->setCurrentRow(int(neu));
    liste_->blockSignals(false);
    ZeileZeigen();
}

// Carries the dialog's values over to the control within one changeColumns call; without a control
// the dialog just closes.
void TabellenDesigner::Speichern() {
    if (steuerelement_) {
        const bool combo = art_ == Combo;
        steuerelement_->changeColumns([&](grid::ColumnSet& s) {
            s.caption = titel_->text();
            s.headLines = kopfzeilen_->value();
            s.backColor = farben_.value(0, grid::kNoColour);
            s.foreColor = farben_.value(1, grid::kNoColour);
            for (const Farbzeile& z : kFarbzeilen) {
                if (z.stil.isEmpty() || !farbknöpfe_[z.nummer]->isVisibleTo(this)) continue;
                grid::Style& stil = s.ensureStyle(z.stil, styles::Normal);
                stil.backColor = farben_.value(z.nummer, grid::kNoColour);
                stil.foreColor = farben_.value(z.nummer + 1, grid::kNoColour);
            }
            s.allowRowSizing = zeilenhöhe_->isChecked();
            // A drop-down keeps its setting, because the check box is hidden for it.
            if (!combo) s.recordSelectors = auswahlspalte_->isChecked();
            s.ensureStyle(styles::Normal).verticalAlignment = vertikalDaten_->currentIndex();
            s.ensureStyle(styles::Heading).verticalAlignment = vertikalTitel_->currentIndex();
            // The columns come from tabelle_, which already holds every edit and the new order.
            SpaltenTabelleSchreiben(tabelle_, s, combo);
        });
        // Comes after changeColumns, so the control already carries the new values when its layout
        // is added.
        steuerelement_->layoutsAdd();
    }
    accept();
}

// Drops the control's layout instead of changing the open control, and closes without taking over
// any edits. A window that loads through GridLayoutLaden falls back to plain columns when its
// layout name is no longer found.
void TabellenDesigner::Grundwerte() {
    const QString frage = QStringLiteral("Die Grundeinstellung wird erst dann wirksam,\rwenn das jeweilige Formular/Fenster geschlossen und\r"
                                         "dann erneut geöffnet wird!\r\rGrundeinstellung jetzt durchführen?");
    if (!dialogs::askYesNo(frage, false)) return;
    if (steuerelement_) steuerelement_->layoutsRemove();
    accept();
}

// QDialog's accept and reject both end here, so the window position is handled once for every
// button that closes the dialog.
void TabellenDesigner::done(int ergebnis) {
    FensterPosition(this, true);
    QDialog::done(ergebnis);
}

void TabellenDesigner::keyPressEvent(QKeyEvent* event) {
    // Comes first, so that Enter moves on to the next field before the dialog's own key handling
    // sees it.
    if (EnterAlsTab(focusWidget(), event)) return;
    if (event->key() == Qt::Key_Escape) return;  // only the three buttons close the designer
    QDialog::keyPressEvent(event);
}

} // namespace zarfin
