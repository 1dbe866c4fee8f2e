/*
 * Shows a value table as a chart and redraws it whenever the user changes a switch, a list or the
 * options. GrafikAnzeigen hands the table over before the window is shown, because Form_Load takes
 * the caption, the category list and the settings key from it. Each drawing goes through
 * GrafikAufbauen, which replaces the whole chart. Geladen false means that the next drawing takes
 * over Vorgaben; Optionen uses this to apply new colours and angles. Closing writes the settings
 * back once.
 */
#include "statistics/windows/Grafik1.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/FokusMerken.h"
#include "correspondence/Textvariablen.h"
#include "database/HauptDatenbank.h"
#include "platform/bars/windows/BarView.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/log/ErrorLog.h"
#include "platform/jet/LogError.h"
#include "platform/report/Expression.h"
#include "platform/report/Layout.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ReportAusgeben.h"
#include "shell/windows/Arbeitsfenster.h"
#include "shell/windows/Aufrufe.h"
#include "shell/windows/HilfeAufrufen.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/PopupEscapeFilter.h"
#include "statistics/GrafikDruck.h"
#include "statistics/windows/Arbeitsfenster.h"
#include "statistics/windows/GrafikAufbau.h"
#include "statistics/windows/OptionenGrafik.h"
#include "ui/Befehlsregister.h"
#include "ui/clsMenuBar.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <utility>

namespace zarfin {

namespace {

// Also the name under which Form_Load looks for a saved layout in LokalerOrdner.
const QString kGrafikLeistenDatei = QStringLiteral("MenuGrafik.cb2");
// The first field of each tool is its name, which ActiveBar21_ToolClick compares; change both
// together.
const QString kGrafikWerkzeuge = QStringLiteral(
    "Drucken;&Drucken;;Daten mit Reportdatei ausdrucken;Alt+D|"
    "Optionen;&Optionen;;Grafik-Optionen einstellen;Alt+O||"
    "Schließen;Schließen;;Arbeitsfenster schließen;|");
// Links the toolbar's tool with the switch panel: the tool and hostWidget must use the same name.
const QString kEinstellungen = QStringLiteral("Einstellungen");
constexpr int kGrafikHilfeKontext = 780;

// The check set here is only a start value; Form_Load replaces it with the stored one.
QCheckBox* GrafikSchalter(QWidget* eltern, const QString& name, const QString& text, const QString& tip) {
    auto* box = new QCheckBox(text, eltern);
    box->setObjectName(name);
    box->setAccessibleName(text);
    box->setToolTip(tip);
    box->setChecked(true);
    return box;
}

int grafikSchalterwert(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

} // namespace

// Builds only the widgets, as the table is not known yet. The view starts with an empty chart of
// its own, which the first drawing deletes.
Grafik1::Grafik1(QWidget* parent) : QWidget(parent) {
    setObjectName("Grafik1");
    QWidget* fläche = SymbolleistenHülle(this, hülle_);
    fläche->setObjectName("VSElastic1");
    auto* spalte = new QVBoxLayout(fläche);
    spalte->setContentsMargins(0, 0, 0, 0);
    VtChart1 = new QChartView(fläche);
    VtChart1->setObjectName("VtChart1");
    VtChart1->setRenderHint(QPainter::Antialiasing);
    spalte->addWidget(VtChart1);
    // The focus the opened window gets goes to the chart, inside the toolbar's frame, where the tools' keys work.
    setFocusProxy(VtChart1);
    SchalterAufbauen();
}

Grafik1::~Grafik1() = default;

// The panel gets no place in the window's layout; Form_Load hands it to the toolbar. The signals
// clicked and activated come only from the user, so restoring the settings by setChecked and
// setCurrentIndex draws nothing.
void Grafik1::SchalterAufbauen() {
    VideoSoftElastic1 = new QWidget(this);
    VideoSoftElastic1->setObjectName("VideoSoftElastic1");
    auto* reihe = new QHBoxLayout(VideoSoftElastic1);
    reihe->setContentsMargins(2, 0, 2, 0);
    SchalterWertanzeige = GrafikSchalter(VideoSoftElastic1, "SchalterWertanzeige", "Werte", "Zahlenreihen mit Werten anzeigen");
    SchalterLegend = GrafikSchalter(VideoSoftElastic1, "SchalterLegend", "Legende", "Erläuterungslegende anzeigen");
    SchalterLabel = GrafikSchalter(VideoSoftElastic1, "SchalterLabel", "Label", "Beschriftungslabel anzeigen");
    const char* namen[2] = {"Combo1_0", "Combo1_1"};
    const char* tips[2] = {"Welche Werte sollen angezeigt werden", "Anzeigestil"};
    // Index 0 is the choice of values and index 1 the style; loading, drawing and saving rely on
    // these places.
    for (int i = 0; i < 2; ++i) {
        Combo1[i] = new QComboBox(VideoSoftElastic1);
        Combo1[i]->setObjectName(namen[i]);
        Combo1[i]->setAccessibleName(QString::fromUtf8(tips[i]));
        Combo1[i]->setToolTip(QString::fromUtf8(tips[i]));
        Combo1[i]->setProperty("Tag", "Stil");
        Combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    for (QWidget* w : {static_cast<QWidget*>(SchalterWertanzeige), static_cast<QWidget*>(SchalterLegend),
                       static_cast<QWidget*>(SchalterLabel), static_cast<QWidget*>(Combo1[1]), static_cast<QWidget*>(Combo1[0])})
        reihe->addWidget(w);
    // Hidden until Form_Load knows whether the table offers a choice of categories.
    Combo1[0]->setVisible(false);
    for (QCheckBox* box : {SchalterWertanzeige, SchalterLegend, SchalterLabel})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (Geladen) GrafikAufbauen();
        });
    for (QComboBox* liste : Combo1)
        connect(liste, &QComboBox::activated, this, [this] {
            if (Geladen) GrafikAufbauen();
        });
}

// Keeps a copy, so the caller's table need not outlive the call. It must come before the first
// showing.
void Grafik1::daten(const GrafikDaten& d) { Werte = d; }

void Grafik1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (geöffnet_) return;
    // Set first, because Form_Activate does nothing while it is false.
    geöffnet_ = true;
    Form_Load();
    Form_Activate();
}

void Grafik1::Form_Load() {
    setWindowIcon(QIcon(GrafikOrdner + "Grafik32.ico"));
    setWindowTitle(Werte.Titel);
    Vorgaben = GrafikVorgabenAusText(IniLesen(GrafikAbschnitt, "Vorgaben", QString()));
    // The list is filled before a stored style is selected; in an empty list the selection would
    // be lost.
    Combo1[1]->addItems(GrafikStile());
    Combo1[1]->setCurrentIndex(0);
    GrafikAnsicht ansicht;
    // The entry is named after the table's storage title, so charts with the same title share
    // style and switches.
    ansicht = GrafikAnsichtAusText(IniLesen(GrafikAbschnitt, Werte.SpeicherTitelText, QString()), ansicht);
    // A stored number outside the list selects nothing; the index is then -1, which
    // GrafikErstellen draws as style 0.
    Combo1[1]->setCurrentIndex(ansicht.Stil);
    SchalterWertanzeige->setChecked(ansicht.Werte != 0);
    SchalterLabel->setChecked(ansicht.Label != 0);
    SchalterLegend->setChecked(ansicht.Legende != 0);
    Combo1[0]->setVisible(Werte.MitWertAuswahlAnzeige);
    if (Werte.MitWertAuswahlAnzeige) {
        // The place in this list is the category number for drawing: entry 0 shows all data rows,
        // entry 2 only the second one. The texts must therefore follow the order of the rows,
        // after one entry for all.
        Combo1[0]->addItems(Werte.WertAuswahlTexte.split(QLatin1Char(';')));
        Combo1[0]->setCurrentIndex(0);
    }
    // Starts from the window's font; an empty name or a size of 0 in the toolbar font leaves that
    // part as it is.
    QFont leiste = font();
    if (!SymbolleistenSchrift.name.isEmpty()) leiste.setFamily(SymbolleistenSchrift.name);
    if (SymbolleistenSchrift.punkte > 0) leiste.setPointSizeF(SymbolleistenSchrift.punkte);
    VideoSoftElastic1->setFont(leiste);

    MenüGrafik = new clsMenuBar(this);
    MenüGrafik->theBar(kGrafikLeistenDatei, kGrafikWerkzeuge, &ActiveBar21);
    WerkzeugBand = ActiveBar21.band("mitb");
    if (WerkzeugBand) {
        // A saved layout holds the tool already, unless the workstation fixes the bars.
        const bool gespeichert = DateiVorhanden(LokalerOrdner + kGrafikLeistenDatei) && !IconFensterFixierenKomplett;
        bars::Tool* tool = gespeichert ? WerkzeugBand->tool(kEinstellungen) : nullptr;
        if (!tool) {
            bars::Tool neu;
            neu.name = kEinstellungen;
            // The address of the band's own entry, not of `neu`, which ends with this block.
            tool = &WerkzeugBand->insert(neu, -1);
        }
        // Set for a tool from a saved layout as well as for a new one, so that both can hold the
        // panel.
        tool->kind = bars::ToolKind::Control;
        tool->caption = kEinstellungen;
    }
    connect(&ActiveBar21, &bars::Bar::toolClick, this,
            [this](const bars::Tool& tool) { ActiveBar21_ToolClick(tool.name); });
    ActiveBar21View = new bars::BarView(ActiveBar21, *hülle_);
    // Needs the tool to be in the band already, hence after the block above.
    ActiveBar21View->hostWidget(kEinstellungen, VideoSoftElastic1);
    // Last, so that the switches, the lists, the chart view and its viewport all pass their events
    // through eventFilter.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Runs at every activation: the caption and the status help are set each time, while the chart is
// drawn only the first time. Before the first showing it returns, since the lists are still empty.
void Grafik1::Form_Activate() {
    if (!geöffnet_) return;
    if (!Geladen) {
        GrafikAufbauen();
        // Only after drawing, because GrafikAufbauen takes over Vorgaben while this is false.
        Geladen = true;
    }
    setWindowTitle("Grafik: " + Werte.Titel);
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
}

// Builds a new chart from the table and the present state of the controls. Colours and angles come
// from angewandt_, renewed only while Geladen is false, so that switching the legend, say, keeps
// those of the drawing before.
void Grafik1::GrafikAufbauen() {
    if (!Geladen) angewandt_ = Vorgaben;
    GrafikZeichnung z;
    z.Stil = Combo1[1]->currentIndex();
    z.Werte = SchalterWertanzeige->isChecked();
    z.Label = SchalterLabel->isChecked();
    z.Legende = SchalterLegend->isChecked();
    // An empty list has index -1, which becomes 0 and so shows all categories.
    z.Kategorie = Werte.MitWertAuswahlAnzeige ? std::max(0, Combo1[0]->currentIndex()) : 0;
    z.Schriftgröße = BildschirmSchrift.punkte > 0 ? BildschirmSchrift.punkte : font().pointSizeF();
    z.Vorgaben = angewandt_;
    // No painting while the charts are exchanged, so that no half-finished state appears.
    VtChart1->setUpdatesEnabled(false);
    // Fetched before setChart, after which the view no longer knows the old chart.
    QChart* alt = VtChart1->chart();
    VtChart1->setChart(GrafikErstellen(Werte, z).release());
    // The view lets go of the chart it held; deleting it is ours.
    delete alt;
    VtChart1->setUpdatesEnabled(true);
}

// The toolbar and the popup both come through here, so a missing or disabled tool does nothing
// either way.
void Grafik1::ActiveBar21_ToolClick(const QString& werkzeug) {
    const bars::Tool* tool = WerkzeugBand ? WerkzeugBand->tool(werkzeug) : nullptr;
    if (!tool || !tool->enabled) return;
    if (werkzeug == u"Schließen") close();
    else if (werkzeug == u"Optionen") Optionen();
    else if (werkzeug == u"Drucken") Drucken();
}

// The dialog works on copies of the values; Vorgaben changes only when it was confirmed, and a
// cancelled dialog leaves the chart undrawn.
void Grafik1::Optionen() {
    OptionenGrafik dialog(this);
    dialog.setFarbe(0, QColor::fromRgb(WindowsFarbeAlsRgb(Vorgaben.Hintergrundfarbe)));
    dialog.setFarbe(1, QColor::fromRgb(WindowsFarbeAlsRgb(Vorgaben.Verlaufsfarbe)));
    dialog.TDBNumber1[0]->setValue(Vorgaben.Blickwinkel);
    dialog.TDBNumber1[1]->setValue(Vorgaben.Rotationswinkel);
    dialog.Check1->setChecked(Vorgaben.Farbverlauf);
    dialog.exec();
    if (dialog.Bestätigt()) {
        // QColor::rgb has the opacity in its top byte; the mask keeps the 24 colour bits, so
        // 0xFF336699 becomes 0x336699.
        Vorgaben.Hintergrundfarbe = RgbAlsWindowsFarbe(dialog.Farbe(0).rgb() & 0xFFFFFF);
        Vorgaben.Verlaufsfarbe = RgbAlsWindowsFarbe(dialog.Farbe(1).rgb() & 0xFFFFFF);
        // An emptied number field counts as 0.
        Vorgaben.Blickwinkel = float(dialog.TDBNumber1[0]->value().value_or(0));
        Vorgaben.Rotationswinkel = float(dialog.TDBNumber1[1]->value().value_or(0));
        Vorgaben.Farbverlauf = dialog.Check1->isChecked();
        // Makes the drawing below take over the new Vorgaben; a plain redraw would keep the old
        // ones.
        Geladen = false;
    }
    activateWindow();
    if (!Geladen) GrafikAufbauen();
    Geladen = true;
}

// Each round asks the print dialog and prints once; while Designmodus stays set, the dialog comes
// again. The dialog and this method exchange their values through the global
// DruckAusgabeParameter, so they are set anew in each round.
void Grafik1::Drucken() {
    const FokusMerken fokus;
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    do {
        p.AlleProjektArten = false;
        p.ProjektArtNeu = 3;
        p.ReportProjektArt = 3;
        // Cleared before the dialog, so that a value still 0 afterwards means no action was chosen
        // and ends the loop.
        p.DialogAktion = 0;
        if (!BefehlAusführen("DruckdialogListe", {"Drucken", "Grafik", 0, {}})) {
            NichtVerfügbar("Reportdruck");
            return;
        }
        if (p.DialogAktion == 0) break;
        // The print gets the picture by its number, so it must stay registered until
        // ReportAusgeben has returned. It shows the chart as the window draws it, with the present
        // style and switches.
        const long bild = report::registerPicture(VtChart1->grab().toImage());
        const double tag = double(float(Tageszahl(QDateTime(ReportDatum, QTime(0, 0)))));
        AusgabeVariablen variablen{AusgabeVariable{},
                                   AusgabeVariable{"GeschäftsGrafik", qlonglong(bild), report::typ::Bitmap},
                                   AusgabeVariable{"Allgemeines.AusgabeReportDatum", FesteForm(tag), report::typ::Datum}};
        try {
            // Supplies only the form texts; the chart and the report date travel in `variablen`.
            jet::Recordset texte = GrafikFormulartexteÖffnen(HauptDatenbank);
            ReportAusgeben(texte, p.ReportProjektArt, false, {}, p.Designmodus, p.ReportDatei, p.AusgabeZiel, variablen,
                           p.KopienAnzahl, {this, windowTitle(), {}}, nullptr, QString());
        } catch (const std::exception& fehler) {
            // The print routine reports its own failures; this is the form texts' query.
            jet::logError(QStringLiteral("Grafik1.Drucken"), fehler);
            dialogs::message(jet::errorMessage(QStringLiteral("Fehler beim Drucken der Grafik."), fehler));
            // Ends the loop after a failure, which would otherwise bring the dialog up again.
            p.Designmodus = false;
        }
        // Reached after a caught failure too, so that each round gives its picture back.
        report::releasePicture(bild);
    } while (p.Designmodus);
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
    fokus.zurückgeben();
}

void Grafik1::FensterFunktionenPopup() {
    WerkzeugbandPopup(WerkzeugBand, ActiveBar21View, [this] { ActiveBar21_ToolClick("Drucken"); });
}

// Sees the events of the child widgets before they do. A focus change only sets the status help
// and goes on to the control; the popup click, F1, F11 and the closing Esc stop here.
bool Grafik1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    if (typ == QEvent::FocusIn) {
        if (MDIForm1* haupt = MDIForm1::Instanz()) {
            if (watched == Combo1[0]) haupt->Hilfe("Einstellung, welche Werte angezeigt werden sollen");
            else if (watched == Combo1[1]) haupt->Hilfe("Einstellung der Grafikform");
            else if (watched == SchalterWertanzeige || watched == SchalterLegend || watched == SchalterLabel)
                haupt->Hilfe(static_cast<QWidget*>(watched)->toolTip());
        }
    }
    // Mouse events over a graphics view arrive at its viewport, hence both are tested.
    if (typ == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        (watched == VtChart1 || watched == VtChart1->viewport())) {
        FensterFunktionenPopup();
        return true;
    }
    if (typ == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema, kGrafikHilfeKontext);
        return true;
    }
    // Esc closes the window when it is let go, unless an open drop-down list took
    // the press: the list closes on it, and the release then comes to the window.
    if (typ == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        escapeImFenster_ = !InOffenerListe(watched);
    if (typ == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_F11) {
            NächstesFensterAktivieren(this);
            return true;
        }
        // Reading clears the mark, so one press closes at most once. A release without its press
        // here, as after a dialog that Esc has closed, finds false and leaves the window open.
        if (taste == Qt::Key_Escape && std::exchange(escapeImFenster_, false)) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Saves the toolbar layout, the colours and angles common to all charts, and the view under the
// storage title. A failed write is logged but does not stop the closing.
void Grafik1::Entladen() {
    if (MenüGrafik) MenüGrafik->LayoutSpeichern();
    const bool vorgaben = IniSchreiben(GrafikAbschnitt, "Vorgaben", GrafikVorgabenText(Vorgaben));
    GrafikAnsicht ansicht;
    ansicht.Stil = Combo1[1]->currentIndex();
    ansicht.Werte = grafikSchalterwert(SchalterWertanzeige);
    ansicht.Label = grafikSchalterwert(SchalterLabel);
    ansicht.Legende = grafikSchalterwert(SchalterLegend);
    // Without a storage title there is no entry to write, which counts as success. The first write
    // has its own variable, so its failure does not skip this one.
    const bool titel = Werte.SpeicherTitelText.isEmpty() ||
                       IniSchreiben(GrafikAbschnitt, Werte.SpeicherTitelText, GrafikAnsichtText(ansicht));
    if (!vorgaben || !titel) errorlog::record(QStringLiteral("Grafik1.Form_Unload"), 0, "ZARFIN.INI nicht geschrieben");
    if (MDIForm1* haupt = MDIForm1::Instanz()) haupt->Hilfe("");
}

void Grafik1::closeEvent(QCloseEvent* event) {
    // A window never shown has an empty style list and would store index -1; a second close event
    // must not save again.
    if (!entladen_ && geöffnet_) {
        entladen_ = true;
        Entladen();
    }
    event->accept();
}

// Each call opens another window. The table goes in before the showing, which loads and draws at
// once; the callback lets the main window report later activations.
void GrafikAnzeigen(const GrafikDaten& daten) {
    auto* fenster = new Grafik1;
    fenster->daten(daten);
    ArbeitsfensterZeigen(fenster, [fenster] { fenster->Form_Activate(); });
}

} // namespace zarfin
