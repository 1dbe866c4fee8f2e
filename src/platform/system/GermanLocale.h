// The program speaks German on any machine: dates, numbers and sizes follow the
// German locale unless the system's locale is German already (Austria and
// Switzerland keep theirs), and Qt's own texts (file, font, colour and print
// dialogs, standard buttons, key names) come from Qt's German translation.
#pragma once

#include <QLocale>

namespace zarfin::system {

// The locale the program uses when the system's is `systemLocale`.
QLocale programLocale(const QLocale& systemLocale);

// The default locale's short date format with a four-digit year ("dd.MM.yyyy").
QString shortDateFormat();

// Sets the default locale and installs Qt's German translation into the
// running application (once). False when the translation file is missing.
bool installGermanLocale();

} // namespace zarfin::system
