// Opens a document with its associated program, or a web or mail link in the
// browser or mail program, as the Windows shell's "open" verb does.
#pragma once

#include <QString>

namespace zarfin::system {

// The shell's result numbers: above 32 is success.
inline constexpr int ShellOk = 42;
inline constexpr int ShellFileNotFound = 2;
inline constexpr int ShellNoAssociation = 31;

// target: a file path (Windows or Linux form, may be enclosed in double quotes),
// a "www." address, or a link with a scheme ("https:", "mailto:", "file:").
int openDocument(const QString& target);

} // namespace zarfin::system
