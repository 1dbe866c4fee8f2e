/*
 * Brings the program up in a fixed order: single-instance lock, folders, splash, options, main
 * window, database, notices. Most results go into program-wide variables that later steps read, so
 * the order of the steps matters. The lock and the splash are held by smart pointers and the wait
 * cursor by a guard object, so that each early return cleans up by itself. Null is returned for a
 * second run, a cancelled database choice or a web update at the start.
 */
#include "shell/windows/Programmstart.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ini.h"
#include "core/Ordner.h"
#include "core/SystemAbfragen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankÖffnen.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Befehlszeile.h"
#include "shell/Datenbankwahl.h"
#include "shell/Instanzsperre.h"
#include "shell/Programmstart.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/StartHinweiseAnzeigen.h"
#include "shell/windows/WebUpdateStarten.h"
#include "shell/windows/about.h"
#include "ui/GridGrundeinstellung.h"
#include "ui/windows/Fensterfortschritt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <cmath>

namespace zarfin {

namespace {
void grafikPrüfen(const QString& startOrdner) {
    // The install folder of the old platform has no counterpart here: only the start folder counts.
    if (DateiVorhanden(GrafikOrdner + "Fehler.ico")) return;
    QString ordner = startOrdner;
    // The folder arrives with a trailing slash, which the message leaves out.
    ordner.chop(1);
    dialogs::message("Achtung! Der Zugriff auf die Grafiksymbole ist nicht möglich.\r\r"
                     "Falls der Programmaufruf nicht von dem bei der Installation angegebenen Verzeichnis\r"
                     "erfolgt, sollte der Aufruf von dort vorgenommen werden, da sonst die Symbole\r"
                     "und evtl. auch diverse Zusatzdateien wie Reports etc. nicht zur Verfügung stehen.\r"
                     "Im Zweifel sollte das Programm einmal neu installiert werden, damit die\r"
                     "Menüdarstellung, Druckausgaben etc. wieder ordnungsgemäß funktionieren.\r\r"
                     "Der momentane Aufrufpfad ist: " + ordner,
                     dialogs::Icon::Warning, ProgrammTitel);
}

// The plain switches can only turn something on; one that was not given leaves the default in
// place. ProgrammStarten therefore has to set the defaults first. Only xpPrüfung can carry either
// value, and it overrides just when it was given.
void schalterAnwenden(const Startschalter& s) {
    if (s.exklusiv) ExklusivÖffnen = true;
    if (s.keineSatzsperre) SperrModus = 3;
    if (s.ohneMenüLayout) OhneMenüLayout = true;
    if (s.menüNichtSpeichern) MenüLayoutNichtSpeichern = true;
    if (s.strukturTest) StrukturTestErzwingen = true;
    if (s.maxLocks) MaxLocksErhöhen = true;
    if (s.xpPrüfung) XPDesignPrüfung = *s.xpPrüfung;
}

// Restores the saved window state: "2" maximises, "0" applies the saved position and size, and any
// other value leaves the window as built.
void fensterlageAnwenden(MDIForm1& haupt) {
    const QString zustand = IniLesen("Window State", "State", "0");
    if (zustand == "2") {
        haupt.setWindowState(Qt::WindowMaximized);
        return;
    }
    if (zustand != "0") return;
    // Twips, 15 to the pixel as everywhere else.
    auto wert = [](const char* schlüssel) -> std::optional<int> {
        // A missing or unreadable entry yields no value, so that side keeps what the window
        // already has. A saved 1500 gives 100 pixels.
        bool ok = false;
        const double twips = IniLesen("Window State", schlüssel, "").toDouble(&ok);
        if (!ok) return std::nullopt;
        return int(std::lround(twips / 15.0));
    };
    // Moving keeps the size, and setting height or width keeps the top left corner, so the four
    // values apply independently of each other.
    QRect lage = haupt.geometry();
    if (auto oben = wert("Top")) lage.moveTop(*oben);
    if (auto links = wert("Left")) lage.moveLeft(*links);
    if (auto höhe = wert("Height")) lage.setHeight(*höhe);
    if (auto breite = wert("Width")) lage.setWidth(*breite);
    haupt.setGeometry(lage);
}

// Takes off every wait cursor still set when ProgrammStarten returns, whichever way it does.
struct SanduhrAus {
    ~SanduhrAus() {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
};
} // namespace

MDIForm1* ProgrammStarten(const QString& befehlszeile, const QString& startOrdnerPfad,
                          const Startquellen& quellen) {
    ThemaAktiv = false;
    // cleanPath drops a trailing slash, so "/opt/x" and "/opt/x/" both become "/opt/x/" and file
    // names can simply be appended.
    const QString startOrdner = QDir::cleanPath(startOrdnerPfad) + '/';
    // Taken before any program-wide folder is set or window shown; a second run ends here with
    // only a message.
    auto sperre = std::make_unique<Instanzsperre>(startOrdner);
    if (!sperre->erhalten()) {
        dialogs::message("Das Programm Zarfin ist bereits aktiviert!\r"
                         "Bitte das Programm vom Task-Manager/Startleiste aus aktivieren.",
                         dialogs::Icon::None, "Zarfin " + QString::number(ProgrammStrukturVersion() / 100));
        return nullptr;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SanduhrAus sanduhr;

    ProgrammOrdner = startOrdner;
    LokalerOrdner = startOrdner;
    // Has to be set before the window icon and grafikPrüfen, which both read it.
    GrafikOrdner = ProgrammOrdner + "Grafik/";
    // Every window that names no icon of its own shows the program's.
    QApplication::setWindowIcon(QIcon(GrafikOrdner + "Zarfin.svg"));
    ProgrammTitel = "Zarfin " + QString::number(ProgrammStrukturVersion() / 100);
    DruckmodulVersion = -1;
    auto splash = std::make_unique<about>();
    splash->show();
    // The splash paints before the start-up work; input waits for the main window.
    std::optional<Fensterfortschritt> start(std::in_place);
    start->melden();
    DruckmodulVersion = 0;
    grafikPrüfen(startOrdner);
    LokalerOrdnerEinrichten();
    DpdExportFreigabe = InstallationsoptionLesen(QStringLiteral("DpdExportFreigabe"));
    ZeilenSpaltenVorgabeSonder = InstallationsoptionLesen(QStringLiteral("ZeilenSpaltenVorgabeSonder"));
    VorversionÜbernehmen(quellen.vorversion);

    WindowsVersionErmitteln();
    StartDatum = QDate::currentDate();
    // These are the defaults for the switches. They must stand before schalterAnwenden, or they
    // would wipe out what the command line asked for.
    ExklusivÖffnen = false;
    SperrModus = 2;
    OhneMenüLayout = MenüLayoutNichtSpeichern = StrukturTestErzwingen = MaxLocksErhöhen = false;
    XPDesignPrüfung = WindowsVersion == 5.1f;
    StartAbgebrochen = false;
    const Startschalter schalter = BefehlszeileAuswerten(befehlszeile, DateiVorhanden);
    schalterAnwenden(schalter);

    const QScreen* bildschirm = QGuiApplication::primaryScreen();
    // Without a screen, a height of 768 is assumed.
    ArbeitsplatzOptionenLaden(bildschirm ? bildschirm->geometry().height() : 768);

    auto* haupt = new MDIForm1;
    fensterlageAnwenden(*haupt);
    haupt->show();
    // The splash goes only after the main window is on show, so there is no gap without a window.
    splash.reset();
    start.reset();

    // The wait cursor is off while KurzdatumPrüfen runs and returns for the database steps.
    QGuiApplication::restoreOverrideCursor();
    KurzdatumPrüfen(quellen.kurzdatum);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    const std::optional<QString> pfad = DatenbankWählen(schalter.datenbank, startOrdner);
    if (!pfad) {
        // The window does not yet delete itself on closing, so close only hides it and the
        // explicit delete is needed. The lock is freed by its smart pointer on return.
        StartAbgebrochen = true;
        haupt->close();
        delete haupt;
        return nullptr;
    }
    // DatenbankÖffnen is passed no path, so this must be set beforehand.
    DatenbankPfad = *pfad;
    if (DateiVorhanden(startOrdner + "Zarfin.CHM")) HilfeDatei = startOrdner + "Zarfin.CHM";
    DatenbankÖffnen(true);
    QGuiApplication::restoreOverrideCursor();
    haupt->setWindowTitle(ProgrammTitel);
    if (WebUpdateBeimStart()) {
        delete haupt;
        return nullptr;
    }
    StartHinweiseAnzeigen();
    haupt->Hilfe("");

    // The lock lasts as long as the run's main window.
    haupt->setAttribute(Qt::WA_DeleteOnClose);
    // Ownership of the lock passes to this handler, which frees it once the window is destroyed.
    // Releasing it any earlier would leave the early returns above without a cleanup.
    QObject::connect(haupt, &QObject::destroyed, [s = sperre.release()] { delete s; });
    return haupt;
}

} // namespace zarfin
