/*
 * Makes the program speak German, whatever the system is set to. installGermanLocale() sets the
 * default locale, which shortDateFormat() then reads, and loads Qt's own German texts.
 */
#include "platform/system/GermanLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zarfin::system {

QLocale programLocale(const QLocale& systemLocale) {
    // Any German variant is kept, so an Austrian system keeps its own formats.
    if (systemLocale.language() == QLocale::German) return systemLocale;
    return QLocale(QLocale::German, QLocale::Germany);
}

QString shortDateFormat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // "dd.MM.yy" becomes "dd.MM.yyyy". Without the check a four-digit year would be doubled to
    // eight letters.
    if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

bool installGermanLocale() {
    QLocale::setDefault(programLocale(QLocale::system()));
    static QTranslator* translator = nullptr;
    // Set only after a successful load, so a later call tries again after a failure but never
    // installs a second translator.
    if (translator) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

} // namespace zarfin::system
