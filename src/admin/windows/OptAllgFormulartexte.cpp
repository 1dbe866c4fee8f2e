/*
 * Edits the form texts in a grid on one page and the company logo on another, both held in one
 * FormulartexteWerte. Loading fills werte_, from which the grid's array FormulartextTabelle and
 * the picture Image1 are made; saving puts both back into werte_ and writes it as a whole. Row i
 * of the array and werte_.texte[i] belong together, so whoever replaces the list has to call
 * texteZeigen. geladen_ records whether the texts could be read; until they could, the grid is
 * disabled and saving is skipped.
 */
#include "admin/windows/OptAllgFormulartexte.h"

#include "admin/OptAllgSeiten.h"
#include "admin/windows/OptAllgBild.h"
#include "admin/windows/OptAllgTabelle.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/Nachschlagen.h"
#include "core/windows/Grafikpopups.h"
#include "correspondence/Ausgabespalten.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/PicturePanel.h"
#include "shell/windows/Aufrufe.h"
#include "ui/Befehlsregister.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// The values serve as column numbers both in the grid and in FormulartextTabelle, so they must
// match the order of the columns set up in aufbauen.
enum TextSpalte { Variable, Text };
const QString kZeilenaufbau = QStringLiteral("ZeilenaufbauEinzelzeile");

} // namespace

void OptAllgFormulartexte::aufbauen(OptAllg& fenster) {
    fenster_ = &fenster;
    QWidget* seite = fenster.Seite(SeiteFormulartexte);
    grid::ColumnSet spalten = grid::plainColumns({"0", "1"});
    spalten.caption = QStringLiteral("Allgemeine Formulartexte");
    spalten.columns[Variable].caption = QStringLiteral("Variable");
    // Names are read-only: speichern copies back only the texts, matched by row.
    spalten.columns[Variable].locked = true;
    spalten.columns[Variable].width = 3600;
    spalten.columns[Text].caption = QStringLiteral("Text");
    spalten.allowUpdate = true;
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    Texte = OptAllgTabelle(fenster, seite, 2, spalten);
    // F7 without modifier keys opens the line editor, and only on the row whose variable is
    // ZeilenaufbauEinzelzeile. Any other key leaves *verbraucht untouched.
    connect(Texte, &grid::TDBGrid::KeyDown, this, [this](int taste, bool* verbraucht) {
        if (taste != Qt::Key_F7 || Texte->keyModifiers() != Qt::NoModifier) return;
        if (Texte->currentRow() < 0 || Texte->columnText(Variable) != kZeilenaufbau) return;
        *verbraucht = true;
        zeilenaufbauBearbeiten();
    });
    // A cell takes no more than its field holds, so nothing is cut at OK.
    Texte->view()->viewport()->installEventFilter(this);
    QPushButton* import = fenster.Knopf(seite, 10, QStringLiteral("Importieren von Einstellungen aus anderer Zarfin-Datenbank..."),
                                        QStringLiteral("Aus einer anderen Zarfin-Datenbank Formulartexte importieren"));
    connect(import, &QPushButton::clicked, this, [this] { importieren(); });
    auto* spalte = new QVBoxLayout(seite);
    spalte->addWidget(Texte, 1);
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->addWidget(import);
    knopfZeile->addStretch();
    spalte->addLayout(knopfZeile);

    // The logo stands on the page "Provision/Grafik", right of the commission keys.
    QWidget* grafikSeite = fenster.Seite(SeiteProvisionGrafik);
    auto* logo = new QGroupBox(QStringLiteral("Firmenlogo"), grafikSeite);
    auto* logoSpalte = new QVBoxLayout(logo);
    VideoSoftElastic1 = new input::PicturePanel(logo);
    fenster.Steuerelement(VideoSoftElastic1, QStringLiteral("VideoSoftElastic1"),
                          QStringLiteral("Firmenlogo Optionen mit rechter Maustaste"));
    VideoSoftElastic1->setAccessibleName(QStringLiteral("Firmenlogo"));
    VideoSoftElastic1->setMinimumSize(200, 150);
    VideoSoftElastic1->installEventFilter(this);
    auto* hinweis = new QLabel(QStringLiteral("Die allgemeine Grafik kann per rechtem Mausklick in den Grafikrahmen geändert "
                                              "werden. Im Report steht die Grafik im Bereich Formulartexte in den Variablen "
                                              "Grafik, Grafik_META, Grafik_EMETA u. Grafik_ICON zur Verfügung."),
                               logo);
    hinweis->setObjectName(QStringLiteral("Label1_0"));
    hinweis->setWordWrap(true);
    logoSpalte->addWidget(VideoSoftElastic1, 1);
    logoSpalte->addWidget(hinweis);
    // The logo joins the layout of another page, which has to exist by now and be a box layout; so
    // that page must be built before this one.
    if (auto* zeile = qobject_cast<QBoxLayout*>(grafikSeite->layout())) zeile->addWidget(logo, 1);
}

// The step Formulartexte has to run before LogoUndListen, because the logo bytes come from the
// werte_ it fills. If reading fails, werte_ stays as it was and the grid is disabled.
void OptAllgFormulartexte::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt == Ladeschritt::Formulartexte) {
        const std::optional<FormulartexteWerte> werte = FormulartexteLaden();
        geladen_ = werte.has_value();
        Texte->setEnabled(geladen_);
        if (werte) werte_ = *werte;
        texteZeigen();
    } else if (schritt == Ladeschritt::LogoUndListen) {
        // Empty or unreadable bytes give a null image.
        Image1 = QImage::fromData(werte_.logo);
        VideoSoftElastic1->setPicturePos(Grafikanzeige);
        VideoSoftElastic1->setPicture(Image1);
    }
}

// Rebuilds the array from werte_.texte, one row for each text: three texts give rows 0 to 2. The
// grid is handed the address of the array, which is a member and so lives on after this call.
void OptAllgFormulartexte::texteZeigen() {
    FormulartextTabelle.ReDim(0, qint64(werte_.texte.size()) - 1, 0, 1);
    for (qint64 i = 0; i < werte_.texte.size(); ++i) {
        FormulartextTabelle.setValue(i, Variable, werte_.texte[i].feld);
        FormulartextTabelle.setValue(i, Text, werte_.texte[i].text);
    }
    Texte->setArray(&FormulartextTabelle);
}

// speichern reads the array and not the grid, so an input still open in a cell has to be taken
// over first. If that fails, the dialog stays open.
bool OptAllgFormulartexte::prüfen(OptAllg&) {
    return TabelleÜbernehmen(Texte);
}

void OptAllgFormulartexte::speichern(OptAllg&, Speicherschritt schritt) {
    // A table that could not be read is not written over.
    if (schritt != Speicherschritt::Formulartexte || !geladen_) return;
    // Relies on the array having a row for each entry of werte_.texte, in the same order.
    for (qint64 i = 0; i < werte_.texte.size(); ++i) werte_.texte[i].text = FormulartextTabelle.Value(i, Text).toString();
    // The picture is encoded anew at each save, changed or not; without a picture the field
    // becomes empty.
    werte_.logo = BildAlsPng(Image1);
    const QString meldung = FormulartexteSpeichern(werte_);
    if (!meldung.isEmpty()) dialogs::message(meldung, dialogs::Icon::Warning);
}

// Works on the database at once, not only at "OK", and then reads the texts back so that the grid
// shows what is stored. Texts edited in the grid but not yet saved are replaced. An empty file
// name or a "no" ends it before anything is changed.
void OptAllgFormulartexte::importieren() {
    if (!TabelleÜbernehmen(Texte)) return;
    const QString datei = ImportDatenbankWählen(QStringLiteral("Formulartexte"));
    if (datei.isEmpty()) return;
    if (!dialogs::askYesNo(QStringLiteral("Möchten Sie die Formulartexte kopieren?\r\rDer Import erfolgt aus dieser Datei: ") +
                               datei + QStringLiteral("\rVor dem Import werden alle bestehenden Formulartexte gelöscht!"),
                           false))
        return;
    const QString meldung = FormulartexteImportieren(datei);
    if (!meldung.isEmpty()) {
        dialogs::message(meldung, dialogs::Icon::Warning);
        return;
    }
    if (const std::optional<FormulartexteWerte> werte = FormulartexteLaden()) {
        // The logo stays the one shown; only the texts come from the other database.
        werte_.texte = werte->texte;
        // Texts that could not be read at first can be edited and saved again after a successful
        // import.
        geladen_ = true;
        Texte->setEnabled(true);
        texteZeigen();
    }
}

// The row is noted before the editor opens, because the result must go back to the same one. No
// result means the command is not available; a cancelled editor leaves the text alone. The new
// text goes only into the array and is saved with "OK".
void OptAllgFormulartexte::zeilenaufbauBearbeiten() {
    if (!TabelleÜbernehmen(Texte)) return;
    const qint64 zeile = Texte->currentRow();
    const QString text = FormulartextTabelle.Value(zeile, Text).toString();
    const std::optional<EinzelzeilenErgebnis> editor =
        BefehlAufrufen<EinzelzeilenErgebnis>(EinzelzeilenBefehl, EinzelzeilenAufruf{fenster_, text});
    if (!editor) NichtVerfügbar(QStringLiteral("Einzelzeilen"));
    if (editor && !editor->abgebrochen) {
        FormulartextTabelle.setValue(zeile, Text, editor->Text);
        // The array was changed behind the grid's back, so the grid has to read it again; after
        // that the row is selected anew.
        Texte->reload();
        Texte->setCurrentRow(zeile);
    }
    Texte->setFocus();
}

// Image1 is handed over with its panel, since it is what speichern later encodes; the database is
// not written here.
void OptAllgFormulartexte::logoMenü() {
    GrafikfeldMenü(Image1, VideoSoftElastic1, QStringLiteral("Formular-Logo"), fenster_);
    fenster_->VSIndexTab1->setFocus();
}

// Limits the length of cell input and opens the logo menu. The cell editor is caught at
// ChildPolished because at ChildAdded it may not be fully constructed, and the cast to QLineEdit
// would fail.
bool OptAllgFormulartexte::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Texte->view()->viewport() && event->type() == QEvent::ChildPolished) {
        auto* zeile = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child());
        const qint64 nummer = Texte->currentRow();
        // The limit comes from the current row: with größe 50 the editor takes 50 characters. A
        // größe of 0 sets no limit of its own.
        if (zeile && nummer >= 0 && nummer < werte_.texte.size() && werte_.texte[nummer].größe > 0)
            zeile->setMaxLength(werte_.texte[nummer].größe);
    }
    if (watched == VideoSoftElastic1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        logoMenü();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zarfin
