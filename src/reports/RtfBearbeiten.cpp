#include "reports/RtfBearbeiten.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/report/Engine.h"
#include "shell/Druckjob.h"

namespace zarfin {

std::optional<QString> RTFTextBearbeiten(QString& Inhalt, jet::Recordset& Datensatz, QWidget* Fenster,
                                         bool InBearbeitung, const QString& Feld) {
    report::LlDefineVariableStart(LLJobHandle);
    const long rtf = report::LlRTFCreateObject(LLJobHandle);
    if (rtf < 1) return std::nullopt;
    std::optional<QString> gespeichert;
    report::LlRTFSetTextA(LLJobHandle, rtf, Inhalt);
    report::LlRTFEditorProhibitAction(LLJobHandle, rtf, 168);
    if (report::LlRTFEditObject(LLJobHandle, rtf, Fenster, 3, true) == 0) {
        QString text;
        report::LlRTFGetTextLength(LLJobHandle, rtf, 2);
        report::LlRTFGetTextA(LLJobHandle, rtf, 2, text);
        try {
            if (!InBearbeitung) Datensatz.Edit();
            Datensatz.setValue(Feld, text);
            if (!InBearbeitung) Datensatz.Update();
            gespeichert = text;
        } catch (const jet::JetError& e) {
            jet::logError(QStringLiteral("RTFTextBearbeiten"), e);
            if (!InBearbeitung) Datensatz.CancelUpdate();
            dialogs::message(jet::errorMessage("Fehler beim Speichern des RTF-Textes!", e));
        }
    }
    report::LlRTFDeleteObject(LLJobHandle, rtf);
    Inhalt.clear();
    return gespeichert;
}

} // namespace zarfin
