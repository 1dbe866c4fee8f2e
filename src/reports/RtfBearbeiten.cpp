/*
 * Runs the engine's RTF editor on a text and writes the result to a record. RTFTextEditieren works
 * on the open job LLJobHandle and touches no record. RTFTextBearbeiten calls it first and starts
 * the record's edit only after a text has come back, so a cancel leaves the record alone.
 */
#include "reports/RtfBearbeiten.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/report/Engine.h"
#include "shell/Druckjob.h"

namespace zarfin {

std::optional<QString> RTFTextEditieren(const QString& Inhalt, QWidget* Fenster) {
    report::LlDefineVariableStart(LLJobHandle);
    const long rtf = report::LlRTFCreateObject(LLJobHandle);
    if (rtf < 1) return std::nullopt;
    std::optional<QString> bearbeitet;
    report::LlRTFSetTextA(LLJobHandle, rtf, Inhalt);
    report::LlRTFEditorProhibitAction(LLJobHandle, rtf, 168);
    if (report::LlRTFEditObject(LLJobHandle, rtf, Fenster, 3, true) == 0) {
        QString text;
        report::LlRTFGetTextLength(LLJobHandle, rtf, 2);
        report::LlRTFGetTextA(LLJobHandle, rtf, 2, text);
        bearbeitet = text;
    }
    // Reached after a cancel as well, so the object created above is released on both paths.
    report::LlRTFDeleteObject(LLJobHandle, rtf);
    return bearbeitet;
}

std::optional<QString> RTFTextBearbeiten(QString& Inhalt, jet::Recordset& Datensatz, QWidget* Fenster,
                                         bool InBearbeitung, const QString& Feld) {
    const std::optional<QString> text = RTFTextEditieren(Inhalt, Fenster);
    Inhalt.clear();
    if (!text) return std::nullopt;
    try {
        if (!InBearbeitung) Datensatz.Edit();
        Datensatz.setValue(Feld, *text);
        if (!InBearbeitung) Datensatz.Update();
        return text;
    } catch (const jet::JetError& e) {
        jet::logError(QStringLiteral("RTFTextBearbeiten"), e);
        // Only an edit started here is taken back; with InBearbeitung the caller's edit stays open
        // with its other changes.
        if (!InBearbeitung) Datensatz.CancelUpdate();
        dialogs::message(jet::errorMessage("Fehler beim Speichern des RTF-Textes!", e));
        return std::nullopt;
    }
}

} // namespace zarfin
