// The RTF text of an article or text block edited in the engine's RTF editor
// and stored in the record's field "RTFText".
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>

class QWidget;

namespace zarfin {

// Inhalt is the current text and is emptied on return. With InBearbeitung the
// record is already being edited: the text goes into that edit, which its
// window saves.
void RTFTextBearbeiten(QString& Inhalt, jet::Recordset& Datensatz, QWidget* Fenster, bool InBearbeitung);

} // namespace zarfin
