#include "support/GeteilteDaten.h"

namespace zarfin::test {

QString geteilteDatei(const QString& relativ) {
    const QString ordner = qEnvironmentVariable("ZARFIN_SHARED");
    return ordner.isEmpty() ? QString() : ordner + u'/' + relativ;
}

} // namespace zarfin::test
