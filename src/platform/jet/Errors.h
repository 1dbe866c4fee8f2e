// Raising JetError with the engine's numbers and German texts, and the mapping
// of SQLite result codes (and our trigger messages "jet:<n>:<arg>") onto them.
#pragma once

#include "platform/jet/JetError.h"

struct sqlite3;

namespace zarfin::jet {

// Numbers callers test; the texts live in Errors.cpp.
enum ErrorNumber {
    kInvalidArgument = 5, kOverflow = 6, kOutOfMemory = 7, kDivisionByZero = 11, kOutOfStringSpace = 14,
    kInvalidUseOfNull = 94, kCriteriaTypeMismatch = 3464,
    kGenericError = 3000, kTableExists = 3010, kObjectExists = 3012, kNotAnIndex = 3015, kNoCurrentIndex = 3019,
    kUpdateWithoutEdit = 3020, kNoCurrentRecord = 3021, kDuplicateKey = 3022, kFileNotFound = 3024,
    kReadOnly = 3027, kNoTransaction = 3034, kCannotOpenFile = 3051, kDatabaseDamaged = 3049,
    kNullInIndex = 3058, kUnknownName = 3061, kNoSuchTable = 3078, kInvalidBookmark = 3159,
    kFieldTooSmall = 3163, kTooManyFields = 3190, kFieldNotUpdatable = 3164, kRecordDeleted = 3167, kFieldExists = 3191, kDataChanged = 3197,
    kRelatedRecordsExist = 3200, kRelatedRecordRequired = 3201, kDatabaseExists = 3204,
    kTableInUse = 3211, kLocked = 3218, kInvalidOperation = 3219, kNotSupported = 3251, kRecordLocked = 3260,
    kNoSuchItem = 3265, kFieldInIndex = 3280, kPrimaryKeyExists = 3283, kIndexExists = 3284,
    kRequired = 3314, kZeroLength = 3315, kNumericOverflow = 3349, kUnrecognizedFormat = 3343,
    kExclusive = 3356, kDiskFull = 3026, kDiskError = 3043, kTypeConversion = 3421, kSelectNotExecutable = 3065, kObjectInvalid = 3420
};

// Another session holds what the call needed (a table, the file's write lock,
// a record): worth waiting a moment and trying again. No other failure is, a
// full disk or a write error least of all: trying again only delays its message.
bool heldByAnother(int number);

// The engine's text for a number; %1 in it takes arg.
QString errorText(int number, const QString& arg = {});

[[noreturn]] void raise(int number, const QString& arg = {});

// The text of 3026 naming the folder that is full.
QString diskFullIn(const QString& folder);

// Throws the JetError for a failed SQLite call (rc) on db.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);

// Why the commit this thread is making must not go ahead (German): a commit hook that
// turns it into a rollback says so here, and raiseSqlite() throws it as 3051.
void refuseCommit(const QString& why);

} // namespace zarfin::jet
