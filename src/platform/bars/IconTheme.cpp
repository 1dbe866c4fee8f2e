/*
 * Finds a picture in the Breeze theme for an icon name used by the program. The name goes through
 * a fixed table to the theme's name, then the theme's resource file is searched by size and
 * context for a matching SVG. Table and resource registration are set up on first use and kept for
 * the rest of the run. An empty result means that no icon was found, whatever the step that
 * failed.
 */
#include "platform/bars/IconTheme.h"

#include <QFile>
#include <QHash>
#include <QResource>

namespace zarfin::bars {

namespace {

// ThemeRoot is the place in Qt's resource tree where the file's contents are mounted; the search
// paths in themeIconFile start with it, so both uses must agree.
const char* const ThemeFile = "/usr/share/icons/breeze/breeze-icons.rcc";
const char* const ThemeRoot = "/icons/breeze";

// Our icon names (as menus, toolbars, popups and windows name them) and the
// theme's icon for each.
const QHash<QString, QString>& table() {
    // Built once, on the first call. Several names may share a theme icon, as "Neu" and "Dateineu"
    // do.
    static const QHash<QString, QString> t = [] {
        const std::pair<const char*, const char*> rows[] = {
            {"Artikel", "package-x-generic"},
            {"Brief", "x-office-document"},
            {"BriefMahnung", "mail-mark-important"},
            {"Brieftext", "text-x-generic"},
            {"Dateineu", "document-new"},
            {"Dateiöffnen", "document-open"},
            {"Dateispeichern", "document-save"},
            {"Datenauslagern", "archive-insert"},
            {"Direkthilfe", "help-whatsthis"},
            {"Drucken", "document-print"},
            {"EinfügenLS", "edit-paste"},
            {"Einzelzeilen", "format-list-unordered"},
            {"EMail", "mail-send"},
            {"Ende", "application-exit"},
            {"ERg", "x-office-document"},
            {"Euro", "view-financial-account-cash"},
            {"Export", "document-export"},
            {"Fehler", "dialog-error"},
            {"FensterGestapelt", "window-duplicate"},
            {"FensterNebeneinander", "view-split-left-right"},
            {"FensterUntereinander", "view-split-top-bottom"},
            {"Generator", "tools-wizard"},
            {"Gestalten", "draw-freehand"},
            {"Grafik", "office-chart-bar"},
            {"Hand", "hand"},
            {"Hilfe", "help-contents"},
            {"Historie", "view-history"},
            {"Hochzählautomatik", "format-list-ordered"},
            {"Import", "document-import"},
            {"Info", "help-about"},
            {"Internet", "globe"},
            {"Kontakte", "x-office-address-book"},
            {"Kopieren", "edit-copy"},
            {"Kunden", "im-user"},
            {"ListeArtikel", "view-list-details"},
            {"ListeKunden", "view-list-icons"},
            {"ListeProvision", "format-number-percent"},
            {"ListeRechnung", "view-financial-list"},
            {"ListeTexte", "view-list-text"},
            {"ListeVorgang", "view-list-tree"},
            {"Löschen", "edit-delete"},
            {"Neu", "document-new"},
            {"Neukopie", "document-duplicate"},
            {"Optionen", "configure"},
            {"Pfeiloben", "arrow-up"},
            {"Pfeilunten", "arrow-down"},
            {"Protokoll", "text-x-log"},
            {"Rechner", "accessories-calculator"},
            {"Reparatur", "tools"},
            {"RgBuch", "x-office-spreadsheet"},
            {"Rücksichern", "archive-extract"},
            {"SammelRg", "document-multiple"},
            {"Schließen", "window-close"},
            {"Schrift", "preferences-desktop-font"},
            {"Sicherheit", "security-high"},
            {"Sichern", "document-save-all"},
            {"Suchen", "edit-find"},
            {"Textbausteine", "accessories-text-editor"},
            {"UStKürzel", "percent"},
            {"Vorgang", "document-edit"},
            {"Wasser", "draw-watercolor"},
            {"Zahlung", "wallet-open"},
            {"Zuweisen", "go-previous"},
            {"Zwischenablage", "edit-paste"},
            {"Ändern", "edit-rename"},
            {"Übersicht", "view-list-tree"},
        };
        QHash<QString, QString> h;
        // Keys are stored in lower case and themeIconName lowers its argument the same way, which
        // makes the lookup ignore case, umlauts included. Of two rows that differ only in case,
        // the later would replace the earlier.
        for (const auto& [ours, theirs] : rows) h.insert(QString::fromUtf8(ours).toLower(), QString::fromUtf8(theirs));
        return h;
    }();
    return t;
}

// Tries once per run and remembers the outcome: if the theme file is not there at the first
// request, installing it takes effect only after a restart.
bool themeRegistered() {
    static const bool ok = QResource::registerResource(QString::fromUtf8(ThemeFile), QString::fromUtf8(ThemeRoot));
    return ok;
}

} // namespace

QString themeIconName(const QString& iconName) {
    return table().value(iconName.toLower());
}

QString themeIconFile(const QString& iconName, int size) {
    const QString name = themeIconName(iconName);
    // The table comes first, so a name it lacks does not cause the theme file to be loaded.
    if (name.isEmpty() || !themeRegistered()) return {};
    // The theme keeps icons by context and size; small sizes first for 16. Some
    // application icons exist at 48 only; the pictures are scalable.
    static const char* const contexts[] = {"actions", "mimetypes", "places", "status", "apps", "preferences", "categories"};
    // Any size above 16 uses the second order: a request for 24 tries 32 first, then 22.
    const QList<int> sizes = size <= 16 ? QList<int>{16, 22, 24, 32, 48, 64} : QList<int>{32, 22, 24, 48, 64, 16};
    // Size is the outer loop, so the preferred size in a late context beats another size in an
    // early one. A name the theme lacks costs all 42 checks, and the result is not cached.
    for (int s : sizes)
        for (const char* context : contexts) {
            // For "Drucken" at 16 the first path tried is
            // ":/icons/breeze/actions/16/document-print.svg", the next one the same under
            // mimetypes.
            const QString path = QStringLiteral(":%1/%2/%3/%4.svg").arg(QString::fromUtf8(ThemeRoot), QString::fromUtf8(context)).arg(s).arg(name);
            if (QFile::exists(path)) return path;
        }
    return {};
}

} // namespace zarfin::bars
