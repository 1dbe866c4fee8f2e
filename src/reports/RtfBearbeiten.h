// An RTF text edited in the engine's RTF editor and stored in a field of the
// record: an article's or text block's "RTFText", a letter text or template.
#pragma once

#include "platform/jet/Recordset.h"

#include <QString>
#include <optional>

class QWidget;

namespace zarfin {

// The text as edited in the engine's RTF editor, starting from Inhalt; none when cancelled.
std::optional<QString> RTFTextEditieren(const QString& Inhalt, QWidget* Fenster);

// Inhalt is the current text and is emptied on return. With InBearbeitung the
// record is already being edited: the text goes into that edit, which its
// window saves. The edited text when it was stored; none when the editor was
// cancelled or the write failed (then with the message).
std::optional<QString> RTFTextBearbeiten(QString& Inhalt, jet::Recordset& Datensatz, QWidget* Fenster,
                                         bool InBearbeitung, const QString& Feld = QStringLiteral("RTFText"));

} // namespace zarfin
