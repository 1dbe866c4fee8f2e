// Build step: writes the template database ZARF.MDB to the path it is given.
#include "database/Vorlage.h"
#include "platform/jet/JetError.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s <Pfad der Vorlage>\n", argv[0]);
        return 2;
    }
    try {
        zarfin::database::VorlageSchreiben(QString::fromLocal8Bit(argv[1]));
    } catch (const zarfin::jet::JetError& e) {
        std::fprintf(stderr, "%d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
