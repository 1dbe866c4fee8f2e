/*
 * Builds the chart options dialog in its constructor, loads the stored data limit and lets three
 * buttons decide how it ends. OK first has the pending input accepted, then marks itself as
 * confirmed, stores the limit and closes; cancel closes without storing, and reset merely refills
 * the controls. Colours live in farben_, with the swatch buttons showing them, so changes have to
 * go through setFarbe to keep both in step.
 */
#include "statistics/windows/OptionenGrafik.h"

#include "core/Ini.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/EnterAlsTab.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/input/windows/TDBNumber.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {

const QString kErklärung = QStringLiteral(
    "Hiermit können Sie einige Vorgabewerte für die Grafikanzeige einstellen, "
    "die für alle Grafiken benutzt werden sollen. Wählen Sie eine Hintergrundfarbe "
    "und Gradzahlen für den Blickwinkel und die Rotation aus. Wenn der Farbverlauf eingeschaltet wird,"
    "sollte auch die Verlaufsfarbe gewählt werden, bis zu der der Verlauf gemacht werden soll.");

// Bestätigt() compares the OK button's tag with this text, so writing and reading the tag must use
// the same constants.
const QString kOptionenWahr = QStringLiteral("Wahr");
const QString kOptionenFalsch = QStringLiteral("Falsch");

} // namespace

OptionenGrafik::OptionenGrafik(QWidget* parent) : QDialog(parent) {
    setObjectName("OptionenGrafik");
    setWindowTitle("Optionen Grafikanzeige");
    // It ends only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    ElasticOne2 = new QLabel(kErklärung, this);
    ElasticOne2->setObjectName("ElasticOne2");
    ElasticOne2->setWordWrap(true);
    ElasticOne2->setFrameShape(QFrame::StyledPanel);

    const char* farbTitel[2] = {"Hintergrundfarbe", "Verlaufsfarbe"};
    for (int i = 0; i < 2; ++i) {
        FarbFeld[i] = new QPushButton(this);
        FarbFeld[i]->setObjectName(QStringLiteral("Farbe_%1").arg(i));
        FarbFeld[i]->setAccessibleName(QString::fromUtf8(farbTitel[i]));
        FarbFeld[i]->setProperty("Tag", QString::fromUtf8(farbTitel[i]));
        FarbFeld[i]->setMinimumSize(60, 24);
        connect(FarbFeld[i], &QPushButton::clicked, this, [this, i] { Farbe_Click(i); });
        // setFarbe styles the swatch button, so the button has to exist before this call.
        setFarbe(i, Qt::white);
    }
    Check1 = new QCheckBox("Farbverlauf benutzen", this);
    Check1->setObjectName("Check1");
    Check1->setAccessibleName("Farbverlauf benutzen");

    struct Zahl {
        const char* titel;
        // The upper limit is a double because the third one, 9999999999, does not fit into a
        // 32-bit int.
        double bis;
        const char* format;
    } zahlen[3] = {{"Blickwinkel 0-90 Grad", 90, "##"}, {"Rotation 0-360 Grad", 360, "###"},
                   {"Maximalzahl Daten", 9999999999.0, "##########"}};
    QLabel* beschriftung[3];
    for (int i = 0; i < 3; ++i) {
        TDBNumber1[i] = new input::TDBNumber(this);
        TDBNumber1[i]->setObjectName(QStringLiteral("TDBNumber1_%1").arg(i));
        TDBNumber1[i]->setAccessibleName(QString::fromUtf8(zahlen[i].titel));
        TDBNumber1[i]->setProperty("Tag", QString::fromUtf8(zahlen[i].titel));
        TDBNumber1[i]->setRange(0, zahlen[i].bis);
        TDBNumber1[i]->setDisplayFormat(zahlen[i].format);
        TDBNumber1[i]->setEditFormat("0");
        TDBNumber1[i]->installEventFilter(this);
        beschriftung[i] = new QLabel(QString::fromUtf8(zahlen[i].titel), this);
        beschriftung[i]->setBuddy(TDBNumber1[i]);
    }
    Check1->installEventFilter(this);

    const char* knöpfe[3] = {"Abbruch", "OK", "auf Grundwerte zurücksetzen"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromUtf8(knöpfe[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
        // control could then press this one.
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // The tag starts as false, so a dialog closed without OK counts as not confirmed.
    Command1[1]->setProperty("Tag", kOptionenFalsch);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(ElasticOne2);
    auto* raster = new QGridLayout;
    auto* farbe0 = new QLabel("Hintergrundfarbe", this);
    auto* farbe1 = new QLabel("Verlaufsfarbe", this);
    raster->addWidget(farbe0, 0, 0);
    raster->addWidget(FarbFeld[0], 0, 1);
    raster->addWidget(beschriftung[0], 0, 2);
    raster->addWidget(TDBNumber1[0], 0, 3);
    raster->addWidget(beschriftung[1], 0, 4);
    raster->addWidget(TDBNumber1[1], 0, 5);
    raster->addWidget(farbe1, 1, 0);
    raster->addWidget(FarbFeld[1], 1, 1);
    raster->addWidget(Check1, 1, 2, 1, 2);
    raster->addWidget(beschriftung[2], 1, 4);
    raster->addWidget(TDBNumber1[2], 1, 5);
    spalte->addLayout(raster);
    auto* unten = new QHBoxLayout;
    unten->addWidget(Command1[2]);
    unten->addStretch(1);
    unten->addWidget(Command1[1]);
    unten->addWidget(Command1[0]);
    spalte->addLayout(unten);

    bool ok = false;
    const double höchstens = IniLesen("Window State", "GrafikMaximalDaten", "50").toDouble(&ok);
    // A stored text that is no number leaves ok false and falls back to 50, the same value used
    // when the entry is absent.
    TDBNumber1[2]->setValue(ok ? höchstens : 50.0);
}

QColor OptionenGrafik::Farbe(int i) const { return farben_[i]; }

void OptionenGrafik::setFarbe(int i, const QColor& farbe) {
    farben_[i] = farbe;
    FarbFeld[i]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(farbe.name()));
}

bool OptionenGrafik::Bestätigt() const { return Command1[1]->property("Tag").toString() == kOptionenWahr; }

void OptionenGrafik::Command1_Click(int index) {
    if (index == 1) {
        // A number an input refuses keeps the dialog open and the settings as they were.
        if (!EingabeÜbernehmen(this)) return;
        Command1[1]->setProperty("Tag", kOptionenWahr);
        const std::optional<double> wert = TDBNumber1[2]->value();
        // The 64-bit conversion holds the field's full range up to 9999999999 and cuts off
        // decimals. An empty field is stored as 0.
        IniSchreiben("Window State", "GrafikMaximalDaten", QString::number(qint64(wert.value_or(0))));
        accept();
    } else if (index == 0) {
        // The tag is set back explicitly, so a dialog that was confirmed once and shown again
        // reports the cancel.
        Command1[1]->setProperty("Tag", kOptionenFalsch);
        reject();
    } else {
        // Reset changes the controls and leaves the dialog open; the limit of 50 reaches the INI
        // file when OK is pressed afterwards, and cancel still discards it.
        setFarbe(0, QColor(255, 255, 255));
        setFarbe(1, QColor(128, 128, 128));
        Check1->setChecked(false);
        TDBNumber1[0]->setValue(30);
        TDBNumber1[1]->setValue(60);
        TDBNumber1[2]->setValue(50);
    }
}

void OptionenGrafik::Farbe_Click(int i) {
    const std::optional<std::uint32_t> gewählt =
        dialogs::current().colour(FarbFeld[i]->property("Tag").toString(), farben_[i].rgb() & 0xFFFFFF);
    if (gewählt) setFarbe(i, QColor::fromRgb(*gewählt));
    FarbFeld[i]->setFocus();
}

bool OptionenGrafik::eventFilter(QObject* objekt, QEvent* ereignis) {
    // EnterAlsTab sees each event first; when it reports the event as handled, the base class no
    // longer gets it.
    return EnterAlsTab(objekt, ereignis) || QDialog::eventFilter(objekt, ereignis);
}

} // namespace zarfin
