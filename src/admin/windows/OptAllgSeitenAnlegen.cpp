/*
 * Creates the page objects of the general settings dialog and returns them in one list, whose
 * order matters where two units share a page.
 */
#include "admin/windows/OptAllg.h"
#include "admin/windows/OptAllgAllgemeines.h"
#include "admin/windows/OptAllgFormulartexte.h"
#include "admin/windows/OptAllgIdentNr.h"
#include "admin/windows/OptAllgInfo.h"
#include "admin/windows/OptAllgKonten.h"
#include "admin/windows/OptAllgMahnung.h"
#include "admin/windows/OptAllgMenüLayout.h"
#include "admin/windows/OptAllgProvision.h"
#include "admin/windows/OptAllgVorgänge.h"
#include "admin/windows/OptAllgWasserzeichen.h"

namespace zarfin {

// The returned list owns the page objects; returning it hands them over without copying a page.
// OptAllgProvision gives the shared page its layout in aufbauen, so it has to stand before
// OptAllgFormulartexte, which places the logo beside it.
OptAllgSeiten OptAllgSeitenAnlegen() {
    OptAllgSeiten seiten;
    seiten.push_back(std::make_unique<OptAllgAllgemeines>());
    seiten.push_back(std::make_unique<OptAllgVorgänge>());
    seiten.push_back(std::make_unique<OptAllgIdentNr>());
    seiten.push_back(std::make_unique<OptAllgProvision>());
    // After the commission keys: the logo stands right of them.
    seiten.push_back(std::make_unique<OptAllgFormulartexte>());
    seiten.push_back(std::make_unique<OptAllgMenüLayout>());
    seiten.push_back(std::make_unique<OptAllgKonten>());
    seiten.push_back(std::make_unique<OptAllgWasserzeichen>());
    seiten.push_back(std::make_unique<OptAllgMahnung>());
    seiten.push_back(std::make_unique<OptAllgInfo>());
    return seiten;
}

} // namespace zarfin
