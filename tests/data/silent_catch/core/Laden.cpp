// Calls lesen() several times and turns its exceptions into a log entry, nothing or false; laden()
// reads again even after a logged failure.
void laden() {
    try {
        lesen();
    } catch (const std::exception& e) {
        protokollieren(e);
    }
    try {
        lesen();
    } catch (const JetError&) {
        // Nothing to do.
    }
}

bool lesbar() {
    try {
        lesen();
    } catch (const JetError&) {
        return false;
    }
    try {
        lesen();
    } catch (const JetError& e) {
        return false;
    }
    try {
        lesen();
    } catch (const JetError&) {
        // Unreadable is the answer.
        return false;
    }
    // Reached only when all three reads return normally; exceptions other than JetError pass to
    // the caller.
    return true;
}
