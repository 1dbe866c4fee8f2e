#include "exchange/windows/Datenexport.h"

#include "core/DateiGeschrieben.h"
#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/RechtPrüfen.h"
#include "database/DatenbankDienste.h"
#include "database/DatenbankZustand.h"
#include "exchange/Datenexport.h"
#include "exchange/JetExport.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/system/StoredOutput.h"
#include "shell/windows/HilfeAufrufen.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace zarfin {

namespace {
constexpr long kRechtExport = 68;
} // namespace

Datenexport::Datenexport(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Datenexport");
    setWindowIcon(QIcon(GrafikOrdner + "Export32.ico"));
    auto* raster = new QGridLayout(this);
    auto* beschriftung = new QLabel("Export erfolgt in diese &Datei:", this);
    Text1 = new QLineEdit("EXPORT.TXT", this);
    Text1->setObjectName("Text1");
    beschriftung->setBuddy(Text1);
    const auto knopf = [this](int i, const QString& text) {
        auto* k = new QPushButton(text, this);
        k->setObjectName("Commask_" + QString::number(i));
        k->setAutoDefault(false);
        Commask[std::size_t(i)] = k;
        return k;
    };
    knopf(2, "Auswählen...")->setToolTip("Exportdatei auswählen");
    raster->addWidget(beschriftung, 0, 0, 1, 2);
    raster->addWidget(Text1, 1, 0);
    raster->addWidget(Commask[2], 1, 1);

    VideoSoftIndexTab1 = new QTabWidget(this);
    VideoSoftIndexTab1->setObjectName("VideoSoftIndexTab1");
    auto* text = new QWidget;
    auto* textRaster = new QGridLayout(text);
    Check1[0] = new QCheckBox("Feld&namen als erste Zeile einfügen", text);
    Check1[0]->setChecked(true);
    Check1[1] = new QCheckBox("Feldinhalte in &Anführungszeichen einschließen", text);
    auto* trennerText = new QLabel("&Feldtrennzeichen", text);
    Combo1 = new QComboBox(text);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({";", ",", "|"});
    trennerText->setBuddy(Combo1);
    for (int i = 0; i < 2; ++i) Check1[std::size_t(i)]->setObjectName("Check1_" + QString::number(i));
    textRaster->addWidget(Check1[0], 0, 0, 1, 2);
    textRaster->addWidget(Check1[1], 1, 0, 1, 2);
    textRaster->addWidget(trennerText, 2, 0);
    textRaster->addWidget(Combo1, 2, 1);
    auto* jet = new QWidget;
    auto* jetRaster = new QVBoxLayout(jet);
    // Excel files are written as xlsx workbooks, which spreadsheet programs open without a warning.
    const char* formate[] = {"Text (.TXT)", "Excel (.XLSX)", "HTML (.HTML)"};
    for (int i = 0; i < 3; ++i) {
        Option1[std::size_t(i)] = new QRadioButton(formate[i], jet);
        Option1[std::size_t(i)]->setObjectName("Option1_" + QString::number(i));
        jetRaster->addWidget(Option1[std::size_t(i)]);
        connect(Option1[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { Text1->setText(JetExportDateiname(JetExportFormat(i), Text1->text())); });
    }
    Option1[0]->setChecked(true);
    VideoSoftIndexTab1->addTab(text, "Text");
    VideoSoftIndexTab1->addTab(jet, "Jet-Formate");
    VideoSoftIndexTab1->setTabEnabled(1, false);
    raster->addWidget(VideoSoftIndexTab1, 2, 0, 1, 2);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(knopf(1, "OK"));
    knöpfe->addWidget(knopf(0, "Abbruch"));
    Commask[1]->setDefault(true);
    raster->addLayout(knöpfe, 3, 0, 1, 2);

    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        Commask[1]->setEnabled(!t.isEmpty());
        formatNachDatei();
    });
    // The page "Text" writes text: an Excel or HTML name takes the text extension, as a format choice does;
    // on the page "Jet-Formate" the chosen format follows the name.
    connect(VideoSoftIndexTab1, &QTabWidget::currentChanged, this, [this](int seite) {
        const std::optional<JetExportFormat> format = JetExportFormatDerDatei(Text1->text());
        if (seite == 0 && format && *format != JetExportFormat::Text)
            Text1->setText(JetExportDateiname(JetExportFormat::Text, Text1->text()));
        if (seite == 1 && format) Option1[std::size_t(*format)]->setChecked(true);
    });
    connect(Commask[2], &QPushButton::clicked, this, [this] { auswählen(); });
    connect(Commask[1], &QPushButton::clicked, this, [this] { ok(); });
    connect(Commask[0], &QPushButton::clicked, this, &QDialog::reject);
}

Datenexport::~Datenexport() = default;

void Datenexport::rsdaten(const QString& RecSource, const jet::Recordset& RecSet) {
    exportSQL_ = RecSource;
    exportRecordset_ = RecSet;
    VideoSoftIndexTab1->setTabEnabled(1, exportGrid_ == nullptr && JetExportMöglich(exportSQL_));
}

void Datenexport::GridDaten(grid::TDBGrid* Grid) {
    exportGrid_ = Grid;
    VideoSoftIndexTab1->setTabEnabled(1, false);
}

// A grid or a statement without FROM gives the engine nothing to export, whatever the caller asks.
void Datenexport::JetFormateVerfügbar(bool verfügbar) {
    VideoSoftIndexTab1->setTabEnabled(1, verfügbar && exportGrid_ == nullptr && JetExportHatFrom(exportSQL_));
}

void Datenexport::SpeicherKontext(const QString& mSpeichertext) { speicherText_ = mSpeichertext; }

void Datenexport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (geladen_) return;
    laden();
    // Without the export right the dialog closes as soon as it shows.
    QTimer::singleShot(0, this, [this] {
        if (!RechtPrüfen(kRechtExport)) reject();
    });
}

void Datenexport::laden() {
    geladen_ = true;
    VideoSoftIndexTab1->setCurrentIndex(0);
    Text1->setText(EinstellungLesen(ExportSpeicherSchlüssel(speicherText_), ExportDateiVorgabe));
    Combo1->setCurrentIndex(0);
}

void Datenexport::auswählen() {
    const QString text = Text1->text();
    const QString start = text.contains(u'\\') || text.contains(u'/') ? OrdnerVonPfad(text) : OrdnerVonPfad(DatenbankPfad);
    // "OK" asks about an existing file, for the name as it then stands.
    const std::optional<QString> datei = dialogs::current().saveFile(
        "Exportdatei auswählen", start + DateinameVonPfad(ExportZielpfad(text, DatenbankPfad)), "*.*", false);
    if (datei && !datei->isEmpty()) Text1->setText(*datei);
}

// The format follows the file chosen, typed or remembered: an Excel or HTML
// name is written by the engine in that format, a text name on the page the user is on.
void Datenexport::formatNachDatei() {
    const std::optional<JetExportFormat> format = JetExportFormatDerDatei(Text1->text());
    if (!format || !VideoSoftIndexTab1->isTabEnabled(1)) return;
    if (*format == JetExportFormat::Text && VideoSoftIndexTab1->currentIndex() == 0) return;
    VideoSoftIndexTab1->setCurrentIndex(1);
    Option1[std::size_t(*format)]->setChecked(true);
}

// The engine's format at "OK": the one the name's extension names; one chosen for
// a name without a known extension only when it is text, since a workbook or a
// page under another extension opens as neither. None when the user was told so.
std::optional<JetExportFormat> Datenexport::jetFormat(const QString& ziel) {
    if (const std::optional<JetExportFormat> format = JetExportFormatDerDatei(ziel)) {
        Option1[std::size_t(*format)]->setChecked(true);
        return format;
    }
    int gewählt = 0;
    while (gewählt < 2 && !Option1[std::size_t(gewählt)]->isChecked()) ++gewählt;
    const JetExportFormat format = JetExportFormat(gewählt);
    if (format == JetExportFormat::Text) return format;
    dialogs::message("Die Datei " + ziel + " hat nicht die Endung einer " +
                         (format == JetExportFormat::Excel ? "Excel" : "HTML") + "-Datei.\r\rBitte einen Namen mit der Endung " +
                         JetExportEndung(format) + " wählen oder ein anderes Format.",
                     dialogs::Icon::Warning);
    Text1->setFocus();
    return std::nullopt;
}

void Datenexport::ok() {
    const QString ziel = ExportZielpfad(Text1->text(), DatenbankPfad);
    std::optional<JetExportFormat> format = JetExportFormatDerDatei(ziel);
    if (VideoSoftIndexTab1->currentIndex() == 1 && VideoSoftIndexTab1->isTabEnabled(1) && !(format = jetFormat(ziel)))
        return;
    // Without the engine's page no Excel or HTML file can be had: a text file under such a name would deceive.
    if (VideoSoftIndexTab1->currentIndex() == 0 && format && *format != JetExportFormat::Text) {
        dialogs::message("Die Datei " + ziel + " wäre keine " + (*format == JetExportFormat::Excel ? "Excel" : "HTML") +
                             "-Datei: diese Liste wird nur als Text exportiert.\r\rBitte einen Namen mit der Endung .txt oder .csv wählen.",
                         dialogs::Icon::Warning);
        Text1->setFocus();
        return;
    }
    // The name offered is a company setting, which a colleague may have set; the text
    // page takes any extension, so only a hidden name and another user's link are refused.
    if (const QString grund = system::storedOutputRefused(DateisystemPfad(ziel), {}); !grund.isEmpty()) {
        dialogs::message("Die Datei " + ziel + " wird nicht geschrieben:\r" + grund, dialogs::Icon::Warning);
        Text1->setFocus();
        return;
    }
    // "Nein" keeps the file and the dialog, for another name.
    if (!DateiErsetzenErlaubt(ziel)) {
        Text1->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HilfeZeigen("Bitte warten! Export wird erzeugt...");
    std::optional<ExportFehler> fehler;
    if (VideoSoftIndexTab1->currentIndex() == 0) {
        TextExportOptionen optionen;
        optionen.Feldnamen = Check1[0]->isChecked();
        optionen.Anführungszeichen = Check1[1]->isChecked();
        optionen.Trenner = Combo1->currentText();
        if (exportGrid_ && exportGrid_->array())
            fehler = TextExportSchreiben(*exportGrid_->array(), exportGrid_->columnSet(), ziel, optionen);
        else if (exportRecordset_.isOpen())
            fehler = TextExportSchreiben(exportRecordset_, ziel, optionen);
    } else if (VideoSoftIndexTab1->isTabEnabled(1)) {
        try {
            fehler = JetExportDurchführen(*format, exportSQL_, ziel, JetExportFelder(exportRecordset_));
        } catch (const jet::JetError& f) {
            jet::logError(QStringLiteral("export.Felder"), f);
            fehler = ExportFehler{f.number(), f.description()};
        }
    }
    QApplication::restoreOverrideCursor();
    if (fehler) HilfeZeigen(QString());
    else HilfeHalten(DateiGeschriebenText(ziel));
    if (fehler) dialogs::message(ExportFehlerText(*fehler));
    accept();
}

void Datenexport::done(int result) {
    EinstellungSchreiben(ExportSpeicherSchlüssel(speicherText_), Text1->text());
    try {
        if (exportRecordset_.isOpen()) exportRecordset_.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("export.Form_Unload"), fehler);
    }
    QDialog::done(result);
}

void Datenexport::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HilfeAufrufen(HilfeThema);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zarfin
