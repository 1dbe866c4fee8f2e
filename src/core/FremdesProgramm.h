// Programs and documents that shared data names (a company setting, a field of a
// record): a colleague may have put them there, and what the program starts runs
// as this user. A program starts only where no other user may change it or a
// folder above it, and only after this user confirmed that very program on this
// workstation; the answer is kept in his own configuration folder, never in the
// company file or a shared INI, and a program another setting names is asked
// about anew. A document goes to the desktop only where it is no program itself.
#pragma once

#include <QString>

namespace zarfin {

// The program `programm` (a path, or a name the search path finds) that `herkunft`
// names ("als externer Viewer für E-Rechnungen"), as the path to start; empty where
// it may not start: the user was told which program and why, or he declined.
QString FremdesProgrammFreigeben(const QString& programm, const QString& herkunft);

// Whether the document `pfad` that shared data names may go to the desktop's
// program for its type; a file that would run as a program (an execute bit, a
// script, a launcher, an executable) is refused, the user told which and why.
bool FremdesDokumentFreigeben(const QString& pfad);

// The file in this user's configuration folder that keeps his confirmations.
QString ProgrammfreigabenDatei();

} // namespace zarfin
