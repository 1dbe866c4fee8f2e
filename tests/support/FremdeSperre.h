// A second workstation on the same company file that holds a row in an edit,
// so that this workstation finds the row locked until the object goes.
#pragma once

#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"

namespace zarfin::test {

class FremdeSperre {
public:
    // Holds the first row of `abfrage` on the file `firma`.
    FremdeSperre(const QString& firma, const QString& abfrage)
        : datenbank_(jet::DBEngine::Workspaces(0).OpenDatabase(firma, false, false)),
          satz_(datenbank_.OpenRecordset(abfrage, jet::dbOpenDynaset, 0, jet::dbPessimistic)) {
        satz_.Edit();
    }
    ~FremdeSperre() {
        satz_.CancelUpdate();
        satz_.Close();
        datenbank_.Close();
    }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;

private:
    jet::Database datenbank_;
    jet::Recordset satz_;
};

} // namespace zarfin::test
