// The engine's numeric constants under their DAO names: field types, attributes,
// recordset types and options, lock modes, edit modes, relation attributes.
#pragma once

namespace zarfin::jet {

// Field types (Field::Type).
enum : int {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbCurrency = 5, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbBinary = 9, dbText = 10, dbLongBinary = 11, dbMemo = 12, dbGUID = 15
};

// Field attributes; index fields use dbDescending.
enum : long { dbFixedField = 1, dbVariableField = 2, dbAutoIncrField = 16, dbUpdatableField = 32, dbDescending = 1 };

// Table attributes.
enum : long {
    dbAttachExclusive = 0x10000, dbAttachSavePWD = 0x20000, dbAttachedODBC = 0x20000000,
    dbAttachedTable = 0x40000000, dbSystemObject = static_cast<long>(0x80000002u), dbHiddenObject = 1
};

// Relation attributes.
enum : long {
    dbRelationUnique = 1, dbRelationDontEnforce = 2, dbRelationInherited = 4,
    dbRelationUpdateCascade = 256, dbRelationDeleteCascade = 4096
};

// Recordset types.
enum : int { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4, dbOpenForwardOnly = 8 };

// Options of OpenRecordset and Execute.
enum : int {
    dbDenyWrite = 1, dbDenyRead = 2, dbReadOnly = 4, dbAppendOnly = 8, dbInconsistent = 16, dbConsistent = 32,
    dbSQLPassThrough = 64, dbFailOnError = 128, dbForwardOnly = 256, dbSeeChanges = 512
};

// Lock modes (LockEdits argument of OpenRecordset).
enum : int { dbPessimistic = 2, dbOptimistic = 3, dbReadOnlyLock = 4 };

// Recordset::EditMode.
enum : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// CompactDatabase / CreateDatabase options: the file format written.
enum : int { dbVersion10 = 1, dbVersion11 = 8, dbVersion20 = 16, dbVersion30 = 32, dbVersion40 = 64 };

// DBEngine::SetOption keys.
enum : int { dbMaxLocksPerFile = 62 };

} // namespace zarfin::jet
