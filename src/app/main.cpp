/*
 * Brings the program up in a fixed order and hands control to the Qt event loop. Locale, message
 * dialogs, core services, report output and search are set up first, then the areas register their
 * commands. ProgrammStarten comes after all of this, so that the start can already use the
 * services and commands. Its result decides whether the event loop runs at all.
 */
#include "admin/windows/AdminBefehle.h"
#include "banking/windows/BankBefehle.h"
#include "core/KernDienste.h"
#include "core/windows/AnmeldungZeigen.h"
#include "correspondence/windows/EmailVersand.h"
#include "einvoice/ERechnungEinrichten.h"
#include "exchange/windows/AustauschBefehle.h"
#include "einvoice/windows/ERg.h"
#include "lists/windows/StammTabellen.h"
#include "masterdata/windows/KdHistorie.h"
#include "masterdata/windows/MaskeAllgemein.h"
#include "platform/dialogs/windows/GuardedApplication.h"
#include "platform/dialogs/windows/QtDialogs.h"
#include "platform/report/windows/EngineWindows.h"
#include "platform/system/EndRequest.h"
#include "platform/system/GermanLocale.h"
#include "platform/system/QtPlugins.h"
#include "posting/windows/VerbuchungBefehle.h"
#include "pricing/windows/PreisBefehle.h"
#include "reports/ReportDruckmodul.h"
#include "reports/windows/ReportBefehle.h"
#include "search/windows/Suchfenster.h"
#include "shell/Befehlszeile.h"
#include "shell/windows/MDIForm1.h"
#include "shell/windows/Programmstart.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "transactions/windows/Vorgangsmaske.h"


int main(int argc, char** argv) {
    // Must precede the application object, whose constructor already loads Qt's platform plugin.
    zarfin::system::pluginsOfQtOnly();
    zarfin::dialogs::GuardedApplication app(argc, argv);
    zarfin::system::installGermanLocale();
    zarfin::dialogs::install(std::make_unique<zarfin::dialogs::QtDialogs>());
    zarfin::KernDiensteEinrichten();
    zarfin::AnmeldungDiensteEinrichten();
    zarfin::report::installEngineUi(std::make_unique<zarfin::report::QtEngineUi>());
    zarfin::DruckmodulEinsetzen(std::make_unique<zarfin::ReportDruckmodul>(QCoreApplication::applicationDirPath() + "/Standardreports"));
    zarfin::SuchfensterEinrichten();
    zarfin::ERechnungEinrichten();
    // Each area's windows register the commands whose windows they own.
    zarfin::ShellBefehleRegistrieren();
    zarfin::StammdatenBefehleRegistrieren();
    zarfin::HistorieBefehleRegistrieren();
    zarfin::VorgangBefehleRegistrieren();
    zarfin::VerbuchungBefehleRegistrieren();
    zarfin::ListenBefehleRegistrieren();
    zarfin::ReportBefehleRegistrieren();
    zarfin::BankBefehleRegistrieren();
    zarfin::StatistikBefehleRegistrieren();
    zarfin::AdminBefehleRegistrieren();
    zarfin::KorrespondenzBefehleRegistrieren();
    zarfin::PreisBefehleRegistrieren();
    zarfin::AustauschBefehleRegistrieren();
    zarfin::ERechnungBefehleRegistrieren();
    // mid(1) drops the program's own path, so only the real arguments reach Befehlszeile. When the
    // start is declined, the process ends with code 0.
    if (!zarfin::ProgrammStarten(zarfin::Befehlszeile(app.arguments().mid(1)), QCoreApplication::applicationDirPath()))
        return 0;
    // A shutdown, logout or kill closes the program as the user's close would.
    zarfin::system::onEndRequest([] {
        // The window is looked up when the request arrives, not when the handler is installed, so
        // no pointer to a closed window is kept. Without a main window there is nothing to ask,
        // and the event loop is simply ended.
        if (zarfin::MDIForm1* haupt = zarfin::MDIForm1::Instanz()) haupt->EndeAngefordert();
        else QCoreApplication::quit();
    });
    return app.exec();
}
