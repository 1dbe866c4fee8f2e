/*
 * Builds the watermark page of the settings dialog: a grid of assignments, a picture panel that
 * follows the grid's current row, and two check boxes. zeilen_ keeps the records as last read or
 * written, and ZuweisungsTabelle holds the same rows, index for index, as the text that the grid
 * shows and edits. Adding or deleting assignments goes through zeilenZeigen, which refills both
 * from storage, while an edited remark or picture is written for its row alone. The differences
 * between the two copies tell which remarks are still to be written. aufbauen creates the widgets,
 * so it has to run before laden and speichern.
 */
#include "admin/windows/OptAllgWasserzeichen.h"

#include "admin/OptAllgSeiten.h"
#include "admin/windows/OptAllgBild.h"
#include "admin/windows/OptAllgTabelle.h"
#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/Grafikpopups.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/PicturePanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace zarfin {

namespace {

// These values index the grid's columns as well as the second dimension of ZuweisungsTabelle, so
// their order has to match plainColumns here and ReDim in zeilenZeigen.
enum ZuweisungsSpalte { Reportdatei, Kopie, Bemerkung };

const QString kErklärung = QStringLiteral(
    "Sie können für jeden Einzel-Report bis zu 9 Zuweisungen für eine Wasserzeichen-Grafik und einen Bemerkungstext "
    "vornehmen.\r\n\r\nBeim Vorgangsdruck wählen Sie dazu bitte die Option 'Einzeldruck (Wasserzeichen)'. Das hat zur "
    "Folge, dass die Kopien für den gewählten Report in einem speziellen Druckmodus ausgegeben werden, wobei die "
    "Wasserzeichen-Grafik je nach Kopienzahl zugewiesen wird.\r\n\r\nFalls die Kopienzahl automatisch durch die Anzahl "
    "der Zuweisungen belegt werden soll, schalten Sie bitte die unten angezeigte Option 'Kopienzahl anhand Zuweisungen' "
    "ein. In dem Fall wird die im Drucken-Dialog eingestellte Kopienzahl nicht beachtet. Stattdessen wird dann die "
    "Anzahl der hier gemachten Zuweisungen als Kopienzahl verwendet.");

} // namespace

void OptAllgWasserzeichen::aufbauen(OptAllg& fenster) {
    // The dialog is kept because the event and button handlers get no reference to it, and laden
    // uses this pointer too.
    fenster_ = &fenster;
    QWidget* seite = fenster.Seite(SeiteWasserzeichen);
    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2"});
    spalten.caption = QStringLiteral("Wasserzeichen");
    spalten.columns[Reportdatei].caption = QStringLiteral("Reportdatei");
    // Report and copy are locked although the grid allows updates, which leaves the remark as the
    // one editable column. bemerkungSpeichern relies on this and compares no other.
    spalten.columns[Reportdatei].locked = true;
    spalten.columns[Reportdatei].width = 3000;
    spalten.columns[Kopie].caption = QStringLiteral("Kopie");
    spalten.columns[Kopie].locked = true;
    spalten.columns[Kopie].width = 800;
    spalten.columns[Kopie].alignment = grid::AlignRight;
    spalten.columns[Bemerkung].caption = QStringLiteral("Bemerkung");
    spalten.allowUpdate = true;
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    Zuweisungen = OptAllgTabelle(fenster, seite, 6, spalten);
    // A remark is written when its row is left.
    connect(Zuweisungen, &grid::TDBGrid::AfterUpdate, this, [this] { bemerkungSpeichern(); });
    connect(Zuweisungen, &grid::TDBGrid::RowColChange, this, [this] { bildZeigen(); });

    VideoSoftElastic3 = new input::PicturePanel(seite);
    fenster.Steuerelement(VideoSoftElastic3, QStringLiteral("VideoSoftElastic3"),
                          QStringLiteral("Wasserzeichen-Grafik Optionen mit rechter Maustaste"));
    VideoSoftElastic3->setAccessibleName(QStringLiteral("Wasserzeichen-Grafik"));
    VideoSoftElastic3->setMinimumSize(180, 140);
    // The panel's mouse events pass through eventFilter, which is how a right click reaches
    // grafikMenü.
    VideoSoftElastic3->installEventFilter(this);

    auto* erklärung = new QLabel(seite);
    // No member holds this label. laden finds it again by this object name and uses the result
    // without a check, so both places must use the same name.
    erklärung->setObjectName(QStringLiteral("Label1_1"));
    erklärung->setWordWrap(true);
    erklärung->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    QPushButton* neu = fenster.Knopf(seite, 12, QStringLiteral("Neue Zuweisung"),
                                     QStringLiteral("Erstellt eine neue Zuweisung einer Wasserzeichengrafik für die nächste "
                                                    "Kopie eines Reports"));
    QPushButton* löschen = fenster.Knopf(seite, 13, QStringLiteral("Zuweisungen löschen"),
                                         QStringLiteral("Löscht alle für einen einzelnen Report zugewiesenen "
                                                        "Wasserzeichengrafiken"));
    connect(neu, &QPushButton::clicked, this, [this] { neueZuweisung(); });
    connect(löschen, &QPushButton::clicked, this, [this] { zuweisungenLöschen(); });

    Check40 = fenster.Kontrollkästchen(seite, 40, QStringLiteral("Kopienzahl anhand Zuweisungen"),
                                       QStringLiteral("Einstellung, ob der Einzeldruck-Modus die Kopienzahl aus der Anzahl "
                                                      "der Zuweisungen ermitteln soll"));
    Check41 = fenster.Kontrollkästchen(seite, 41,
                                       QStringLiteral("Vorgabe Vorgangsmaske für 'Einzeldruck mit Wasserzeichen-Verwaltung'"),
                                       QStringLiteral("Vorgabe-Einstellung in der Vorgangsmaske für den Einzeldruck-Modus"));

    auto* raster = new QGridLayout(seite);
    raster->addWidget(Zuweisungen, 0, 0, 3, 1);
    raster->addWidget(erklärung, 0, 1, 1, 2);
    raster->addWidget(VideoSoftElastic3, 1, 1, 1, 2);
    raster->addWidget(neu, 2, 1);
    raster->addWidget(löschen, 2, 2);
    raster->addWidget(Check40, 3, 0, 1, 3);
    raster->addWidget(Check41, 4, 0, 1, 3);
    raster->setColumnStretch(0, 3);
    raster->setColumnStretch(1, 1);
    raster->setColumnStretch(2, 1);
    // Only the row with the picture panel stretches, so extra height goes to the picture and not
    // to the buttons or check boxes.
    raster->setRowStretch(1, 1);
}

void OptAllgWasserzeichen::laden(OptAllg&, Ladeschritt schritt) {
    // The dialog loads in steps, and this page acts in its own step only.
    if (schritt != Ladeschritt::Wasserzeichen) return;
    VideoSoftElastic3->setPicturePos(Grafikanzeige);
    fenster_->findChild<QLabel*>(QStringLiteral("Label1_1"))->setText(kErklärung);
    zeilenZeigen();
    const WasserzeichenSchalter s = WasserzeichenSchalterLaden();
    Check40->setChecked(s.kopienAnhandZuweisungen);
    Check41->setChecked(s.einzeldruckVorgabe);
}

// Reads the assignments anew and selects the one whose einstellung equals aktuell. If none
// matches, the first row is selected.
void OptAllgWasserzeichen::zeilenZeigen(const QString& aktuell) {
    zeilen_ = WasserzeichenLesen();
    // The bounds are inclusive: three records give rows 0 to 2, and an empty list gives an upper
    // bound of -1.
    ZuweisungsTabelle.ReDim(0, qint64(zeilen_.size()) - 1, 0, 2);
    qint64 gesucht = 0;
    for (qint64 i = 0; i < zeilen_.size(); ++i) {
        ZuweisungsTabelle.setValue(i, Reportdatei, WasserzeichenReportdatei(zeilen_[i].einstellung));
        ZuweisungsTabelle.setValue(i, Kopie, WasserzeichenKopie(zeilen_[i].einstellung));
        ZuweisungsTabelle.setValue(i, Bemerkung, zeilen_[i].bemerkung);
        if (zeilen_[i].einstellung == aktuell) gesucht = i;
    }
    Zuweisungen->setArray(&ZuweisungsTabelle);
    if (!zeilen_.isEmpty()) Zuweisungen->setCurrentRow(gesucht);
    // Called directly because an empty list sets no current row. Without this call the panel would
    // keep the picture of a row that is gone.
    bildZeigen();
}

void OptAllgWasserzeichen::bildZeigen() {
    const qint64 zeile = Zuweisungen->currentRow();
    const bool vorhanden = zeile >= 0 && zeile < zeilen_.size();
    // A record without readable picture data gives a null image: the panel is then empty but stays
    // enabled, so that a picture can still be assigned.
    Image2 = vorhanden ? QImage::fromData(zeilen_[zeile].grafik) : QImage();
    VideoSoftElastic3->setPicture(Image2);
    // Without an assignment a picture would have no row to belong to.
    VideoSoftElastic3->setEnabled(vorhanden);
}

// The signal handler passes on no row, so all rows are compared and just the differing remarks are
// written. A remark is copied to zeilen_ only after it was stored, so one that failed still
// differs and is tried again after the next update.
void OptAllgWasserzeichen::bemerkungSpeichern() {
    for (qint64 i = 0; i < zeilen_.size(); ++i) {
        const QString bemerkung = ZuweisungsTabelle.Value(i, Bemerkung).toString();
        if (bemerkung == zeilen_[i].bemerkung) continue;
        if (WasserzeichenBemerkungSpeichern(zeilen_[i].einstellung, bemerkung)) zeilen_[i].bemerkung = bemerkung;
    }
}

void OptAllgWasserzeichen::speichern(OptAllg&, Speicherschritt schritt) {
    WasserzeichenSchalterSpeichern({Check40->isChecked(), Check41->isChecked()}, schritt);
}

void OptAllgWasserzeichen::neueZuweisung() {
    // Comes first because zeilenZeigen refills the array behind the grid and would overwrite a
    // remark still being edited. On false nothing is created.
    if (!TabelleÜbernehmen(Zuweisungen)) return;
    const std::optional<QString> datei = dialogs::current().openFile(
        QStringLiteral("Auswahl Reportdatei zur Wasserzeichengrafik-Zuweisung"), OrdnerVonPfad(ReportOrdner),
        QStringLiteral("Reportdateien (VGFORM*.LST VGFORM*.CRD VGFORM*.LBL)"));
    if (!datei || datei->isEmpty()) return;
    // Only the file name is handed on, without its folder. The result is the key of the new
    // assignment, by which zeilenZeigen finds its row; an empty one ends the action with the list
    // unchanged.
    const QString einstellung = WasserzeichenZuweisungAnlegen(DateinameVonPfad(*datei));
    if (einstellung.isEmpty()) return;
    zeilenZeigen(einstellung);
    Zuweisungen->setCurrentColumn(Bemerkung);
    Zuweisungen->setFocus();
}

void OptAllgWasserzeichen::zuweisungenLöschen() {
    if (!TabelleÜbernehmen(Zuweisungen)) return;
    const qint64 zeile = Zuweisungen->currentRow();
    if (zeilen_.isEmpty() || zeile < 0) return;
    // The column holds the text made by WasserzeichenReportdatei for display, so it is converted
    // before it serves as the report's name.
    const QString report = WasserzeichenReportOhneFehlt(ZuweisungsTabelle.Value(zeile, Reportdatei).toString());
    if (WasserzeichenZuweisungenLöschenFragen(report)) zeilenZeigen();
}

void OptAllgWasserzeichen::grafikMenü() {
    const qint64 zeile = Zuweisungen->currentRow();
    if (zeile < 0 || zeile >= zeilen_.size()) return;
    const QString titel = QStringLiteral("Wasserzeichen-Grafik (Report: %1 Kopie: %2)")
                              .arg(ZuweisungsTabelle.Value(zeile, Reportdatei).toString(),
                                   ZuweisungsTabelle.Value(zeile, Kopie).toString());
    // The menu works on Image2 itself, so the member holds the picture to be kept once the call
    // returns.
    GrafikfeldMenü(Image2, VideoSoftElastic3, titel, fenster_);
    // Whether the picture changed is found by comparing its PNG bytes with the stored ones, and
    // equal bytes cause no write. The row in zeilen_ follows only a successful save, so bildZeigen
    // shows what is stored when the user comes back to it.
    const QByteArray grafik = BildAlsPng(Image2);
    if (grafik != zeilen_[zeile].grafik && WasserzeichenGrafikSpeichern(zeilen_[zeile].einstellung, grafik))
        zeilen_[zeile].grafik = grafik;
    fenster_->VSIndexTab1->setFocus();
}

bool OptAllgWasserzeichen::eventFilter(QObject* watched, QEvent* event) {
    // Only the release of the right button is consumed here; other events go on to the panel.
    // grafikMenü checks for itself that a row exists.
    if (watched == VideoSoftElastic3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        grafikMenü();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zarfin
